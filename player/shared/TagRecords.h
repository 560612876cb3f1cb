#pragma once

// The two tag records the player keeps: the ID3v1 block and the twelve ID3v2
// frame texts. Plain data, so that the program state can hold them.

#include "shared/FixedText.h"

#include <QString>
#include <cstdint>

// The 125 bytes after the "TAG" marker, fields in file order. Texts hold what the
// file holds (trailing NULs and spaces included). A new record is the cleared
// state: spaces, Zero 0, Track 0, Genre 255 (no genre).
struct ID3v1Record {
    FixedText<30> Title;
    FixedText<30> Artist;
    FixedText<30> Album;
    FixedText<4> Year;
    FixedText<28> Comment;
    uint8_t Zero = 0;  // 0 with a Track other than 0: an ID3v1.1 tag
    uint8_t Track = 0;
    uint8_t Genre = 255;

    friend bool operator==(const ID3v1Record &, const ID3v1Record &) = default;
};

// The twelve frame texts of an ID3v2 tag, one for each eID3FrameIDs selector,
// held as the library gives them (NUL characters removed, nothing trimmed; a
// genre may begin with a number in parentheses).
struct ID3v2Record {
    QString Track;      // eTrack, "TRCK"
    QString Title;      // eTitle, "TIT2"
    QString Artist;     // eArtist, "TPE1"
    QString Album;      // eAlbum, "TALB"
    QString Year;       // eYear, "TYER"
    QString Genre;      // eGenre, "TCON"
    QString Comment;    // eComment, "COMM"
    QString Composer;   // eComposer, "TCOM"
    QString OrigArtist; // eOrigArtist, "TOPE"
    QString Copyright;  // eCopyright, "TCOP"
    QString URL;        // eURL, "WXXX"
    QString EncodedBy;  // eEncodedBy, "TENC"

    friend bool operator==(const ID3v2Record &, const ID3v2Record &) = default;
};

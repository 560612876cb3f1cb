#pragma once
// Tags written and read by programs no one here wrote: python3-mutagen (through the Python that
// the configure step found, Debian's /usr/bin/python3) and kid3-cli. Tests give files tags with them and check with them what
// the player wrote.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace testsupport {

// One frame for WriteId3v2: a frame id and its text. Text frames ("TIT2", "TPE1", "TCON", ...)
// take the text; "COMM" and "USLT" a text in language "eng" with no description; "WXXX" a URL;
// "TXXX:desc" a user text with that description; "APIC" a front-cover PNG picture whose bytes are
// the text's Latin-1 bytes. Texts that Latin-1 cannot hold are written in UTF-16.
using PeerFrame = QPair<QString, QString>;

// Gives the file an ID3v2 tag of `version` (3 or 4) with exactly these frames, replacing any
// earlier ID3v2 tag; false, with mutagen's error as a warning, when it fails.
bool WriteId3v2(const QString& path, const QList<PeerFrame>& frames, int version = 3);

// What mutagen reads from the file: "version" ("2.3", "2.4", or "none" without an ID3v2 tag), and
// one entry a frame: text frames, "COMM" and "USLT" by id with their text ("/" between several),
// "WXXX" its URL, "TXXX:desc" its text, "APIC" the picture's bytes as Latin-1 text. "v1.title",
// "v1.artist", "v1.album", "v1.year", "v1.comment", "v1.track", "v1.genre" hold what mutagen reads
// from the ID3v1 tag (absent without one; the genre as a number). "error" holds mutagen's error.
QMap<QString, QString> MutagenRead(const QString& path);

// What kid3-cli reads of one field ("title", "artist", "album", "track", "date", "comment",
// "genre", ...) from tag 1 (ID3v1) or 2 (ID3v2); a null text when kid3-cli failed.
QString Kid3Get(const QString& path, const QString& field, int tag);

// Where the audio begins (after a leading ID3v2 tag, as mutagen measures it) and ends (before an
// ID3v1 tag): the file's bytes between them.
QByteArray AudioBytes(const QString& path);

} // namespace testsupport

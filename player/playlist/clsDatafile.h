#pragma once
// Positioned reader and writer of the playlist file: bytes, 7-bit-coded numbers and texts with a
// length byte. Every read and write addresses the file at Position (1-based) and then advances
// Position by what it read or wrote; the object never asks the file for its own position.
//
// Texts are stored as UTF-8; a length byte counts bytes. A text whose bytes are not valid UTF-8
// (a file written elsewhere) is read as Windows-1252.
//
// Reads beyond the end of the file are no error: the bytes that are not there read as 0, and a
// text cut by the end holds the bytes that are there. Errors (opening, reading, writing, a text
// too long for its length byte) throw DatafileError.
//
// The file's size is taken once when it is opened and then kept by the object's own writes.
// Reads come from a block of the file held in memory, so a load of many small fields costs a few
// large reads; writes to a replacement collect in memory and go out in large blocks, at the
// latest when the replacement is committed. Writes to a file opened by OpenFile go out at once.

#include "playlist/DatafileBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

class QFile;

namespace winfs {
class MappingGuard;
}

namespace fsio {
class QtFileReplacement;
}

class DatafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsDatafile {
public:
    // Equal texts read through one SharedTexts share one copy of their characters.
    using SharedTexts = DatafileBytes::SharedTexts;

    clsDatafile();
    ~clsDatafile(); // closes the file; a replacement that was not committed is removed
    clsDatafile(const clsDatafile&) = delete;
    clsDatafile& operator=(const clsDatafile&) = delete;

    int32_t ReadLong();
    QString ReadStr();
    // ReadStr for texts that many entries repeat (an artist, an album): the text is the one read
    // before through `shared` from the same bytes, when there was one.
    QString ReadSharedStr(SharedTexts& shared);
    QString ReadStrFixed(int32_t& n);
    uint8_t ReadByte();
    // Reads the file's bytes from `offset` (0-based) on into `into`, at most `count` of them, and
    // returns how many it read: fewer where the file ends. Straight from the file, leaving the
    // object as it was, so several threads may read parts of one file at once (and call no other
    // member meanwhile). A reader of many records decodes them from memory with DatafileBytes.
    int64_t ReadAt(int64_t offset, char* into, int64_t count) const;
    // The bytes of the open file from Position to its end, mapped into memory, valid until the
    // file is closed; none when the file cannot be mapped. Like ReadAt, it leaves the object as
    // it was.
    std::optional<QByteArrayView> MapRest() const;

    // A path's text: the bytes of the path as the file system names it, which are UTF-8 unless
    // the name holds bytes that are no UTF-8 (kept as they are, winfs::NativePath). Reading takes
    // a text that is no UTF-8 as such bytes, not as Windows-1252.
    QString ReadPathStr();
    // `prefix` followed by the path that ReadPathStr reads, made at its size in one step.
    QString ReadPathStrAfter(const QString& prefix);

    // Throws before writing anything when the text has more than 255 UTF-8 bytes.
    void WriteStr(const QString& text);
    // Writes the text cut to its first 255 UTF-8 bytes, at a character boundary.
    void WriteStrCut(const QString& text);
    // The text's UTF-8 fits a length byte (255 bytes at most).
    static bool Fits(const QString& text);
    // The same for a path's bytes (those of winfs::NativePath).
    void WritePathStr(const QString& path);
    // The path's bytes fit a length byte.
    static bool FitsPath(const QString& path);
    void WriteStrFixed(const QString& text);
    void WriteByte(uint8_t value);
    void WriteLong(const int32_t& value);

    int32_t Position() const { return m_position; }
    void setPosition(int32_t value) { m_position = value <= 0 ? 1 : value; }

    QString Filename() const { return m_filename; }
    void setFilename(const QString& name) { m_filename = name; }

    // Opens Filename for reading and writing at any byte position; a missing file is created.
    void OpenFile();
    // Opens Filename read-only; a missing file is an error and is never created.
    void OpenForReading();
    // Opens a new file beside Filename (created exclusively, with the mode of the existing file)
    // that takes Filename's place only at CommitReplacement; until then Filename is untouched.
    // Writes to a replacement are collected and go out in blocks from its start; a block that
    // went out is not written again. A replacement cannot be read.
    void CreateReplacement();
    // Writes what is still collected, flushes the replacement to disk and renames it over
    // Filename. Any failure on the way throws, and Filename keeps its old content.
    void CommitReplacement();

    // Bytes of the open file from Position to its end (0 at or past the end).
    int64_t BytesLeft() const;

private:
    static QByteArray EncodeLong(int32_t value);

    int64_t offset() const { return int64_t(m_position) - 1; }
    void advance(int64_t count) { m_position = int32_t(offset() + count + 1); }
    // The bytes of the file from `at` on, at most `count` of them: `count` is lowered to the
    // number present. Valid until the next access. Null when none is present.
    const char* bytesAt(int64_t at, int64_t& count);
    // The bytes of the text whose length byte is at Position, as far as the file holds them;
    // valid until the next access. Position moves past the text.
    QByteArrayView readStrBytes();
    void writeAt(const char* data, int64_t count);
    void flushWrites();
    void opened(std::unique_ptr<QFile> file);
    QFile& file() const;

    QString m_filename;
    std::unique_ptr<QFile> m_file;                        // a file opened for reading (and writing)
    // While the file's bytes are mapped (MapRest): a shortening of the file by another program
    // reads as zeros, as bytes past its end, instead of ending this one. Goes before m_file.
    mutable std::unique_ptr<winfs::MappingGuard> m_mappingGuard;
    std::unique_ptr<fsio::QtFileReplacement> m_replacement; // or a replacement being written
    int32_t m_position = 1;
    int64_t m_size = 0;        // the file's size: taken at opening, kept by the writes since
    QByteArray m_block;        // bytes of the file read ahead, from m_blockOffset on
    int64_t m_blockOffset = 0;
    QByteArray m_pending;      // bytes for the replacement not written yet, from m_pendingOffset on
    int64_t m_pendingOffset = 0;
    bool m_replacementFailed = false;
};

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

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class QFileDevice;

class DatafileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsDatafile {
public:
    clsDatafile();
    ~clsDatafile(); // closes the file; a replacement that was not committed is removed
    clsDatafile(const clsDatafile&) = delete;
    clsDatafile& operator=(const clsDatafile&) = delete;

    int32_t ReadLong();
    QString ReadStr();
    QString ReadStrFixed(int32_t& n);
    uint8_t ReadByte();

    // Throws before writing anything when the text has more than 255 UTF-8 bytes.
    void WriteStr(const QString& text);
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
    void CreateReplacement();
    // Flushes the replacement to disk and renames it over Filename.
    void CommitReplacement();

    // Bytes of the open file from Position to its end (0 at or past the end).
    int64_t BytesLeft() const;

private:
    static QByteArray EncodeLong(int32_t value);
    static int32_t DecodeLong(const uint8_t buffer[4]);

    QByteArray readAt(int64_t count);
    void writeAt(const QByteArray& bytes);
    QFileDevice& file() const;

    QString m_filename;
    std::unique_ptr<QFileDevice> m_file;
    bool m_replacing = false;
    int32_t m_position = 1;
};

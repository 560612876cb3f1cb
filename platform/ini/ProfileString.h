#pragma once
// INI files read and written key by key, with the semantics of the Windows profile-string
// functions: sections and keys compared without regard to case, first match wins, values
// trimmed and stripped of one pair of enclosing quotes, the file read afresh at every call, and
// writes that replace a value in place and keep every other line.
//
// Files are UTF-8 (a byte-order mark skipped); a file that is not valid UTF-8 is read as
// Windows-1252. LF and CRLF line ends are both read and kept. Every text argument ends at its
// first NUL character, as the C interface would see it.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The value of the key in the section of the file, at most bufferSize - 1 characters, cut at its
// first NUL. defaultValue (trailing blanks removed) when the file, the section or the key does not
// exist, or the key or section name is empty; "key=" gives the empty text. A line without "="
// is no key. Never writes the file.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& file, int bufferSize = 255);

// The names of the keys that GetPrivateProfileString finds in the section of the file: those of
// the first matching section, in file order and as the file spells them, a name given twice listed
// twice; comment lines (";" or "#" first) and lines without a name before "=" are left out. Empty
// when the file or the section does not exist or the section name is empty. Never writes the file.
QStringList GetPrivateProfileKeys(const QString& section, const QString& file);

// Sets key=value in the section of the file: replaces the first matching key's line in place,
// appends a new key after the last entry of the first matching section, or appends the section
// at the end; creates the file when it is missing (its folder must exist). Every other line,
// comment and line end is kept byte for byte. The value ends at its first NUL, CR or LF (a line
// break would otherwise make a key of its own). The file is replaced as a whole (a new file
// beside it, flushed and renamed over it, mode kept): a failure leaves it as it was. False when
// the section or key is empty, a section holds a line break or "]", a key a line break or "=" or
// begins with "[" (its line would not read back as that name), or the file cannot be written (also a folder that
// allows no new file).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);

// Several key writes to one file, put on disk by one replacement, so that the file holds all of
// them or none: the file is read once, each Write changes the content exactly as
// WritePrivateProfileString would change the file (same refusals, same bytes), and Commit
// replaces the file with the result. A batch never committed leaves the file as it was.
class ProfileWriteBatch {
public:
    explicit ProfileWriteBatch(const QString& file);

    // As WritePrivateProfileString, on the content gathered so far; false for what it refuses,
    // and for every write when the file exists but cannot be read.
    bool Write(const QString& section, const QString& key, const QString& value);
    // Replaces the file when a write changed its content (a file that would not change is not
    // touched). False when the replacement failed, which leaves the file as it was, or when the
    // file could not be read.
    bool Commit();

private:
    QString path_;
    QByteArray bytes_;     // the content the writes so far give
    bool exists_ = false;  // whether there is any content (a file, or a write made one)
    QByteArray original_;  // the file as read (or as last committed)
    bool existed_ = false;
    bool readable_ = false;
};

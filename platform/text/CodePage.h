#pragma once
// The Windows-1252 code page, and reading of the program's own text files (UTF-8, or
// Windows-1252 when the bytes are not valid UTF-8).

#include <QByteArray>
#include <QString>

namespace codepage {

// One byte per character; a character the code page cannot hold becomes '?'. A character
// outside the Basic Multilingual Plane (a surrogate pair) becomes one '?'.
QByteArray ToWindows1252(const QString& text);

// Every byte maps to one character; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number.
QString FromWindows1252(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const QByteArray& bytes);

// UTF-8 text with a leading U+FEFF kept as a character (QString::fromUtf8 drops it): for a piece
// of a file (a line, a stored text), where it is part of the text and no byte-order mark.
QString FromUtf8KeepingBom(const QByteArray& bytes);

// UTF-8 text (a leading byte-order mark skipped), or Windows-1252 when the bytes are not valid
// UTF-8.
QString DecodeText(const QByteArray& bytes);

} // namespace codepage

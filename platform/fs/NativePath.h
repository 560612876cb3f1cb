#pragma once
// Paths between the program's texts and the file system's bytes. A name whose bytes are not
// well-formed UTF-8 (old Latin-1 archives) keeps each such byte as the character U+DC00 + the
// byte (the file-name rule of platform/text/Utf8.h, which the COM runtime and Tagloom share), so
// that the file found by a search opens, plays, and is saved in a playlist as the same bytes.
// Only DisplayPath makes such a path readable, for showing it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace winfs {

// The bytes of the path as the file system names it.
QByteArray NativePath(const QString& path);

// The path of the file system's bytes.
QString PathFromNative(QByteArrayView bytes);

// True when the path holds a byte that is no part of UTF-8.
bool HasRawBytes(const QString& path);

// The path as it is shown: each byte that is no part of UTF-8 as its Windows-1252 character, so
// that the Latin-1 names of an old archive read as they were written. Every other path is
// returned as it is.
QString DisplayPath(const QString& path);

} // namespace winfs

#pragma once
// The file replacement (FileReplacement) for paths and bytes of Qt: a path is the program's text
// of it, turned into the file system's bytes by winfs::NativePath, so that a name that is no
// UTF-8 is replaced as its own bytes.

#include "platform/fs/FileReplacement.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace fsio {

class QtFileReplacement : public FileReplacement {
public:
    explicit QtFileReplacement(const QString& target);
    using FileReplacement::Write;
    bool Write(QByteArrayView bytes) { return FileReplacement::Write(bytes.data(), size_t(bytes.size())); }
};

bool WriteInPlace(const QString& path, int64_t offset, QByteArrayView bytes, int* error = nullptr);
bool ReplaceFileContents(const QString& target, QByteArrayView bytes, int* error = nullptr);

} // namespace fsio

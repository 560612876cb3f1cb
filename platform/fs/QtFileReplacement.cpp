/*
 * Adapts Qt paths and byte views to the std::string and std::string_view that the underlying
 * replacement functions take.
 */
#include "platform/fs/QtFileReplacement.h"

#include "platform/fs/NativePath.h"

namespace fsio {

namespace {

std::string native(const QString& path)
{
    return winfs::NativePath(path).toStdString();
}

std::string_view view(QByteArrayView bytes)
{
    // The view owns nothing; the caller's bytes must outlive its use.
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace

QtFileReplacement::QtFileReplacement(const QString& target)
    : FileReplacement(native(target))
{
}

bool WriteInPlace(const QString& path, int64_t offset, QByteArrayView bytes, int* error)
{
    // The std::string argument selects the other overload, not this function again.
    return WriteInPlace(native(path), offset, view(bytes), error);
}

bool ReplaceFileContents(const QString& target, QByteArrayView bytes, int* error)
{
    return ReplaceFileContents(native(target), view(bytes), error);
}

} // namespace fsio

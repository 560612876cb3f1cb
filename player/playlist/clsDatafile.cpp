#include "playlist/clsDatafile.h"

#include "platform/fs/QtFileReplacement.h"
#include "platform/fs/MappingGuard.h"
#include "platform/fs/NativePath.h"
#include "playlist/DatafileBytes.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Bytes read from the file at a time, and bytes collected before they go to a replacement.
constexpr int64_t ReadBlock = 64 * 1024;
constexpr int64_t WriteBlock = 64 * 1024;

} // namespace

clsDatafile::clsDatafile() = default;

// Destroying the file closes it; a replacement that was not committed removes its new file, and
// what was still collected for it is dropped with it.
clsDatafile::~clsDatafile() = default;

QFile& clsDatafile::file() const
{
    if (!m_file || !m_file->isOpen())
        throw DatafileError(m_replacement ? "a replacement cannot be read" : "no file is open");
    return *m_file;
}

void clsDatafile::opened(std::unique_ptr<QFile> file)
{
    m_replacement.reset();
    m_mappingGuard.reset();
    m_size = file ? file->size() : 0;
    m_file = std::move(file);
    m_block.clear();
    m_blockOffset = 0;
    m_pending.clear();
    m_pendingOffset = 0;
}

const char* clsDatafile::bytesAt(int64_t at, int64_t& count)
{
    QFile& f = file();
    if (count < 0)
        throw DatafileError("negative length");
    // Never more than the file holds, whatever a damaged length says.
    count = std::clamp<int64_t>(m_size - at, 0, count);
    if (count == 0)
        return nullptr;
    if (at >= m_blockOffset && at + count <= m_blockOffset + m_block.size())
        return m_block.constData() + (at - m_blockOffset);

    const int64_t wanted = std::min(std::max(count, ReadBlock), m_size - at);
    m_block.resize(qsizetype(wanted));
    m_blockOffset = at;
    const int64_t got = f.pos() == at || f.seek(at) ? f.read(m_block.data(), wanted) : -1;
    if (got < 0) {
        m_block.clear();
        throw DatafileError("cannot read " + m_filename.toStdString());
    }
    m_block.truncate(qsizetype(got)); // the file was shortened since it was opened
    count = std::min(count, got);
    return count > 0 ? m_block.constData() : nullptr;
}

void clsDatafile::writeAt(const char* data, int64_t count)
{
    const int64_t at = offset();
    if (m_replacement) {
        // Collected, each byte where Position says; once a block has gone out to the new file it
        // is no longer written to.
        if (m_replacementFailed || at < m_pendingOffset)
            throw DatafileError("cannot write " + m_filename.toStdString() + " before what went out");
        const qsizetype from = qsizetype(at - m_pendingOffset);
        if (from + count > m_pending.size())
            m_pending.resize(from + qsizetype(count), '\0');
        std::memcpy(m_pending.data() + from, data, size_t(count));
        if (m_pending.size() >= WriteBlock)
            flushWrites();
    } else {
        QFile& f = file();
        if ((f.pos() != at && !f.seek(at)) || f.write(data, count) != count)
            throw DatafileError("cannot write " + m_filename.toStdString());
    }
    // Bytes read ahead that this write changes are read again when needed.
    if (at < m_blockOffset + m_block.size() && at + count > m_blockOffset)
        m_block.clear();
    m_size = std::max(m_size, at + count);
    advance(count);
}

void clsDatafile::flushWrites()
{
    if (!m_replacement || m_pending.isEmpty())
        return;
    // Every write is checked: a full disk fails here (or at the commit's flush), never silently.
    if (m_replacementFailed || !m_replacement->Write(m_pending)) {
        m_replacementFailed = true;
        throw DatafileError("cannot write " + m_filename.toStdString());
    }
    m_pendingOffset += m_pending.size();
    m_pending.truncate(0);
}

int32_t clsDatafile::ReadLong()
{
    uint8_t buffer[4] = {0, 0, 0, 0};
    int64_t present = 4;
    if (const char* bytes = bytesAt(offset(), present))
        std::memcpy(buffer, bytes, size_t(present));
    advance(4);
    return DatafileBytes::Long(buffer);
}

QString clsDatafile::ReadStr()
{
    int32_t n = ReadByte();
    return ReadStrFixed(n);
}

QByteArrayView clsDatafile::readStrBytes()
{
    const int64_t n = ReadByte();
    int64_t present = n;
    const char* bytes = bytesAt(offset(), present);
    advance(n);
    return QByteArrayView(bytes, qsizetype(present));
}

QString clsDatafile::ReadSharedStr(SharedTexts& shared)
{
    return DatafileBytes::SharedText(readStrBytes(), shared);
}

QString clsDatafile::ReadPathStr()
{
    return DatafileBytes::PathText(readStrBytes());
}

QString clsDatafile::ReadPathStrAfter(const QString& prefix)
{
    return DatafileBytes::PathTextAfter(prefix, readStrBytes());
}

QString clsDatafile::ReadStrFixed(int32_t& n)
{
    int64_t present = n;
    const char* bytes = bytesAt(offset(), present);
    QString text = DatafileBytes::Text(QByteArrayView(bytes, qsizetype(present)));
    advance(n);
    return text;
}

uint8_t clsDatafile::ReadByte()
{
    uint8_t value = 0;
    int64_t present = 1;
    if (const char* bytes = bytesAt(offset(), present))
        value = uint8_t(bytes[0]);
    advance(1);
    return value;
}

int64_t clsDatafile::ReadAt(int64_t offset, char* into, int64_t count) const
{
    const int fd = file().handle();
    const int64_t wanted = std::clamp<int64_t>(m_size - offset, 0, count);
    if (offset < 0 || fd < 0)
        return 0;
    int64_t have = 0;
    while (have < wanted) {
        // pread leaves the file's position to the block reader.
        const ssize_t got = ::pread(fd, into + have, size_t(wanted - have), off_t(offset + have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw DatafileError("cannot read " + m_filename.toStdString());
        if (got == 0)
            break; // the file was shortened since it was opened
        have += got;
    }
    return have;
}

std::optional<QByteArrayView> clsDatafile::MapRest() const
{
    if (m_replacement)
        return std::nullopt;
    QFile& f = file();
    // A file shortened since it was opened ends where it ends now (its pages beyond that do not
    // exist).
    const int64_t end = std::min<int64_t>(m_size, f.size());
    const int64_t length = end - offset();
    if (offset() < 0 || length <= 0)
        return QByteArrayView();
    uchar* bytes = f.map(offset(), length);
    if (!bytes)
        return std::nullopt;
    auto guard = std::make_unique<winfs::MappingGuard>(bytes, size_t(length));
    if (!guard->Valid()) {
        f.unmap(bytes);
        return std::nullopt; // read instead
    }
    m_mappingGuard = std::move(guard);
    return QByteArrayView(bytes, qsizetype(length));
}

void clsDatafile::WriteStr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255)
        throw DatafileError("text longer than 255 bytes");
    WriteByte(uint8_t(bytes.size()));
    writeAt(bytes.constData(), bytes.size());
}

void clsDatafile::WriteStrCut(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255) {
        // Back to the first byte of the character that the cut would split.
        qsizetype keep = 255;
        while (keep > 0 && (uint8_t(bytes[keep]) & 0xC0) == 0x80)
            --keep;
        bytes.truncate(keep);
    }
    WriteByte(uint8_t(bytes.size()));
    writeAt(bytes.constData(), bytes.size());
}

bool clsDatafile::Fits(const QString& text)
{
    // At most three UTF-8 bytes per UTF-16 unit: a short text needs no conversion.
    return text.size() <= 85 || text.toUtf8().size() <= 255;
}

void clsDatafile::WritePathStr(const QString& path)
{
    const QByteArray bytes = winfs::NativePath(path);
    if (bytes.size() > 255)
        throw DatafileError("path longer than 255 bytes");
    WriteByte(uint8_t(bytes.size()));
    writeAt(bytes.constData(), bytes.size());
}

bool clsDatafile::FitsPath(const QString& path)
{
    // At most three bytes per UTF-16 unit (a kept byte is one): a short path needs no conversion.
    return path.size() <= 85 || winfs::NativePath(path).size() <= 255;
}

void clsDatafile::WriteStrFixed(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    writeAt(bytes.constData(), bytes.size());
}

void clsDatafile::WriteByte(uint8_t value)
{
    const char byte = char(value);
    writeAt(&byte, 1);
}

void clsDatafile::WriteLong(const int32_t& value)
{
    const QByteArray bytes = EncodeLong(value);
    writeAt(bytes.constData(), bytes.size());
}

void clsDatafile::OpenFile()
{
    // Unbuffered: the object reads ahead itself, and a failed write is reported by that write.
    auto f = std::make_unique<QFile>(m_filename);
    if (!f->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw DatafileError("cannot open " + m_filename.toStdString());
    opened(std::move(f));
}

void clsDatafile::OpenForReading()
{
    auto f = std::make_unique<QFile>(m_filename);
    if (!f->open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        throw DatafileError("cannot open " + m_filename.toStdString());
    opened(std::move(f));
}

void clsDatafile::CreateReplacement()
{
    auto replacement = std::make_unique<fsio::QtFileReplacement>(m_filename);
    if (!replacement->Open())
        throw DatafileError("cannot create a file beside " + m_filename.toStdString());
    opened(nullptr);
    m_replacement = std::move(replacement);
    m_replacementFailed = false;
}

void clsDatafile::CommitReplacement()
{
    if (!m_replacement || m_replacementFailed)
        throw DatafileError("no replacement is open");
    flushWrites();
    const bool committed = m_replacement->Commit();
    m_replacement.reset();
    if (!committed)
        throw DatafileError("cannot replace " + m_filename.toStdString());
}

int64_t clsDatafile::BytesLeft() const
{
    if (m_replacement)
        return 0; // a replacement is written at its end
    file(); // throws when no file is open
    const int64_t left = m_size - offset();
    return left > 0 ? left : 0;
}

QByteArray clsDatafile::EncodeLong(int32_t value)
{
    QByteArray bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[k] = char((value / (int32_t(1) << (21 - 7 * k))) & 0x7F);
    return bytes;
}

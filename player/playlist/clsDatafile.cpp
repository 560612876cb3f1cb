#include "playlist/clsDatafile.h"

#include "platform/text/CodePage.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString decodeText(const QByteArray& bytes)
{
    // Not codepage::DecodeText: a leading U+FEFF is part of a stored text, not a byte-order mark.
    return codepage::IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : codepage::FromWindows1252(bytes);
}

} // namespace

clsDatafile::clsDatafile() = default;

// Destroying the file closes it; a QSaveFile that was not committed removes its new file.
clsDatafile::~clsDatafile() = default;

QFileDevice& clsDatafile::file() const
{
    if (!m_file || !m_file->isOpen())
        throw DatafileError("no file is open");
    return *m_file;
}

QByteArray clsDatafile::readAt(int64_t count)
{
    QFileDevice& f = file();
    if (count < 0)
        throw DatafileError("negative length");
    const int64_t offset = int64_t(m_position) - 1;
    QByteArray bytes;
    if (count > 0 && offset < f.size()) {
        if (!f.seek(offset))
            throw DatafileError("cannot seek in " + m_filename.toStdString());
        bytes.resize(count);
        const int64_t got = f.read(bytes.data(), count);
        if (got < 0)
            throw DatafileError("cannot read " + m_filename.toStdString());
        bytes.truncate(got);
    }
    m_position = int32_t(offset + count + 1);
    return bytes;
}

void clsDatafile::writeAt(const QByteArray& bytes)
{
    QFileDevice& f = file();
    const int64_t offset = int64_t(m_position) - 1;
    if (!f.seek(offset) || f.write(bytes) != bytes.size())
        throw DatafileError("cannot write " + m_filename.toStdString());
    m_position = int32_t(offset + bytes.size() + 1);
}

int32_t clsDatafile::ReadLong()
{
    uint8_t buffer[4] = {0, 0, 0, 0};
    const QByteArray bytes = readAt(4);
    for (int i = 0; i < bytes.size(); ++i)
        buffer[i] = uint8_t(bytes[i]);
    return DecodeLong(buffer);
}

QString clsDatafile::ReadStr()
{
    int32_t n = ReadByte();
    return ReadStrFixed(n);
}

QString clsDatafile::ReadStrFixed(int32_t& n)
{
    return decodeText(readAt(n));
}

uint8_t clsDatafile::ReadByte()
{
    const QByteArray bytes = readAt(1);
    return bytes.isEmpty() ? 0 : uint8_t(bytes[0]);
}

void clsDatafile::WriteStr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > 255)
        throw DatafileError("text longer than 255 bytes");
    WriteByte(uint8_t(bytes.size()));
    writeAt(bytes);
}

void clsDatafile::WriteStrFixed(const QString& text)
{
    writeAt(text.toUtf8());
}

void clsDatafile::WriteByte(uint8_t value)
{
    writeAt(QByteArray(1, char(value)));
}

void clsDatafile::WriteLong(const int32_t& value)
{
    writeAt(EncodeLong(value));
}

void clsDatafile::OpenFile()
{
    auto f = std::make_unique<QFile>(m_filename);
    if (!f->open(QIODevice::ReadWrite))
        throw DatafileError("cannot open " + m_filename.toStdString());
    m_file = std::move(f);
    m_replacing = false;
}

void clsDatafile::OpenForReading()
{
    auto f = std::make_unique<QFile>(m_filename);
    if (!f->open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        throw DatafileError("cannot open " + m_filename.toStdString());
    m_file = std::move(f);
    m_replacing = false;
}

void clsDatafile::CreateReplacement()
{
    // QSaveFile writes a new file beside the target (created exclusively, with the target's
    // permissions) and renames it over the target only on commit.
    auto f = std::make_unique<QSaveFile>(m_filename);
    if (!f->open(QIODevice::WriteOnly))
        throw DatafileError("cannot create a file beside " + m_filename.toStdString());
    m_file = std::move(f);
    m_replacing = true;
}

void clsDatafile::CommitReplacement()
{
    auto* f = m_replacing ? static_cast<QSaveFile*>(m_file.get()) : nullptr;
    if (!f || !f->isOpen())
        throw DatafileError("no replacement is open");
    if (!f->commit())
        throw DatafileError("cannot replace " + m_filename.toStdString());
}

int64_t clsDatafile::BytesLeft() const
{
    const int64_t left = file().size() - (int64_t(m_position) - 1);
    return left > 0 ? left : 0;
}

QByteArray clsDatafile::EncodeLong(int32_t value)
{
    QByteArray bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[k] = char((value / (int32_t(1) << (21 - 7 * k))) & 0x7F);
    return bytes;
}

int32_t clsDatafile::DecodeLong(const uint8_t buffer[4])
{
    // Each byte counts whole: a byte with bit 7 set, which the writer never makes, adds its full
    // value (at most 538,984,575 in all).
    return int32_t(buffer[0]) * (1 << 21) + int32_t(buffer[1]) * (1 << 14) + int32_t(buffer[2]) * (1 << 7)
         + int32_t(buffer[3]);
}

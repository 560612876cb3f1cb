#include "playlist/DatafileBytes.h"

#include "platform/fs/NativePath.h"
#include "platform/text/CodePage.h"

#include <QStringBuilder>

#include <algorithm>
#include <cstring>

namespace {

bool isAscii(QByteArrayView bytes)
{
    // Eight bytes at a time: a load reads every byte of every text through here.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    uint64_t high = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        high |= word;
    }
    for (; i < n; ++i)
        high |= uint8_t(p[i]);
    return (high & 0x8080808080808080ull) == 0;
}

} // namespace

QString DatafileBytes::Text(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // Not codepage::DecodeText: a leading U+FEFF is part of a stored text, not a byte-order mark.
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    return codepage::IsValidUtf8(raw) ? codepage::FromUtf8KeepingBom(raw) : codepage::FromWindows1252(raw);
}

QString DatafileBytes::PathText(QByteArrayView bytes)
{
    // Bytes that are no UTF-8 are the name's own (a Latin-1 archive's), so they are kept, where a
    // text of the file would be read as Windows-1252.
    if (bytes.isEmpty())
        return QString();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return winfs::PathFromNative(bytes);
}

QString DatafileBytes::PathTextAfter(const QString& prefix, QByteArrayView bytes)
{
    if (!isAscii(bytes))
        return prefix % PathText(bytes);
    // One block at its size; Qt widens the bytes many at a time.
    QString text;
    text.reserve(prefix.size() + bytes.size());
    text.append(prefix);
    text.append(QLatin1StringView(bytes.data(), bytes.size()));
    return text;
}

QString DatafileBytes::SharedText(QByteArrayView bytes, SharedTexts& shared)
{
    if (bytes.isEmpty())
        return QString();
    // Looked up without copying the bytes; only a new text is kept with a copy of them.
    const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
    auto known = shared.m_texts.constFind(key);
    if (known == shared.m_texts.cend())
        known = shared.m_texts.insert(QByteArray(bytes.data(), bytes.size()), Text(bytes));
    return known.value();
}

int32_t DatafileBytes::Long(const uint8_t buffer[4])
{
    // Each byte counts whole: a byte with bit 7 set, which the writer never makes, adds its full
    // value (at most 538,984,575 in all).
    return int32_t(buffer[0]) * (1 << 21) + int32_t(buffer[1]) * (1 << 14) + int32_t(buffer[2]) * (1 << 7)
         + int32_t(buffer[3]);
}

uint8_t DatafileBytes::ReadByte()
{
    const uint8_t value = m_at >= 0 && m_at < m_bytes.size() ? uint8_t(m_bytes[qsizetype(m_at)]) : 0;
    ++m_at;
    return value;
}

int32_t DatafileBytes::ReadLong()
{
    uint8_t buffer[4] = {0, 0, 0, 0};
    if (m_at >= 0 && m_at < m_bytes.size())
        std::memcpy(buffer, m_bytes.data() + m_at, size_t(std::min<int64_t>(4, m_bytes.size() - m_at)));
    m_at += 4;
    return Long(buffer);
}

QByteArrayView DatafileBytes::strBytes()
{
    const int64_t n = ReadByte();
    const int64_t from = std::clamp<int64_t>(m_at, 0, m_bytes.size());
    const int64_t present = std::clamp<int64_t>(m_bytes.size() - from, 0, n);
    m_at += n;
    return m_bytes.sliced(qsizetype(from), qsizetype(present));
}

QString DatafileBytes::ReadStr()
{
    return Text(strBytes());
}

QString DatafileBytes::ReadSharedStr(SharedTexts& shared)
{
    return SharedText(strBytes(), shared);
}

QString DatafileBytes::ReadPathStrAfter(const QString& prefix)
{
    return PathTextAfter(prefix, strBytes());
}

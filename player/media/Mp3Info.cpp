#include "media/Mp3Info.h"

#include "media/MpegHeader.h"
#include "shared/modMisc.h"

#include "platform/fs/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The header search reads a small first block (the header usually sits right
// after the tag) and larger blocks after that.
constexpr qint64 kFirstBlock = 4096;
constexpr qint64 kNextBlock = 65536;
// Enough bytes after a header to hold a Xing, Info or VBRI frame count.
constexpr qint64 kVbrProbe = 64;

int64_t divideRoundHalfEven(int64_t numerator, int64_t denominator)
{
    int64_t quotient = numerator / denominator;
    const int64_t twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && (quotient & 1)))
        ++quotient;
    return quotient;
}

int32_t clampTo32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

uint32_t bigEndian32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Total size of an ID3v2 tag at the start of the file (header, body and
// footer), or 0 when the first bytes are no ID3v2 header. A tag that claims
// more bytes than the file holds is no tag: the audio is looked for from the
// start rather than past the end.
int64_t leadingId3v2Size(const winfs::ReadOnlyFile &file)
{
    const QByteArray head = file.ReadAt(0, 10);
    if (head.size() != 10)
        return 0;
    const auto *h = reinterpret_cast<const unsigned char *>(head.constData());
    if (std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF)
        return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
        return 0;
    const int64_t body = int64_t(h[6]) << 21 | int64_t(h[7]) << 14 | int64_t(h[8]) << 7 | h[9];
    const bool footer = h[3] >= 4 && (h[5] & 0x10);
    const int64_t total = 10 + body + (footer ? 10 : 0);
    return total <= file.Size() ? total : 0;
}

// Offset of the first valid frame header at or after `start`, or -1. `atHeader` receives the
// bytes read from the header on (at least its 4).
int64_t findHeader(const winfs::ReadOnlyFile &file, int64_t start, MpegHeader &header, QByteArray &atHeader)
{
    int64_t bufferStart = start;
    int64_t next = start;
    QByteArray buffer;
    qint64 block = kFirstBlock;
    for (;;) {
        const QByteArray more = file.ReadAt(next, block);
        if (more.isEmpty())
            return -1;
        next += more.size();
        buffer += more;
        const auto *bytes = reinterpret_cast<const unsigned char *>(buffer.constData());
        const qsizetype n = buffer.size();
        qsizetype i = 0;
        while (i + 4 <= n) {
            const void *ff = std::memchr(bytes + i, 0xFF, size_t(n - 3 - i));
            if (!ff)
                break;
            i = static_cast<const unsigned char *>(ff) - bytes;
            if (header.decode(bytes + i)) {
                atHeader = buffer.mid(i);
                return bufferStart + i;
            }
            ++i;
        }
        // Keep the last three bytes: a header may start there.
        const qsizetype keep = std::min<qsizetype>(n, 3);
        bufferStart += n - keep;
        buffer = buffer.right(keep);
        block = kNextBlock;
    }
}

// Frame count from a Xing, Info or VBRI header in the first frame (the bytes from its header
// on); 0 when the frame carries none (or one without a count).
int64_t vbrFrameCount(const QByteArray &probe, const MpegHeader &header)
{
    if (header.layer != 3)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(probe.constData());
    const qsizetype n = probe.size();

    const qsizetype xing = header.xingOffset();
    if (xing + 12 <= n && (std::memcmp(p + xing, "Xing", 4) == 0 || std::memcmp(p + xing, "Info", 4) == 0)) {
        const uint32_t flags = bigEndian32(p + xing + 4);
        if (flags & 1)
            return bigEndian32(p + xing + 8);
        return 0;
    }
    const qsizetype vbri = 36;
    if (vbri + 18 <= n && std::memcmp(p + vbri, "VBRI", 4) == 0)
        return bigEndian32(p + vbri + 14);
    return 0;
}

bool endsWithId3v1(const winfs::ReadOnlyFile &file, int64_t size)
{
    return size >= 128 && file.ReadAt(size - 128, 3) == "TAG";
}

QString modeText(int channelMode)
{
    static const char *const names[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};
    return QString::fromLatin1(names[channelMode & 3]);
}

QString bitText(const unsigned char *bytes)
{
    QString text;
    text.reserve(32);
    for (int i = 0; i < 4; ++i)
        for (int bit = 7; bit >= 0; --bit)
            text += QLatin1Char((bytes[i] >> bit) & 1 ? '1' : '0');
    return text;
}

} // namespace

void Mp3Info::setFilename(const QString &path)
{
    if (modMisc::FileExists(path)) {
        m_requestedPath = path;
        GetMPEGInfo();
    } else {
        // Nothing of the file before may pass for this one's values.
        m_requestedPath.clear();
        m_analysedPath.clear();
        clear();
    }
}

QString Mp3Info::Version() const
{
    return m_version == 25 ? QStringLiteral("2.5") : QString::number(m_version);
}

QString Mp3Info::VersionLayer() const
{
    if (m_version == 0)
        return QString();
    const QString version = m_version == 25 ? QStringLiteral("2.5") : QString::number(m_version) + ".0";
    return QStringLiteral("MPEG ") + version + QStringLiteral(" Layer ") + QString::number(m_layer);
}

void Mp3Info::GetMPEGInfo()
{
    analyse();
}

void Mp3Info::GetMPEGTime()
{
    analyse();
}

void Mp3Info::clear()
{
    m_fileSize = 0;
    m_bitrate = 0;
    m_frequency = 0;
    m_version = 0;
    m_layer = 0;
    m_headerPosition = 0;
    m_mode.clear();
    m_seconds = 0;
    m_frames = 0;
    m_bits.clear();
}

void Mp3Info::analyse()
{
    m_analysedPath = m_requestedPath;
    clear();
    if (m_analysedPath.isEmpty())
        return;

    winfs::ReadOnlyFile file(m_analysedPath);
    if (!file.IsOpen())
        return;
    const int64_t size = file.Size();
    m_fileSize = size;

    MpegHeader header;
    QByteArray atHeader;
    const int64_t offset = findHeader(file, leadingId3v2Size(file), header, atHeader);
    if (offset < 0)
        return;
    // The first frame's start, as far as a Xing, Info or VBRI count reaches, mostly read already.
    if (atHeader.size() < kVbrProbe)
        atHeader = file.ReadAt(offset, kVbrProbe);
    if (atHeader.size() < 4)
        return;
    const auto *bytes = reinterpret_cast<const unsigned char *>(atHeader.constData());

    m_headerPosition = offset + 1;
    m_bits = bitText(bytes);
    m_version = header.version;
    m_layer = header.layer;
    m_mode = modeText(header.channelMode);
    m_frequency = header.frequency;
    m_bitrate = header.bitrate;

    const int64_t vbrFrames = vbrFrameCount(atHeader.left(kVbrProbe), header);
    if (vbrFrames > 0) {
        m_frames = clampTo32(vbrFrames);
        m_seconds = clampTo32(divideRoundHalfEven(vbrFrames * header.samplesPerFrame(), header.frequency));
        return;
    }
    if (header.bitrate == 0)
        return; // free format: no length without a frame count

    int64_t audioEnd = size;
    if (endsWithId3v1(file, size) && size - 128 > offset)
        audioEnd = size - 128;
    const int64_t audioBytes = audioEnd - offset;
    const int64_t meanFrameLength = divideRoundHalfEven(header.meanFrameLengthNumerator(),
                                                        header.meanFrameLengthDenominator());
    m_frames = clampTo32(audioBytes / std::max<int64_t>(meanFrameLength, 1));
    m_seconds = clampTo32(divideRoundHalfEven(audioBytes * 8, int64_t(header.bitrate) * 1000));
}

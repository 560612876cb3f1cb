#include "platform/audio/MpegDecoder.h"

#include "platform/fs/NativePath.h"

#include <algorithm>
#include <cstdio>
#include <mpg123.h>

MpegDecoder::~MpegDecoder()
{
    close();
}

bool MpegDecoder::open(const QString &path)
{
    close();
    int err = MPG123_OK;
    mpg123_handle *mh = mpg123_new(nullptr, &err);
    if (!mh)
        return false;
    // No console output, gapless where possible. Every rate and both channel
    // layouts are allowed so that the decoder keeps the stream's own format.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(mh);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    long rate = 0;
    int channels = 0, encoding = 0;
    const QByteArray name = winfs::NativePath(path);
    if (name.isEmpty() || mpg123_open(mh, name.constData()) != MPG123_OK
        || mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK
        || rate <= 0 || (channels != 1 && channels != 2)) {
        mpg123_delete(mh);
        return false;
    }
    // Keep this format for the whole stream: a later part at another rate or
    // with other channels is converted by the decoder instead of changing ours.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);

    // Count the frames even when an info frame gives a length: the encoder's
    // figure can be off (seen with MPEG-2 layer III), the count never is, and
    // the scan builds the seek index.
    if (mpg123_scan(mh) != MPG123_OK) {
        mpg123_delete(mh);
        return false;
    }
    const off_t length = mpg123_length(mh);
    if (length <= 0) {
        mpg123_delete(mh);
        return false;
    }
    // A scan leaves the stream at its end.
    if (mpg123_seek(mh, 0, SEEK_SET) < 0) {
        mpg123_delete(mh);
        return false;
    }

    m_handle = mh;
    m_rate = rate;
    m_channels = channels;
    m_length = length;
    m_position = 0;
    m_atEnd = false;
    return true;
}

void MpegDecoder::close()
{
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
        m_handle = nullptr;
    }
    m_rate = 0;
    m_channels = 0;
    m_length = 0;
    m_position = 0;
    m_atEnd = true;
}

size_t MpegDecoder::read(int16_t *out, size_t frames)
{
    if (!m_handle || m_atEnd || frames == 0)
        return 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(m_channels);
    unsigned char *dst = reinterpret_cast<unsigned char *>(out);
    size_t wanted = frames * frameBytes;
    size_t filled = 0;
    while (filled < wanted) {
        size_t done = 0;
        const int rc = mpg123_read(m_handle, dst + filled, wanted - filled, &done);
        filled += done;
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT)
            continue;
        // MPG123_DONE, or damage the decoder cannot get past: the song ends here.
        m_atEnd = true;
        break;
    }
    const size_t got = filled / frameBytes;
    m_position += static_cast<int64_t>(got);
    return got;
}

void MpegDecoder::seek(int64_t frame)
{
    if (!m_handle)
        return;
    frame = std::clamp<int64_t>(frame, 0, m_length);
    if (frame >= m_length) {
        // The decoder accepts a target past the end and only says so at the
        // next read; the end is known here already.
        m_position = m_length;
        m_atEnd = true;
        return;
    }
    const off_t reached = mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET);
    if (reached < 0) {
        m_atEnd = true;
        return;
    }
    m_position = reached;
    m_atEnd = false;
}

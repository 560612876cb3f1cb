#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

// One MPEG audio stream (MPEG 1, 2 and 2.5, layers I, II and III) decoded by
// libmpg123 into interleaved 16-bit signed samples, at the stream's own
// sampling rate and channel count. Positions are sample frames. The length is
// the frame count of a scan at opening, which is what decoding gives; decoding
// is gapless where the encoder recorded its delay and padding.
class MpegDecoder {
public:
    MpegDecoder() = default;
    ~MpegDecoder();
    MpegDecoder(const MpegDecoder &) = delete;
    MpegDecoder &operator=(const MpegDecoder &) = delete;

    // Opens `path`. False, with nothing open, when the file is missing or holds
    // no stream that decodes.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    long rate() const { return m_rate; }
    int channels() const { return m_channels; }
    int64_t length() const { return m_length; }
    // The frame the next read starts with.
    int64_t position() const { return m_position; }
    // True once the stream has no more frames to give.
    bool atEnd() const { return m_atEnd; }

    // Decodes up to `frames` frames into `out` (room for frames * channels()
    // samples). Returns the frames written; fewer only at the end of the stream.
    size_t read(int16_t *out, size_t frames);

    // Moves to `frame`, clamped to 0 .. length(); the next read starts there.
    void seek(int64_t frame);

private:
    mpg123_handle_struct *m_handle = nullptr;
    long m_rate = 0;
    int m_channels = 0;
    int64_t m_length = 0;
    int64_t m_position = 0;
    bool m_atEnd = true;
};

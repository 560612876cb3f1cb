#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct syn123_struct;

// Changes the rate of interleaved 16-bit audio with the libsyn123 resampler.
// The ratio may change while audio flows: the filter history is kept, so the
// pitch glides instead of clicking.
class RateConverter {
public:
    RateConverter() = default;
    ~RateConverter();
    RateConverter(const RateConverter &) = delete;
    RateConverter &operator=(const RateConverter &) = delete;

    // Sets the ratio inRate : outRate for `channels` channels. The history is
    // kept when only the rates change. False when the resampler refuses the
    // rates; the previous set-up then stays.
    bool configure(long inRate, long outRate, int channels);
    // Forgets the history (after a jump in the input).
    void reset();
    bool isConfigured() const { return m_handle != nullptr && m_channels > 0; }

    // Input frames that yield at least `outFrames` output frames now.
    size_t inputFor(size_t outFrames) const;
    // Converts `frames` input frames (any number) and appends the output frames
    // to `out`.
    // Returns the number of output frames appended.
    size_t process(const int16_t *in, size_t frames, std::vector<int16_t> &out);

    // Largest input chunk handed to the resampler at once.
    static constexpr size_t MaxChunk = 4096;

private:
    syn123_struct *m_handle = nullptr;
    long m_inRate = 0;
    long m_outRate = 0;
    int m_channels = 0;
    std::vector<float> m_in;
    std::vector<float> m_out;
};

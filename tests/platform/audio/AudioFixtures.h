#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Fixtures for the audio engine tests, made at test time with sox, lame and
// twolame (and a small writer of our own for MPEG layer I, which Debian cannot
// encode), and the reference decoder mpg123 to compare with.
namespace fixtures {

// Runs `program` with `args`; false (and a warning) when it fails.
bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr);

// A WAV file from sox: `synth` are the arguments after "synth <seconds>",
// such as {"sine", "440"}.
bool makeWav(const QString &path, int rate, int channels, double seconds,
             const QStringList &synth);

// A 128 kbit/s MP3 of `seconds` of a 440 Hz tone in both channels at 44100 Hz
// (its WAV source is left beside it, at path + ".wav").
bool makeToneMp3(const QString &path, double seconds);

// MPEG-1 layer I, 32000 Hz, mono, 128 kbit/s: `frames` frames of 384 samples
// with one active subband, which decodes as a steady tone of 1250 Hz.
bool writeLayerOne(const QString &path, int frames);

// The file as mpg123 decodes it: raw signed 16-bit samples, native order.
QByteArray referenceDecode(const QString &path);

std::vector<int16_t> samples(const QByteArray &bytes);

// The frequency of a steady tone in channel `channel` of `channels`
// interleaved channels, from its rising zero crossings.
double toneFrequency(const std::vector<int16_t> &interleaved, int channels, int channel,
                     double rate);

} // namespace fixtures

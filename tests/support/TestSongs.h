#pragma once
// Songs for the player's tests, made at test time: sine tones as raw PCM, MPEG layer III files
// encoded from them by lame, and ID3v1 tags as bytes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace testsupport {

// Runs a program to its end; false, with its error output as a warning, unless it exits with 0.
bool RunProgram(const QString& program, const QStringList& args, int timeoutMs = 60000);

// Raw 16-bit little-endian PCM of a sine tone: 440 Hz, and 880 Hz on the second channel.
bool WriteTonePcm(const QString& path, int rate, bool mono, double seconds);

// An MPEG-1 layer III file made by lame from the tone: `rate` Hz, mono or stereo, `kbps`
// constant bit rate, `seconds` long. No tag.
bool MakeMp3(const QString& path, int rate = 44100, bool mono = false, int kbps = 128, double seconds = 2.0);

// The 128 bytes of an ID3v1 tag: "TAG", the texts in Windows-1252 padded with NULs to their
// widths (a text given at its full width is taken as it is), the zero byte, track and genre.
QByteArray Id3v1Tag(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                    const QByteArray& year, const QByteArray& comment28, uint8_t zero, uint8_t track,
                    uint8_t genre);

// Appends the bytes to the file.
bool Append(const QString& path, const QByteArray& bytes);

} // namespace testsupport

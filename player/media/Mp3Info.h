#pragma once

#include <QString>
#include <cstdint>

// Stream information of one MPEG audio file: version, layer, channel mode,
// bitrate and sampling frequency of the first frame header, and the frame count
// and length of the stream.
//
// Every analysis starts from a clean state, skips a leading ID3v2 tag (one that
// claims more bytes than the file holds counts as none) and takes the first
// valid MPEG 1, 2 or 2.5 header of layer I, II or III. The length comes
// from a Xing, Info or VBRI header when the first frame carries one, else from
// the audio bytes (the file without its ID3v2 and ID3v1 tags) and the first
// frame's bitrate. When no header is found every number is 0 and every text
// empty (the file size and the path excepted).
class Mp3Info {
public:
    int16_t BitRate() const { return static_cast<int16_t>(m_bitrate); }
    // The header's 32 bits as "0" and "1" characters, most significant first.
    QString BitStr() const { return m_bits; }
    // Analyses `path` when modMisc::FileExists finds it; otherwise forgets the
    // previous file and holds the clean state of an empty path.
    void setFilename(const QString &path);
    QString Filename() const { return m_analysedPath; }
    QString FileSize() const { return QString::number(m_fileSize); }
    int32_t Frames() const { return m_frames; }
    int32_t Frequency() const { return m_frequency; }
    // 1-based position of the header's first byte; "0" when none was found.
    QString Header() const { return QString::number(m_headerPosition); }
    // "Stereo", "Joint Stereo", "Dual Channel" or "Mono".
    QString Mode() const { return m_mode; }
    // "1", "2" or "2.5" ("0" when no header was found).
    QString Version() const;
    // For example "MPEG 1.0 Layer 3" or "MPEG 2.5 Layer 3"; empty without a header.
    QString VersionLayer() const;
    QString Layer() const { return QString::number(m_layer); }
    int32_t Seconds() const { return m_seconds; }

    // Analyses the file given to setFilename once more.
    void GetMPEGInfo();
    // Renews the length; runs the same analysis as GetMPEGInfo, so no value of
    // an earlier file can survive it.
    void GetMPEGTime();

private:
    void analyse();
    void clear();

    QString m_requestedPath;
    QString m_analysedPath;
    int64_t m_fileSize = 0;
    int32_t m_bitrate = 0;
    int32_t m_frequency = 0;
    int32_t m_version = 0; // 0, 1, 2 or 25 (MPEG 2.5)
    int32_t m_layer = 0;
    int64_t m_headerPosition = 0;
    QString m_mode;
    int32_t m_seconds = 0;
    int32_t m_frames = 0;
    QString m_bits;
};

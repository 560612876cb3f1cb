#pragma once
// A sound server of the test's own (pulseaudio, in a scratch folder, reached through its socket
// alone) with a null sink that plays in real time, and an ALSA configuration whose default device
// plays into it through ALSA's pulse plug-in: a paced ALSA device on a machine without a sound
// card. What the sink plays is recorded from its monitor, to find the gaps of an underrun; the
// recording also keeps the sink at a short latency, as a sink is while something plays: an idle
// null sink sleeps two seconds at a time and starts a new stream late.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class PulseNullServer {
public:
    static constexpr int Rate = 44100; // what the recording holds, S16 stereo

    PulseNullServer() = default;
    PulseNullServer(const PulseNullServer&) = delete;
    PulseNullServer& operator=(const PulseNullServer&) = delete;
    ~PulseNullServer();

    // Starts the server; false, with WhyNot(), when it does not come up.
    bool Start();
    QString WhyNot() const { return whyNot_; }
    // A file for ALSA_CONFIG_PATH (set before the process first uses ALSA): its default device is
    // the null sink.
    QString AlsaConfig() const { return dir_.filePath("alsa.conf"); }

    // What the sink plays from now on, until Recorded(), which returns it.
    void StartRecording();
    QByteArray Recorded() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_;
    qint64 recordedFrom_ = 0;
    QString whyNot_;
};

// Silences in what was recorded (S16 stereo) between its first and its last sound: runs of at
// least `minFrames` frames whose samples all stay within +-`quiet`.
int CountGaps(const QByteArray& recorded, int minFrames = 32, int quiet = 64);

} // namespace testsupport

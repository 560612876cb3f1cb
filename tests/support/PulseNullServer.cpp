/*
 * Runs a private pulseaudio and a recorder that writes the null sink's monitor to a raw file, and
 * finds silences in such recordings. Start writes the ALSA configuration, launches the server,
 * waits for its socket, then launches the recorder and waits for its first bytes. StartRecording
 * only notes how long the file is by then, and Recorded returns what was appended since, so both
 * need a Start that succeeded. CountGaps works on the bytes alone.
 */
#include "PulseNullServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sys/prctl.h>

namespace testsupport {

namespace {

constexpr const char* SinkName = "tavnull";

// The server and its recorder end with the test, even when it crashes or is killed.
void EndWithParent(QProcess& process)
{
    // Runs in the child between fork and exec, so it must be set before start(); the setting
    // survives the exec. Linux sends the signal when the thread that started the process ends, so
    // Start belongs on a thread that lives as long as the server is needed.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

PulseNullServer::~PulseNullServer()
{
    // The recorder ends first, while its server still runs. A process that was never started is
    // NotRunning and is skipped, so this also holds after a failed Start.
    for (QProcess* process : {&recorder_, &server_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool PulseNullServer::Start()
{
    // The configure step found the server, its recorder and the plug-in.
    const QString program = QStringLiteral(PULSEAUDIO_PROGRAM);
    const QString plugin = QStringLiteral(ALSA_PULSE_PLUGIN);
    if (!dir_.isValid()) {
        whyNot_ = "no scratch folder";
        return false;
    }
    const QString socket = dir_.filePath("native");
    QFile config(AlsaConfig());
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QString("pcm_type.pulse { lib \"%1\" }\n"
                         "pcm.!default { type pulse server \"unix:%2\" device \"%3\" }\n")
                     .arg(plugin, socket, SinkName)
                     .toUtf8());
    config.close();

    // Everything of the server's in the scratch folder: no other program finds it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir_.path());
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    env.insert("PULSE_RUNTIME_PATH", dir_.filePath("pulse"));
    env.insert("PULSE_STATE_PATH", dir_.filePath("state"));
    env.remove("PULSE_SERVER");
    env.remove("DISPLAY");
    server_.setProcessEnvironment(env);
    EndWithParent(server_);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // With -n no default script is loaded, just the two modules named here. Staying in the
    // foreground keeps the server a direct child, which the state checks, the destructor and the
    // death signal depend on; the negative idle time keeps it from quitting while no client is
    // connected.
    server_.start(program, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                            "--disable-shm=yes", "--log-level=error", "-L",
                            QString("module-null-sink sink_name=%1 rate=%2 channels=2").arg(SinkName).arg(Rate),
                            "-L", QString("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    if (!server_.waitForStarted(5000)) {
        whyNot_ = "pulseaudio does not start";
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // A started process does not listen yet; the socket file appears once the protocol module has
    // loaded. A server that dies ends the wait early.
    while (!QFileInfo::exists(socket)) {
        if (server_.state() == QProcess::NotRunning || waited.elapsed() > 10000) {
            whyNot_ = "pulseaudio does not come up";
            return false;
        }
        QThread::msleep(20);
    }
    recorder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithParent(recorder_);
    recorder_.setStandardOutputFile(dir_.filePath("monitor.raw"));
    recorder_.start(PAREC_PROGRAM, {"--server=unix:" + socket, QString("--device=%1.monitor").arg(SinkName),
                                    "--raw", "--format=s16le", QString("--rate=%1").arg(Rate), "--channels=2",
                                    "--latency-msec=20"});
    if (!recorder_.waitForStarted(5000)) {
        whyNot_ = "parec does not start";
        return false;
    }
    // Until the recording runs, the sink keeps its long idle latency.
    waited.restart();
    // A new QFileInfo each time round, because one object caches the size it has read.
    while (QFileInfo(dir_.filePath("monitor.raw")).size() == 0) {
        if (recorder_.state() == QProcess::NotRunning || waited.elapsed() > 10000) {
            whyNot_ = "parec records nothing";
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void PulseNullServer::StartRecording()
{
    recordedFrom_ = QFileInfo(dir_.filePath("monitor.raw")).size();
}

QByteArray PulseNullServer::Recorded() const
{
    QFile file(dir_.filePath("monitor.raw"));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(recordedFrom_))
        return {};
    // Whole frames only.
    const QByteArray recorded = file.readAll();
    // A frame is two 16-bit samples, 4 bytes, and the recorder may still be writing: 4099 bytes
    // give 4096.
    return recorded.left(recorded.size() / 4 * 4);
}

int CountGaps(const QByteArray& recorded, int minFrames, int quiet)
{
    const auto* samples = reinterpret_cast<const int16_t*>(recorded.constData());
    const qsizetype frames = recorded.size() / 4;
    const auto silent = [&](qsizetype f) {
        return std::abs(samples[2 * f]) <= quiet && std::abs(samples[2 * f + 1]) <= quiet;
    };
    // Silence before the first and after the last sound is no gap. For an empty or wholly silent
    // recording `first` ends up beyond `last`, so the loop below does not run and the result is 0.
    qsizetype first = 0, last = frames - 1;
    while (first < frames && silent(first))
        ++first;
    while (last > first && silent(last))
        --last;
    int gaps = 0;
    qsizetype run = 0;
    for (qsizetype f = first; f <= last; ++f) {
        run = silent(f) ? run + 1 : 0;
        // Equality counts a run once, however long it gets: with minFrames 32, a silence of 100
        // frames adds one at its 32nd frame and nothing after.
        if (run == minFrames)
            ++gaps;
    }
    return gaps;
}

} // namespace testsupport

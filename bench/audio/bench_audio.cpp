// CPU cost of the audio engine.
//
// 1. A 10-minute MP3 played from start to end into the null output as fast as
//    it takes samples, against `mpg123 -q -w /dev/null` on the same file: CPU
//    seconds of each and their ratio.
// 2. The CPU share of the process while the engine plays in real time for a
//    few seconds (through the output the environment selects).
//
// Usage: bench_audio [file.mp3]. Without a file, a 10-minute MP3 is made once
// with sox and lame and kept in the benchmark's build folder.
#include "platform/audio/DMC.h"
#include "platform/audio/ManualOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Runs a program and returns the CPU seconds (user + system) it used; -1 on failure.
double childCpuSeconds(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
           + usage.ru_stime.tv_usec / 1e6;
}

bool makeSong(const QString &path)
{
    std::printf("making a 10-minute MP3 (once): %s\n", qPrintable(path));
    std::fflush(stdout);
    // Two sweeping tones over soft noise: a busy spectrum for the encoder.
    const std::string command =
        std::string("'" SOX_PROGRAM "' -q -n -r 44100 -c 2 -b 16 -t wav - synth 600 sine 110-1760 sine 440-220 "
        "pinknoise remix 1,3 2,3 gain -9 | '" LAME_PROGRAM "' --quiet -b 192 - '")
        + path.toStdString() + "'";
    return std::system(command.c_str()) == 0 && QFileInfo(path).size() > 0;
}

// Plays the whole song through the manual null output; returns CPU seconds.
double engineCpuSeconds(const QString &path, int64_t *frames)
{
    const double start = processCpuSeconds();
    DMC dmc;
    const auto output = std::make_shared<ManualOutput>();
    dmc.setOutput(output);
    dmc.Init(0, 44100, false, false);
    dmc.OpenFile(path);
    dmc.Play(false);
    int64_t total = 0;
    for (;;) {
        const QByteArray block = output->Pump(4096);
        if (block.isEmpty())
            break;
        total += block.size() / 4;
    }
    if (dmc.Position() != dmc.Length())
        std::printf("warning: stopped at %lld of %lld\n", static_cast<long long>(dmc.Position()),
                    static_cast<long long>(dmc.Length()));
    *frames = total;
    return processCpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString song = argc > 1 ? QString::fromLocal8Bit(argv[1])
                            : QString(TAV_BENCH_DATA "/bench-10min.mp3");
    if (!QFileInfo::exists(song) && (argc > 1 || !makeSong(song))) {
        std::fprintf(stderr, "no song to play: %s\n", qPrintable(song));
        return 1;
    }

    // 1. As fast as the output takes samples. Best of three runs each.
    double engine = 1e9, reference = 1e9;
    int64_t frames = 0;
    for (int run = 0; run < 3; ++run) {
        engine = std::min(engine, engineCpuSeconds(song, &frames));
        const double ref = childCpuSeconds({MPG123_PROGRAM, "-q", "-w", "/dev/null", song.toStdString()});
        if (ref < 0) {
            std::fprintf(stderr, "mpg123 failed\n");
            return 1;
        }
        reference = std::min(reference, ref);
    }
    std::printf("song: %s, %.1f s of audio\n", qPrintable(QFileInfo(song).fileName()),
                frames / 44100.0);
    std::printf("engine into the null output:  %.3f s CPU\n", engine);
    std::printf("mpg123 -q -w /dev/null:       %.3f s CPU\n", reference);
    std::printf("ratio engine / mpg123:        %.2f (goal at most 1.30)\n", engine / reference);

    // 2. Real time, on the output the environment selects.
    constexpr int Seconds = 4;
    DMC dmc;
    dmc.Init(0, 44100, false, false);
    dmc.OpenFile(song);
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    dmc.Play(false);
    int16_t wave[1001];
    // Ask for the display data as the main window's 10 ms timer does.
    while (wall.elapsed() < Seconds * 1000) {
        QThread::msleep(10);
        dmc.Position();
        dmc.ElapsedSeconds();
        dmc.GetWaveData(wave, 1000);
        dmc.LevelA();
        dmc.LevelB();
    }
    const double cpu = processCpuSeconds() - cpuStart;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("real time on output \"%s\" for %.1f s: %.3f s CPU, %.2f %% of one core "
                "(with 10 ms display polling)\n",
                qPrintable(dmc.OutputName()), elapsed, cpu, 100.0 * cpu / elapsed);
    dmc.Stop();
    dmc.Shutdown();
    return 0;
}

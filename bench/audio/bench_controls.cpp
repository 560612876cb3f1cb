// How quickly the audio engine answers the transport and the volume while it plays in real
// time through the paced null output (TAV_AUDIO_OUTPUT=null is set here), or with `alsa` through
// an ALSA device that plays in real time (ALSA's pulse plug-in into a null sink of a sound server
// started here), and how often its threads wake while nothing changes.
//
//   bench_controls [ROUNDS] [alsa]     (default 20 rounds, the null output)
//
// For each control: the time the call holds the caller, and the time until what is heard shows
// the change (the position stands still or moves from the new place, the levels of the last 500
// frames heard fall to 0 or rise), as medians and the worst of the rounds, in milliseconds.
// Then the context switches a second of each of the engine's threads over 3 s of playing,
// read from /proc. On the ALSA device also the gaps (underruns) in what the device played then.
#include "PulseNullServer.h"
#include "ThreadSwitches.h"
#include "platform/audio/DMC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Polls `done` every 0.2 ms for at most 3 s; the milliseconds it took, or -1.
double Until(const std::function<bool()>& done, Clock::time_point from)
{
    while (!done()) {
        if (Clock::now() - from > std::chrono::seconds(3))
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Ms(Clock::now() - from);
}

bool MakeSong(const QString& path)
{
    if (QFileInfo(path).size() > 0)
        return true;
    const std::string command = std::string("'" SOX_PROGRAM "' -q -n -r 44100 -c 2 -b 16 -t wav - synth 30 sine 440 "
                                            "gain -3 | '" LAME_PROGRAM "' --quiet -b 128 - '") +
                                path.toStdString() + "'";
    return std::system(command.c_str()) == 0 && QFileInfo(path).size() > 0;
}

struct Figures {
    std::vector<double> call, heard;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const bool alsa = argc > 2 && std::string(argv[2]) == "alsa";
    testsupport::PulseNullServer server;
    if (alsa) {
        if (!server.Start()) {
            std::fprintf(stderr, "no paced ALSA device: %s\n", qPrintable(server.WhyNot()));
            return 1;
        }
        qputenv("ALSA_CONFIG_PATH", server.AlsaConfig().toLocal8Bit());
        qunsetenv("TAV_AUDIO_OUTPUT");
    } else {
        qputenv("TAV_AUDIO_OUTPUT", "null");
    }
    const QString song = QDir::tempPath() + "/tav-bench-controls-30s.mp3";
    if (!MakeSong(song)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(song));
        return 1;
    }

    DMC dmc;
    dmc.Init(0, 44100, false, false);
    if (alsa && dmc.OutputName() != "default") {
        std::fprintf(stderr, "the ALSA device did not open (%s)\n", qPrintable(dmc.OutputName()));
        return 1;
    }
    dmc.OpenFile(song);
    dmc.Play(false);
    const auto loud = [&] { return dmc.LevelA() > 20; };
    const auto silent = [&] { return dmc.LevelA() == 0 && dmc.LevelB() == 0; };
    if (Until(loud, Clock::now()) < 0) {
        std::fprintf(stderr, "nothing is heard\n");
        return 1;
    }

    std::map<std::string, Figures> figures;
    const auto measure = [&](const char* name, const std::function<void()>& change,
                             const std::function<bool()>& heard) {
        const Clock::time_point start = Clock::now();
        change();
        figures[name].call.push_back(Ms(Clock::now() - start));
        figures[name].heard.push_back(Until(heard, start));
    };
    for (int round = 0; round < rounds; ++round) {
        // Some playing between the changes, so that the device is full again.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        measure("volume 0", [&] { dmc.setVolume(0); }, silent);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        measure("volume 100", [&] { dmc.setVolume(100); }, loud);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int64_t held = -1;
        measure("pause", [&] { dmc.Pause(); held = dmc.Position(); },
                [&] { return silent() && dmc.Position() == held; });
        measure("resume", [&] { dmc.Resume(); }, [&] { return loud() && dmc.Position() > held; });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int64_t target = (round % 2 ? 5 : 15) * 44100;
        measure("seek", [&] { dmc.setPosition(target); },
                [&] { return dmc.Position() > target && dmc.Position() < target + 44100 && loud(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        measure("stop", [&] { dmc.Stop(); }, [&] { return silent() && dmc.Position() == 0; });
        measure("play", [&] { dmc.Play(false); }, [&] { return loud() && dmc.Position() > 0; });
    }

    std::printf("engine controls on %s, %d rounds, milliseconds (median / worst)\n",
                alsa ? "a paced ALSA device (pulse plug-in, null sink)" : "the paced null output", rounds);
    std::printf("%-12s %16s %16s\n", "control", "call", "heard");
    for (const char* name : {"volume 0", "volume 100", "pause", "resume", "seek", "stop", "play"}) {
        const Figures& f = figures[name];
        std::printf("%-12s %7.2f / %6.2f %7.2f / %6.2f\n", name, Median(f.call),
                    *std::max_element(f.call.begin(), f.call.end()), Median(f.heard),
                    *std::max_element(f.heard.begin(), f.heard.end()));
    }

    // Wake-ups while the song plays on and nobody asks anything.
    constexpr int Seconds = 3;
    if (alsa)
        server.StartRecording();
    const auto before = ThreadSwitches(QStringLiteral("self"));
    std::this_thread::sleep_for(std::chrono::seconds(Seconds));
    const auto after = ThreadSwitches(QStringLiteral("self"));
    if (alsa) {
        const QByteArray played = server.Recorded();
        std::printf("\nthe device played %.2f s with %d gaps (underruns)\n",
                    played.size() / 4.0 / testsupport::PulseNullServer::Rate, testsupport::CountGaps(played));
    }
    std::printf("\ncontext switches a second while playing, by thread (this one sleeps):\n");
    for (const auto& [name, count] : after) {
        const auto was = before.find(name);
        std::printf("  %-28s %7.1f\n", name.c_str(), (count - (was == before.end() ? 0 : was->second)) / double(Seconds));
    }
    return 0;
}

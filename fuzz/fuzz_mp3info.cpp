// Stream information of any file: the numbers stay within what the standard allows, and a second
// analysis of the same file gives the same answer.

#include "FuzzSupport.h"

#include "media/Mp3Info.h"

#include <QFile>
#include <QString>

#include <algorithm>

namespace {

// The defaulted comparison covers all eight members, so a difference in any one number or text
// makes two answers unequal.
struct Answer {
    int32_t bitrate, frequency, frames, seconds;
    QString version, layer, mode, header;
    bool operator==(const Answer&) const = default;
};

// Each call works on a fresh Mp3Info, so the second analysis can take nothing from the first
// object. The getters are read after GetMPEGInfo has run.
Answer Analyse(const QString& path)
{
    Mp3Info info;
    info.setFilename(path);
    info.GetMPEGInfo();
    return {info.BitRate(), info.Frequency(), info.Frames(), info.Seconds(), info.Version(), info.Layer(), info.Mode(),
            info.Header()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QFile::decodeName(fuzz::WriteScratch("stream.mp3", data, size).c_str());
    const Answer answer = Analyse(path);
    static const int32_t rates[] = {0, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    // 0 is in the table, so a file that yields no frequency passes.
    if (std::find(std::begin(rates), std::end(rates), answer.frequency) == std::end(rates))
        fuzz::Finding("sampling frequency " + std::to_string(answer.frequency));
    // Both ends are allowed: 0 and 448 pass, 449 is reported.
    if (answer.bitrate < 0 || answer.bitrate > 448)
        fuzz::Finding("bit rate " + std::to_string(answer.bitrate));
    if (answer.frames < 0 || answer.seconds < 0)
        fuzz::Finding("negative frames or seconds");
    // A header text of "0" must come with zero bit rate, frequency and seconds; the frame count is
    // not tested here.
    if (answer.header == "0" && (answer.bitrate != 0 || answer.frequency != 0 || answer.seconds != 0))
        fuzz::Finding("numbers without a header");
    if (!(Analyse(path) == answer))
        fuzz::Finding("a second analysis differs");
    return 0;
}

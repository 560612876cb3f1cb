// The number, colour and truth-value conversions of stored texts on any text: each ends without
// undefined behaviour, and the text of a single-precision number settles after one read and write.

#include "FuzzSupport.h"

#include "shared/modMisc.h"
#include "platform/text/VbConvert.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstring>

namespace {

// The text of a value has seven significant digits, which a float does not always read back as
// the same text (FLT_DIG is 6: near 1E+28 two floats share the text "1E+28"); but once read and
// written again, a setting's text stays as it is.
void CheckSingleText(float value, const char* where)
{
    if (!std::isfinite(value))
        return;
    const auto settle = [where](const QString& text, const auto& read, const auto& write) {
        float once = 0, twice = 0;
        if (!read(text, once))
            fuzz::Finding(std::string(where) + ": " + text.toStdString() + " does not read");
        const QString again = write(once);
        if (!read(again, twice) || write(twice) != again)
            fuzz::Finding(std::string(where) + ": " + text.toStdString() + " -> " + again.toStdString() + " -> " +
                          write(twice).toStdString());
    };
    settle(
        vb::SingleText(value), [](const QString& t, float& f) { return vb::CSng(t, f); },
        [](float f) { return vb::SingleText(f); });
    const QLocale german(QLocale::German, QLocale::Germany);
    settle(
        vb::SingleText(value, german), [&german](const QString& t, float& f) { return vb::CSng(t, german, f); },
        [&german](float f) { return vb::SingleText(f, german); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    vb::Val(text);
    vb::Trim(text);
    bool truth = false;
    vb::CBool(text, truth);
    int32_t whole = 0;
    if (vb::CLng(text, whole)) {
        int32_t back = 0;
        if (!vb::CLng(QString::number(whole), back) || back != whole)
            fuzz::Finding("CLng of " + std::to_string(whole) + " written out");
    }
    float single = 0;
    if (vb::CSng(text, single))
        CheckSingleText(single, "text");
    vb::CSng(text, QLocale(QLocale::German, QLocale::Germany), single);
    uint32_t colour = 0;
    if (modMisc::ColorValue(text, colour))
        modMisc::ToQColor(colour);
    modMisc::ColorValue(modMisc::HexToColor(text), colour);

    // The raw bytes as numbers.
    if (size >= 4) {
        float raw;
        std::memcpy(&raw, data, 4);
        CheckSingleText(raw, "bytes");
        int32_t seconds;
        std::memcpy(&seconds, data, 4);
        modMisc::FormatTime(seconds, true);
    }
    if (size >= 8) {
        double raw;
        std::memcpy(&raw, data, 8);
        vb::RoundHalfEven(raw);
    }
    return 0;
}

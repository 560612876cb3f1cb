// The number, colour and truth-value conversions of stored texts on any text: each ends without
// undefined behaviour, and a single-precision number read from a text reads the same from the
// text written for it.

#include "FuzzSupport.h"

#include "shared/modMisc.h"
#include "platform/text/VbConvert.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstring>

namespace {

// The text of a value (seven significant digits) reads back as a value with the same text, so
// that a setting saved and read again is saved as it was.
void CheckSingleText(float value, const char* where)
{
    if (!std::isfinite(value))
        return;
    const QString text = vb::SingleText(value);
    float back = 0;
    if (!vb::CSng(text, back) || vb::SingleText(back) != text)
        fuzz::Finding(std::string(where) + ": " + text.toStdString() + " reads back as " +
                      vb::SingleText(back).toStdString());
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString germanText = vb::SingleText(value, german);
    if (!vb::CSng(germanText, german, back) || vb::SingleText(back, german) != germanText)
        fuzz::Finding(std::string(where) + " (German): " + germanText.toStdString() + " reads back as " +
                      vb::SingleText(back, german).toStdString());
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

#include "platform/text/VbConvert.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace vb {
namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A Qt program runs with the user's C library locale (QCoreApplication sets it from the
// environment), whose decimal separator may be a comma: numbers of the stored files are always
// read with the point.
double CLocaleStrtod(const char* text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

int DigitValue(QChar c, int radix)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c.unicode() - u'A' + 10;
    return v < radix ? v : -1;
}

// The number at text[pos...]: "&H"/"&O" digits or a decimal number. Sets pos past what was read;
// false when no number starts there. Radix numbers of up to 32 bits are two's complement; a
// longer one sets overflow.
bool ReadNumber(const QString& text, qsizetype& pos, double& value, bool& overflow)
{
    overflow = false;
    const qsizetype n = text.size();
    qsizetype i = pos;
    if (i < n && text[i] == u'&') {
        int radix = 0;
        if (i + 1 < n && (text[i + 1] == u'H' || text[i + 1] == u'h'))
            radix = 16;
        else if (i + 1 < n && (text[i + 1] == u'O' || text[i + 1] == u'o'))
            radix = 8;
        if (radix == 0)
            return false;
        i += 2;
        uint64_t acc = 0;
        for (; i < n; ++i) {
            const int d = DigitValue(text[i], radix);
            if (d < 0)
                break;
            if (acc > 0xFFFFFFFFull)
                overflow = true;
            else
                acc = acc * radix + d;
        }
        if (acc > 0xFFFFFFFFull)
            overflow = true;
        pos = i;
        value = overflow ? 0.0 : double(int32_t(uint32_t(acc)));
        return true; // "&H" alone reads as 0
    }

    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ascii += char(text[i++].unicode());
    bool digits = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ascii += char(text[i++].unicode());
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ascii += char(text[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exp += char(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') {
            exp += char(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits) {
            ascii += exp;
            i = j;
        }
    }
    pos = i;
    value = CLocaleStrtod(ascii.c_str());
    if (!std::isfinite(value)) {
        overflow = true;
        value = 0.0;
    }
    return true;
}

// The whole text (blanks around it allowed) as a number.
bool ParseWhole(const QString& text, double& value)
{
    qsizetype start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    const QString core = text.mid(start, end - start);
    qsizetype pos = 0;
    bool overflow = false;
    if (!ReadNumber(core, pos, value, overflow) || overflow || pos != core.size())
        return false;
    // "&H" with no digit is no number.
    if (core.size() == 2 && core[0] == u'&')
        return false;
    return true;
}

} // namespace

double Val(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text)
        if (!IsBlank(c))
            compact += c;
    qsizetype pos = 0;
    double value = 0.0;
    bool overflow = false;
    if (!ReadNumber(compact, pos, value, overflow) || overflow)
        return 0.0;
    return value;
}

int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // default rounding mode: to nearest, halves to even
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

bool CLng(const QString& text, int32_t& out)
{
    double value = 0.0;
    if (!ParseWhole(text, value))
        return false;
    const double r = std::nearbyint(value);
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return false;
    out = int32_t(r);
    return true;
}

bool CBool(const QString& text, bool& out)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) {
        out = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) {
        out = false;
        return true;
    }
    double value = 0.0;
    if (!ParseWhole(text, value))
        return false;
    out = value != 0.0;
    return true;
}

bool CSng(const QString& text, float& out)
{
    double value = 0.0;
    if (!ParseWhole(text, value))
        return false;
    const float f = float(value);
    if (!std::isfinite(f))
        return false;
    out = f;
    return true;
}

bool CSng(const QString& text, const QLocale& locale, float& out)
{
    QLocale strict = locale;
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const float f = strict.toFloat(text, &ok); // false also beyond the single-precision range
    if (!ok || !std::isfinite(f))
        return false;
    out = f;
    return true;
}

QString SingleText(float value)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : (value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf"));
    char buf[32];
    // Seven significant digits, trailing zeros dropped; scientific from 1E7 up and below 1E-4,
    // with a two-digit exponent ("E+07"): printf's "%.7G", but always with the point.
    const std::to_chars_result end = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::general, 7);
    return QString::fromLatin1(buf, end.ptr - buf).toUpper();
}

QString SingleText(float value, const QLocale& locale)
{
    QString text = SingleText(value);
    if (std::isfinite(value))
        text.replace(u'.', locale.decimalPoint());
    return text;
}

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace vb

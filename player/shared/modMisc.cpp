/*
 * Supplies the small conversions and system calls the player's windows share. A skin colour passes
 * through three of them in order: HexToColor reorders the RRGGBB text, ColorValue parses the
 * result into a number, and ToQColor unpacks that number. For example, "FF8000" becomes
 * "&H000080FF", then 0x000080FF, then red 255, green 128, blue 0. The two time formatters handle a
 * negative count by calling themselves with its magnitude.
 */
#include "shared/modMisc.h"

#include "platform/fs/FileSearch.h"
#include "platform/ini/ProfileString.h"
#include "platform/ui/Screen.h"

#include <QWidget>

namespace modMisc {
namespace {

// Two digits, a "0" in front below 10.
QString TwoDigits(int32_t value)
{
    return value < 10 ? u'0' + QString::number(value) : QString::number(value);
}

bool IsPlainFile(uint32_t attributes)
{
    return (attributes & (winfs::AttrDirectory | winfs::AttrHidden | winfs::AttrSystem)) == 0;
}

} // namespace

void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file)
{
    WritePrivateProfileString(section, key, value, file); // a failed write goes unnoticed
}

QString ReadINI(const QString& section, const QString& key, const QString& file)
{
    // The size 255 counts the closing NUL, which leaves 254 characters for the value.
    return GetPrivateProfileString(section, key, QStringLiteral("1"), file, 255);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    // The common case, a plain path spelled as on disk, needs no folder listing.
    if (!path.contains(u'*') && !path.contains(u'?') && !path.endsWith(u'/')) {
        const uint32_t attributes = winfs::GetFileAttributes(path);
        if (attributes != winfs::InvalidAttributes && IsPlainFile(attributes))
            return true;
    }
    // A folder with its closing "/" stands for every file in it.
    const QString pattern = path.endsWith(u'/') ? path + u'*' : path;
    // A plain path that failed the quick test above also comes here, so the search has the last
    // word on it.
    for (const winfs::FindEntry& e : winfs::FindAll(pattern))
        if (IsPlainFile(e.Attributes))
            return true;
    return false;
}

QString HexToColor(const QString& text)
{
    return QStringLiteral("&H00") + text.right(2) + text.mid(2, 2) + text.left(2);
}

bool ColorValue(const QString& text, uint32_t& out)
{
    const QString t = text.trimmed();
    // Three to ten characters means "&H" plus one to eight digits, so the 32-bit value below
    // cannot overflow.
    if (t.size() < 3 || t.size() > 10 || t[0] != u'&' || (t[1] != u'H' && t[1] != u'h'))
        return false;
    uint32_t value = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        uint32_t d = 0;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        value = value * 16 + d;
    }
    // Written only once every digit has passed, so a failed call leaves the caller's value as it
    // was.
    out = value;
    return true;
}

QColor ToQColor(uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString FormatTime(int32_t seconds, bool question)
{
    if (seconds == 0 && question)
        return QStringLiteral("??:??");
    // INT32_MIN has no positive counterpart, so the nearest magnitude, INT32_MAX, stands in for
    // it. -75 gives "-01:15".
    if (seconds < 0)
        return u'-' + FormatTime(seconds == INT32_MIN ? INT32_MAX : -seconds, false);
    const int32_t m = seconds / 60;
    const int32_t h = m / 60;
    // For 3725 seconds m is 62 and h is 1, so this makes "02:05" and the result is "1:02:05".
    const QString text = TwoDigits(m - 60 * h) + u':' + TwoDigits(seconds - 60 * m);
    return h > 0 ? QString::number(h) + u':' + text : text;
}

QString StripTrailingNulls(QString& text)
{
    // Stops at the first other character from the end, so NULs inside the text stay.
    while (!text.isEmpty() && text.back() == QChar(0))
        text.chop(1);
    return text;
}

QString StripGenreNumber(const QString& text)
{
    const qsizetype close = text.indexOf(u')');
    // "(17)Rock" gives "Rock", and "(17)" alone gives "".
    return close < 0 ? text : text.mid(close + 1);
}

void SetTopMost(QWidget* window, bool onTop)
{
    if (!window)
        return;
    ui::SetWindowTopMost(window, onTop);
    ui::ShowWithoutActivating(window);
}

QString FormatHoursMinutes(int32_t minutes)
{
    if (minutes < 0)
        return u'-' + FormatHoursMinutes(minutes == INT32_MIN ? INT32_MAX : -minutes);
    const int32_t h = minutes / 60;
    // Hours are not padded: 135 gives "2:15" and 59 gives "0:59".
    return QString::number(h) + u':' + TwoDigits(minutes - 60 * h);
}

} // namespace modMisc

/*
 * Converts between QString and Windows-1252 through one table for 0x80 to 0x9F, and tells UTF-8
 * from Windows-1252 by a strict decode. Nothing is kept between calls. Converting a text to
 * Windows-1252 and back returns it unchanged only if the code page holds every character, which
 * the INI writer uses as its test.
 */
#include "platform/text/CodePage.h"

#include <QStringDecoder>

namespace codepage {
namespace {

// Characters of the bytes 0x80 to 0x9F; the five undefined bytes map to their own C1 controls.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // U+0153 is found at index 28, giving byte 0x9C. U+0085 is not in the table and yields -1,
    // since byte 0x85 means U+2026.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // one character, one '?'
            out += '?';
            continue;
        }
        const int b = ByteOf(c);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QString FromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed, and a negative value would miss the table range.
        const uint8_t b = uint8_t(bytes[i]);
        d[i] = QChar((b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error, such as a final lone 0xC3.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() works lazily: the conversion to QString runs it, so hasError() means something only
    // afterwards.
    const QString ignored = decoder.decode(bytes);
    Q_UNUSED(ignored);
    return !decoder.hasError();
}

QString FromUtf8KeepingBom(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    // Every U+FEFF kept, also a second one right after the first.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The choice covers the whole text: a single bad byte makes every byte read as Windows-1252.
    if (decoder.hasError())
        return FromWindows1252(bytes);
    return text;
}

} // namespace codepage

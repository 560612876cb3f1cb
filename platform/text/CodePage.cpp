/*
 * Converts between QString and Windows-1252 or UTF-8 bytes. The Windows-1252 functions go
 * character by character through the tables of Windows1252.h, while the UTF-8 ones rely on Qt's
 * decoder and its error flag. DecodeText joins both, choosing one encoding for the whole input.
 */
#include "platform/text/CodePage.h"

#include "platform/text/Windows1252.h"

#include <QStringDecoder>

namespace codepage {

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
        uint8_t b;
        // b is read only when ByteOf1252 returns true, so it needs no initial value.
        out += ByteOf1252(c, b) ? char(b) : '?';
    }
    return out;
}

QString FromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        d[i] = QChar(CharOf1252(b));
    }
    return out;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too: a lone C3 is not valid.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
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
    // One malformed byte anywhere makes the whole text Windows-1252, including sequences that were
    // good UTF-8.
    if (decoder.hasError())
        return FromWindows1252(bytes);
    return text;
}

} // namespace codepage

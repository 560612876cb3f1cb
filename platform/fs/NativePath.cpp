#include "platform/fs/NativePath.h"

#include "platform/com/BStr.h"
#include "platform/text/CodePage.h"

#include <QStringDecoder>

#include <string>
#include <string_view>

namespace winfs {

namespace {

constexpr char16_t RawByteFirst = 0xDC80, RawByteLast = 0xDCFF;

std::u16string_view Utf16Of(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

} // namespace

bool HasRawBytes(const QString& path)
{
    // Without an early exit the loop is a few vector compares per cache line, so that a long
    // list's rows pay next to nothing for it.
    const char16_t* p = reinterpret_cast<const char16_t*>(path.utf16());
    bool found = false;
    for (qsizetype i = 0; i < path.size(); ++i)
        found |= char16_t(p[i] - RawByteFirst) <= RawByteLast - RawByteFirst;
    return found;
}

QByteArray NativePath(const QString& path)
{
    if (!HasRawBytes(path))
        return path.toUtf8();
    const std::string bytes = com::Utf16ToFileName(Utf16Of(path));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString PathFromNative(QByteArrayView bytes)
{
    // A name may begin with U+FEFF: it is part of the name, not a byte-order mark.
    QStringDecoder strict(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = strict.decode(bytes);
    if (!strict.hasError())
        return text;
    const std::u16string name = com::FileNameToUtf16(std::string_view(bytes.data(), size_t(bytes.size())));
    return QString(reinterpret_cast<const QChar*>(name.data()), qsizetype(name.size()));
}

QString DisplayPath(const QString& path)
{
    if (!HasRawBytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        if (c >= RawByteFirst && c <= RawByteLast) {
            const QString character = codepage::FromWindows1252(QByteArray(1, char(c - 0xDC00)));
            shown[i] = character.isEmpty() ? QChar(QChar::ReplacementCharacter) : character[0];
        }
    }
    return shown;
}

} // namespace winfs

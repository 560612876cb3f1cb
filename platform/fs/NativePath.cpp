/*
 * Turns the program's path texts into file-system bytes and back, and makes a readable form for
 * display. HasRawBytes scans a path once and picks the branch: without such characters NativePath
 * uses Qt's encoder and DisplayPath returns the path unchanged. PathFromNative likewise tries Qt's
 * strict decoder first and uses the file-name rule only after an error.
 */
#include "platform/fs/NativePath.h"

#include "platform/text/CodePage.h"
#include "platform/text/Utf8.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace winfs {

namespace {

using unicode::RawByteFirst;
using unicode::RawByteLast;

std::u16string_view Utf16Of(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

} // namespace

bool HasRawBytes(const QString& path)
{
    // Four characters at a time: most paths are all below U+0080 and pass a word at once.
    const char16_t* p = reinterpret_cast<const char16_t*>(path.utf16());
    const qsizetype n = path.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        // The mask is zero only when all four characters are below 0x80. A word with U+00E9 goes
        // on to the exact check, finds nothing there, and the scan continues.
        if ((word & 0xFF80FF80FF80FF80ull) == 0)
            continue;
        for (qsizetype k = i; k < i + 4; ++k)
            if (p[k] >= RawByteFirst && p[k] <= RawByteLast)
                return true;
    }
    for (; i < n; ++i)
        if (p[i] >= RawByteFirst && p[i] <= RawByteLast)
            return true;
    return false;
}

QByteArray NativePath(const QString& path)
{
    if (!HasRawBytes(path))
        return path.toUtf8();
    const std::string bytes = unicode::Utf16ToFileName(Utf16Of(path));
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
    // The whole name is decoded again, so its well-formed parts stay characters: bytes 63 61 66 E9
    // give "caf" and U+DCE9.
    const std::u16string name = unicode::FileNameToUtf16(std::string_view(bytes.data(), size_t(bytes.size())));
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
            // U+DCE9 less 0xDC00 is byte 0xE9, shown as "é".
            const QString character = codepage::FromWindows1252(QByteArray(1, char(c - 0xDC00)));
            shown[i] = character.isEmpty() ? QChar(QChar::ReplacementCharacter) : character[0];
        }
    }
    return shown;
}

} // namespace winfs

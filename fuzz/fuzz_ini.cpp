// The profile-string functions on any file and any names: reads and writes end, and writing the
// same value twice gives the same file as writing it once.
//
// Input: section, key and value separated by the byte 0x01, then the file's content after a
// third 0x01.

#include "FuzzSupport.h"

#include "platform/ini/ProfileString.h"

#include <QFile>
#include <QString>

#include <string_view>

namespace {

std::string_view Part(std::string_view& rest)
{
    const size_t end = rest.find('\x01');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

QString Text(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const QString section = Text(Part(rest));
    const QString key = Text(Part(rest));
    const QString value = Text(Part(rest));
    const std::string name = fuzz::WriteScratch("settings.ini", reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    const QString path = QFile::decodeName(name.c_str());

    GetPrivateProfileString(section, key, "default", path);
    GetPrivateProfileString(section, key, "default", path, 8);
    if (!WritePrivateProfileString(section, key, value, path))
        return 0;
    const std::string once = fuzz::ReadFile(name);
    const QString read = GetPrivateProfileString(section, key, "default", path);
    if (!WritePrivateProfileString(section, key, value, path))
        fuzz::Finding("a second write of the same key failed");
    if (fuzz::ReadFile(name) != once)
        fuzz::Finding("a second write of the same value changed the file");
    if (GetPrivateProfileString(section, key, "default", path) != read)
        fuzz::Finding("the value read changed");
    return 0;
}

// ID3v1 tags of any file: a tag that reads writes back over itself without changing a byte, the
// tag tests agree, and a removal leaves exactly the bytes before the tag.

#include "FuzzSupport.h"

#include "media/modID3v1.h"

#include <QFile>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string name = fuzz::WriteScratch("tagged.mp3", data, size);
    const QString path = QFile::decodeName(name.c_str());

    const std::optional<ID3v1Record> read = modID3v1::ReadID3v1(path);
    if (modID3v1::HasID3v1(path) != read.has_value())
        fuzz::Finding("HasID3v1 and ReadID3v1 disagree");
    if (!read)
        return 0;
    const ID3v1Record record = *read;
    if (!modID3v1::WriteID3v1(path, record))
        fuzz::Finding("the write of a read tag failed");
    if (fuzz::ReadFile(name) != input)
        fuzz::Finding("writing the tag that was read changed the file");
    if (modID3v1::ReadID3v1(path) != record)
        fuzz::Finding("the tag reads back differently");
    if (!modID3v1::RemoveID3v1(path))
        fuzz::Finding("the removal failed");
    if (fuzz::ReadFile(name) != input.substr(0, input.size() - 128))
        fuzz::Finding("the removal kept other bytes than those before the tag");
    return 0;
}

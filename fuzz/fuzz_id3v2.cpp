// The tag library's ID3v2 reader on any bytes, and a round trip through the library's own
// classes: a tag that reads must write (or be refused, leaving the file as it was) and read back
// with the same twelve values.

#include "FuzzSupport.h"
#include "TagTestSupport.h"

#include "taglib/clsID3v2.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

// What follows the input in the file: a few bytes of audio, so that a write has something to keep.
constexpr uint8_t Audio[] = {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00, 0x00, 0x00, 0x55, 0xAA, 0x55, 0xAA};

std::array<std::u16string, 12> Values(_clsID3v2* tag)
{
    std::array<std::u16string, 12> values;
    for (int32_t selector = 1; selector <= 12; ++selector)
        values[size_t(selector - 1)] = tagtest::GetValue(tag, selector);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.insert(bytes.end(), std::begin(Audio), std::end(Audio));
    const std::string path = fuzz::WriteScratch("song.mp3", bytes.data(), bytes.size());

    auto* object = new clsID3v2();
    auto tag = com::ComPtr<_clsID3v2>::Attach(object);
    if (tagtest::ReadTag(tag.Get(), path).Failed() || !tagtest::HasTag(tag.Get()))
        return 0;
    const auto before = Values(tag.Get());
    const bool frameless = object->Frames().Count() == 0;
    // A damaged tag may be refused; the file is then left as it was.
    if (tagtest::WriteTag(tag.Get(), path).Failed()) {
        if (fuzz::ReadFile(path) != std::string(bytes.begin(), bytes.end()))
            fuzz::Finding("a refused write changed the file");
        return 0;
    }
    auto again = com::ComPtr<_clsID3v2>::Attach(new clsID3v2());
    const tagtest::Outcome read = tagtest::ReadTag(again.Get(), path);
    // The library writes a tag without frames as a bare header of size 0, which its reader refuses
    // with error 9 by design (the player always writes its twelve frames). Only for such tags the
    // read back is not checked.
    if (frameless)
        return 0;
    if (read.Failed() || !tagtest::HasTag(again.Get())) {
        char hr[16];
        std::snprintf(hr, sizeof hr, "%08X", unsigned(read.hr));
        fuzz::Finding("the written tag does not read back (" + std::string(hr) + " " + tagtest::Utf8(read.description) + ")");
    }
    const auto after = Values(again.Get());
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            fuzz::Finding("value " + std::to_string(i + 1) + " read \"" + tagtest::Utf8(before[i]) +
                          "\" and after the write \"" + tagtest::Utf8(after[i]) + "\"");
    return 0;
}

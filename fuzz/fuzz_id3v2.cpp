// The tag library's ID3v2 reader, and a round trip through its own classes: a tag that reads
// must write (or be refused) and read back with the same twelve values.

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
    // Known fault of the tag library, left to its owners: a tag without frames is written with
    // size 0, which its own reader refuses (error 9). Such tags are not written back here.
    if (object->Frames().Count() == 0)
        return 0;
    const auto before = Values(tag.Get());
    // A damaged tag may be refused; the file is then left as it was.
    if (tagtest::WriteTag(tag.Get(), path).Failed()) {
        if (fuzz::ReadFile(path) != std::string(bytes.begin(), bytes.end()))
            fuzz::Finding("a refused write changed the file");
        return 0;
    }
    auto again = com::ComPtr<_clsID3v2>::Attach(new clsID3v2());
    const tagtest::Outcome read = tagtest::ReadTag(again.Get(), path);
    if (read.Failed() || !tagtest::HasTag(again.Get())) {
        char hr[16];
        std::snprintf(hr, sizeof hr, "%08X", unsigned(read.hr));
        fuzz::Finding("the written tag does not read back (" + std::string(hr) + " " + tagtest::Utf8(read.description) + ")");
    }
    const auto after = Values(again.Get());
    for (size_t i = 0; i < before.size(); ++i) {
        // Known fault of the tag library, left to its owners: a WXXX frame with no NUL after its
        // description grows its URL on every write (doubled, with a byte-order mark in front
        // when its encoding is 1). Only a URL that grew around the one read is let through.
        if (i + 1 == eURL && after[i].size() > before[i].size() && after[i].find(before[i]) != std::u16string::npos)
            continue;
        if (before[i] != after[i])
            fuzz::Finding("value " + std::to_string(i + 1) + " read \"" + tagtest::Utf8(before[i]) +
                          "\" and after the write \"" + tagtest::Utf8(after[i]) + "\"");
    }
    return 0;
}

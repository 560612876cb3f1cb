#pragma once
// Helpers for the tag library's tests: byte builders for ID3v2 tags and frames, a scratch
// folder, file contents, and calls into a tag object with the error they raised.

#include "platform/com/BStr.h"
#include "platform/com/Com.h"
#include "taglib/Tagloom.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tagtest {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& text);
Bytes Concat(std::initializer_list<Bytes> parts);

// A frame with its size as the standard's plain 32-bit number, or in the 7-bit coding.
Bytes Frame(const std::string& id, const Bytes& body, bool sevenBitSize = false, uint8_t flag0 = 0, uint8_t flag1 = 0);
// "ID3", version, revision 0, flags, the 7-bit size (frames + padding unless given), frames, padding.
Bytes Tag(const Bytes& frames, uint8_t version = 3, std::size_t padding = 0, uint8_t flags = 0,
          std::optional<uint32_t> sizeField = std::nullopt);
// Bytes standing for audio: MPEG-like frame headers and a counting pattern.
Bytes Audio(std::size_t size);

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
bool Exists(const std::string& path);
unsigned Mode(const std::string& path);
std::vector<std::string> FolderEntries(const std::string& folder);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The outcome of one member call: its result and the error information it left.
struct Outcome {
    HRESULT hr = S_OK;
    std::u16string source;
    std::u16string description;
    bool Failed() const { return FAILED(hr); }
};
Outcome Take(HRESULT hr); // collects the thread's error information

Outcome ReadTag(_clsID3v2* tag, const std::string& path);
Outcome WriteTag(_clsID3v2* tag, const std::string& path, std::optional<bool> ignoreReadOnly = std::nullopt);
Outcome RemoveTag(_clsID3v2* tag, const std::string& path, std::optional<bool> ignoreReadOnly = std::nullopt);
bool HasTag(_clsID3v2* tag);
std::u16string GetValue(_clsID3v2* tag, int32_t selector, Outcome* outcome = nullptr);
Outcome SetValue(_clsID3v2* tag, int32_t selector, const std::u16string& value);

// UTF-16 of UTF-8 text, for readable expectations.
std::u16string U(const std::string& utf8);
std::string Utf8(const std::u16string& text);

} // namespace tagtest

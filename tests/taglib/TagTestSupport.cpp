/*
 * Builds ID3v2 bytes in memory, keeps scratch files on disk and wraps the tag object's calls for
 * the tests. A fixture is usually put together from Frame, Tag and Audio through Concat and stored
 * with WriteFile. The call wrappers clear the thread's error object, make the call and let Take
 * gather the result with its error texts. File helpers throw where a test could not go on, while
 * the tag calls hand failures back in an Outcome.
 */
#include "TagTestSupport.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace tagtest {

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Frame(const std::string& id, const Bytes& body, bool sevenBitSize, uint8_t flag0, uint8_t flag1)
{
    Bytes out = FromText(id);
    const uint32_t n = static_cast<uint32_t>(body.size());
    // A body of 300 bytes is 00 00 02 2C in the 7-bit coding and 00 00 01 2C as a plain number.
    if (sevenBitSize)
        out.insert(out.end(), {uint8_t((n >> 21) & 0x7F), uint8_t((n >> 14) & 0x7F), uint8_t((n >> 7) & 0x7F),
                               uint8_t(n & 0x7F)});
    else
        out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    out.push_back(flag0);
    out.push_back(flag1);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes Tag(const Bytes& frames, uint8_t version, std::size_t padding, uint8_t flags, std::optional<uint32_t> sizeField)
{
    // A given sizeField goes into the header unchanged, so a test can state a size that differs
    // from the bytes that follow.
    const uint32_t n = sizeField ? *sizeField : static_cast<uint32_t>(frames.size() + padding);
    Bytes out = FromText("ID3");
    out.insert(out.end(), {version, 0, flags, uint8_t((n >> 21) & 0x7F), uint8_t((n >> 14) & 0x7F),
                           uint8_t((n >> 7) & 0x7F), uint8_t(n & 0x7F)});
    out.insert(out.end(), frames.begin(), frames.end());
    out.insert(out.end(), padding, 0);
    return out;
}

Bytes Audio(std::size_t size)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(i * 7 + 3);
    // Headers overwrite the pattern at 0, 417, 834 and so on. The bound keeps the last one whole:
    // 420 bytes hold one header, 421 hold two.
    for (std::size_t i = 0; i + 4 <= size; i += 417) {
        out[i] = 0xFF;
        out[i + 1] = 0xFB;
        out[i + 2] = 0x90;
        out[i + 3] = 0x64;
    }
    return out;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps, since writing to a stream that did not open also sets its error
    // state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link still exists here; Mode follows
    // them.
    return lstat(path.c_str(), &st) == 0;
}

unsigned Mode(const std::string& path)
{
    struct stat st;
    // A file that cannot be examined also gives 0.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    // readdir promises no order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/tagloom-test-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // Entries cannot be deleted from a folder without write permission, so permissions come back
    // first.
    std::string command = "chmod -R u+w '" + m_path + "' && rm -rf '" + m_path + "'";
    if (std::system(command.c_str()) != 0) {
    }
}

Outcome Take(HRESULT hr)
{
    Outcome o;
    o.hr = hr;
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the error object and clears it from the thread; the reference is
    // ours to release.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        com::BStr source, description;
        info->GetSource(source.Put());
        info->GetDescription(description.Put());
        o.source = source.ToU16();
        o.description = description.ToU16();
        info->Release();
    }
    return o;
}

namespace {
com::BStr PathText(const std::string& path) { return com::BStr::FromUtf8(path); }
} // namespace

Outcome ReadTag(_clsID3v2* tag, const std::string& path)
{
    // Without this, an error left by an earlier call would be credited to this one.
    SetErrorInfo(0, nullptr);
    return Take(tag->ReadTag(PathText(path).Get()));
}

Outcome WriteTag(_clsID3v2* tag, const std::string& path, std::optional<bool> ignoreReadOnly)
{
    SetErrorInfo(0, nullptr);
    // Three cases: no value passes a null pointer, as a caller that omits the argument; true or
    // false passes the address of a flag.
    VARIANT_BOOL flag = ignoreReadOnly.value_or(true) ? VARIANT_TRUE : VARIANT_FALSE;
    return Take(tag->WriteTag(PathText(path).Get(), ignoreReadOnly ? &flag : nullptr));
}

Outcome RemoveTag(_clsID3v2* tag, const std::string& path, std::optional<bool> ignoreReadOnly)
{
    SetErrorInfo(0, nullptr);
    VARIANT_BOOL flag = ignoreReadOnly.value_or(true) ? VARIANT_TRUE : VARIANT_FALSE;
    return Take(tag->RemoveTag(PathText(path).Get(), ignoreReadOnly ? &flag : nullptr));
}

bool HasTag(_clsID3v2* tag)
{
    // The start value is neither VARIANT_TRUE nor VARIANT_FALSE, so a getter that succeeds without
    // writing its result is caught.
    VARIANT_BOOL has = 0x1234;
    if (FAILED(tag->get_HasTag(&has)) || (has != VARIANT_TRUE && has != VARIANT_FALSE))
        throw std::runtime_error("HasTag");
    return has == VARIANT_TRUE;
}

std::u16string GetValue(_clsID3v2* tag, int32_t selector, Outcome* outcome)
{
    SetErrorInfo(0, nullptr);
    auto id = static_cast<eID3FrameIDs>(selector);
    com::BStr value;
    Outcome o = Take(tag->GetFrameValue(&id, value.Put()));
    // Without an outcome pointer, the caller is not told of a failure.
    if (outcome)
        *outcome = o;
    return value.ToU16();
}

Outcome SetValue(_clsID3v2* tag, int32_t selector, const std::u16string& value)
{
    SetErrorInfo(0, nullptr);
    auto id = static_cast<eID3FrameIDs>(selector);
    com::BStr text(value);
    return Take(tag->SetFrameValue(&id, text.Get()));
}

std::u16string U(const std::string& utf8) { return com::Utf8ToUtf16(utf8); }
std::string Utf8(const std::u16string& text) { return com::Utf16ToUtf8(text); }

} // namespace tagtest

// Reads the tags of generated MP3 files the way the player does (a new clsID3v2 created through
// COM for each file, ReadTag, HasTag and the twelve GetFrameValue calls) and reads the same files
// with TagLib. Prints files per second for each.
//
//   bench_tagloom [COUNT]      (default 10000)

#include "platform/com/BStr.h"
#include "platform/com/Com.h"
#include "taglib/Tagloom.h"

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The size field is four plain big-endian bytes of the body alone, without the ten-byte frame
// header, as ID3v2.3 wants it; a 300-byte body gives 0, 0, 1, 44. The two zeros after it are the
// frame's flags.
void AppendFrame(std::vector<uint8_t>& out, const char* id, const std::string& body)
{
    out.insert(out.end(), id, id + 4);
    const uint32_t n = static_cast<uint32_t>(body.size());
    out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 0, 0});
    out.insert(out.end(), body.begin(), body.end());
}

// The leading zero byte is the encoding mark of an ID3v2 text frame (ISO-8859-1), so the texts
// passed here must stay within that set.
std::string Text(const std::string& s) { return std::string(1, '\0') + s; }

// An ID3v2.3 tag with a few text frames and a comment, padding, then silent MPEG frames.
std::vector<uint8_t> MakeFile(int i)
{
    std::vector<uint8_t> frames;
    AppendFrame(frames, "TIT2", Text("Title number " + std::to_string(i)));
    AppendFrame(frames, "TPE1", Text("Artist " + std::to_string(i % 97)));
    AppendFrame(frames, "TALB", Text("Album " + std::to_string(i % 13)));
    AppendFrame(frames, "TRCK", Text(std::to_string(i % 20 + 1)));
    AppendFrame(frames, "TYER", Text("2001"));
    AppendFrame(frames, "TCON", Text("(17)Rock"));
    // The length is given because the literal holds zero bytes that would otherwise end it: 1
    // encoding byte, 3 of language, 1 ending the empty description and 9 of text make 14.
    AppendFrame(frames, "COMM", std::string("\0eng\0A comment", 14));
    // The tag size counts frames and padding but not the ten-byte header. It is stored with seven
    // bits to a byte: file 0 has 132 bytes of frames, so 388 in all, written as 0, 0, 3, 4.
    const uint32_t size = static_cast<uint32_t>(frames.size() + 256);
    std::vector<uint8_t> file = {'I', 'D', '3', 3, 0, 0, uint8_t((size >> 21) & 0x7F), uint8_t((size >> 14) & 0x7F),
                                 uint8_t((size >> 7) & 0x7F), uint8_t(size & 0x7F)};
    file.insert(file.end(), frames.begin(), frames.end());
    file.insert(file.end(), 256, 0);
    for (int f = 0; f < 4; ++f) { // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame
        const uint8_t header[] = {0xFF, 0xFB, 0x90, 0x64};
        file.insert(file.end(), header, header + 4);
        // With the four header bytes this makes the 417 of a frame (144 * 128000 / 44100, rounded
        // down), so the next header lies where a parser looks for it.
        file.insert(file.end(), 413, 0);
    }
    return file;
}

std::vector<std::string> MakeFiles(const std::string& folder, int count)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + "/song" + std::to_string(i) + ".mp3");
        const std::vector<uint8_t> bytes = MakeFile(i);
        // The stream is a temporary, so each file is closed at the end of this statement, before
        // the next is made.
        std::ofstream(paths.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return paths;
}

// The player's read: returns the number of files whose title came back.
int ReadWithTagloom(const std::vector<std::string>& paths)
{
    int titles = 0;
    for (const std::string& path : paths) {
        _clsID3v2* tag = nullptr;
        if (FAILED(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2,
                                    reinterpret_cast<void**>(&tag))))
            return -1;
        com::BStr file = com::BStr::FromUtf8(path);
        VARIANT_BOOL has = VARIANT_FALSE;
        // The values are asked for only when the read succeeded and found a tag; a file that fails
        // either test still counts in the files per second, but not among the titles.
        if (SUCCEEDED(tag->ReadTag(file.Get())) && SUCCEEDED(tag->get_HasTag(&has)) && has) {
            for (int selector : {4, 3, 7, 8, 10, 12, 6, 9, 2, 1, 11, 5}) {
                auto id = static_cast<eID3FrameIDs>(selector);
                com::BStr value;
                tag->GetFrameValue(&id, value.Put());
                if (selector == eTitle && value.Length() > 0)
                    ++titles;
            }
        }
        // Gives back the reference CoCreateInstance handed out, and stands outside the test so
        // that a file without a readable tag releases its object too.
        tag->Release();
    }
    return titles;
}

int ReadWithTagLib(const std::vector<std::string>& paths)
{
    // Seven of these frames are in the generated files; the other five (TCOM, TCOP, TENC, TOPE,
    // WXXX) measure a lookup that finds nothing.
    static const char* const kFrames[] = {"TALB", "TPE1", "COMM", "TCOM", "TCOP", "TENC",
                                          "TCON", "TOPE", "TIT2", "TRCK", "WXXX", "TYER"};
    int titles = 0;
    for (const std::string& path : paths) {
        // The false turns off reading the audio properties, so that only tag work is timed. The
        // file object owns the tag, which must not be deleted or used after this pass of the loop.
        TagLib::MPEG::File file(path.c_str(), false);
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
        if (!tag)
            continue;
        const TagLib::ID3v2::FrameListMap& map = tag->frameListMap();
        for (const char* id : kFrames) {
            auto it = map.find(id);
            if (it == map.end() || it->second.isEmpty())
                continue;
            std::wstring value = it->second.front()->toString().toWString();
            if (std::string(id) == "TIT2" && !value.empty())
                ++titles;
        }
    }
    return titles;
}

// Runs the reader twice and times only the second pass: 10000 files in 0.5 s print as 20000
// files/s. The title count shows whether the reader really got the texts; it should equal the
// number of files, and -1 means an object could not be created.
template <typename Read>
void Measure(const char* name, const std::vector<std::string>& paths, Read read)
{
    read(paths); // warm-up: page cache, library loading
    const auto start = Clock::now();
    const int titles = read(paths);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-34s %10.0f files/s  (%zu files in %.3f s, %d titles)\n", name,
                static_cast<double>(paths.size()) / seconds, paths.size(), seconds, titles);
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    char folderTemplate[] = "/tmp/bench-tagloom-XXXXXX";
    // Text that is no number becomes 0 in atoi and ends here as well. The count is tested first,
    // so a bad one creates no folder; mkdtemp writes the final name into the array, which
    // therefore can't be a constant.
    if (count <= 0 || !mkdtemp(folderTemplate)) {
        std::fprintf(stderr, "usage: bench_tagloom [COUNT]\n");
        return 2;
    }
    const std::string folder = folderTemplate;
    // A registration of our own, so that the user's store is not touched.
    const std::string registry = folder + "/com-registry.txt";
    // Must come before the comreg run, which inherits the environment, and before the first
    // CoCreateInstance, so that both use the same registry file.
    setenv("TAV_COM_REGISTRY", registry.c_str(), 1);
    const std::string comreg = std::string("'") + TAV_BIN_DIR + "/comreg' '" + TAV_BIN_DIR + "/Tagloom.so' > /dev/null";
    if (std::system(comreg.c_str()) != 0) {
        std::fprintf(stderr, "bench_tagloom: registration failed\n");
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    std::printf("Generating %d MP3 files (ID3v2.3, 7 frames each) in %s\n", count, folder.c_str());
    const std::vector<std::string> paths = MakeFiles(folder, count);

    Measure("Tagloom (COM, ReadTag + 12 values)", paths, ReadWithTagloom);
    Measure("TagLib (MPEG::File, 12 frames)", paths, ReadWithTagLib);

    // Comes after both measurements, when every tag object has been released.
    CoUninitialize();
    const std::string cleanup = "rm -rf '" + folder + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}

// Reading, writing and removing tags with the tag object, on files made byte by byte: the
// standard's details, damaged input, the replacement of the file, and failures injected into the
// writing of the new file.

#include "ScopedReplacementCalls.h"
#include "TagTestSupport.h"

#include "platform/com/ComPtr.h"
#include "platform/fs/FileReplacement.h"
#include "taglib/clsID3v2.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tagtest;
using com::ComPtr;
using testsupport::ScopedReplacementCalls;

namespace {

// Runs the tag object against files built byte by byte and compares the result code, the values
// and the complete file afterwards. Each test works in the scratch folder of its fixture, where
// Make writes the input; the object reads, changes, writes or removes, and a second object often
// reads the result back. Later tests replace or intercept the calls that create, write, flush,
// close and rename the new file, so that each of these steps can fail or kill the process. Two
// expectations recur: the audio after the tag stays byte-identical, and a failed operation leaves
// neither a changed file nor a leftover beside it.
constexpr HRESULT kSubscript = static_cast<HRESULT>(0x800A0009u);
constexpr HRESULT kOverflow = static_cast<HRESULT>(0x800A0006u);
// The four numbers from here on are 0x80040000 plus a message number of the string table: 0x6D is
// 109, 0x6F is 111, 0x70 is 112 and 0x68 is 104.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004006Du);
constexpr HRESULT kReadOnly = static_cast<HRESULT>(0x8004006Fu);
constexpr HRESULT kBadSize = static_cast<HRESULT>(0x80040070u);
constexpr HRESULT kBadComment = static_cast<HRESULT>(0x80040068u);

ComPtr<_clsID3v2> NewTag()
{
    // Attach takes over the reference the object is created with; adding another one would keep
    // the object alive for good.
    return ComPtr<_clsID3v2>::Attach(new clsID3v2());
}

// Encoding byte 0, the characters and one NUL, so a body is two bytes longer than its text: "Song"
// gives 6, and 16 with the frame header.
Bytes TextBody(const std::string& text) { return Concat({{0x00}, FromText(text), {0x00}}); }

// A version-4 tag with the footer flag, followed by its footer: "3DI" and the header's other bytes.
Bytes TagWithFooter(const Bytes& frames, std::size_t padding)
{
    // The size in the header does not count the footer, so such a tag takes ten bytes more than
    // its size and header say. The footer repeats header bytes 3 to 9, that is version, flags and
    // size.
    Bytes tag = Tag(frames, 4, padding, 0x10);
    return Concat({tag, FromText("3DI"), Bytes(tag.begin() + 3, tag.begin() + 10)});
}
Bytes Picture() { return Concat({{0x00}, FromText("image/png"), {0x00, 0x03, 0x00}, Audio(3000)}); }

// The tag-level unsynchronisation of the standard: 0x00 after every 0xFF that a byte of
// 0xE0 or more, or 0x00, follows.
Bytes Unsynchronise(const Bytes& in)
{
    Bytes out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        out.push_back(in[i]);
        // FF E0 becomes FF 00 E0. An 0xFF as the very last byte gets nothing after it, because no
        // byte follows that it could be confused with.
        if (in[i] == 0xFF && i + 1 < in.size() && (in[i + 1] >= 0xE0 || in[i + 1] == 0x00))
            out.push_back(0x00);
    }
    return out;
}

// Asks for all twelve selectors and leaves empty results out, so a value that is missing and one
// that is set to empty text compare as equal.
std::map<int, std::u16string> Values(_clsID3v2* tag)
{
    std::map<int, std::u16string> values;
    for (int selector = eTrack; selector <= eEncodedBy; ++selector) {
        std::u16string v = GetValue(tag, selector);
        if (!v.empty())
            values[selector] = v;
    }
    return values;
}

// Finds needle in haystack (npos when absent).
std::size_t Find(const Bytes& haystack, const Bytes& needle)
{
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    return it == haystack.end() ? std::string::npos : static_cast<std::size_t>(it - haystack.begin());
}

// Every test gets a folder of its own. Make writes to "song.mp3" unless told otherwise, so a loop
// that calls it again overwrites the file of the case before.
class TagFiles : public ::testing::Test {
public:
    // Writes the bytes to a fresh file and returns its path.
    std::string Make(const Bytes& bytes, const std::string& name = "song.mp3")
    {
        std::string path = folder.File(name);
        WriteFile(path, bytes);
        return path;
    }
    ScratchFolder folder;
};

// ---- reading --------------------------------------------------------------------------------------

TEST_F(TagFiles, ReadingWellFormedTags)
{
    const Bytes title = Frame("TIT2", TextBody("Song"));
    // An extended header of ten bytes whose size field of 6 does not count its own four bytes. A
    // reader that skipped 6 would land in the middle of it and miss the title.
    const Bytes ext = {0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Frame sizes from 128 up are ambiguous: 01 48 is 200 in the 7-bit coding and 328 as a plain
    // number, while 01 2C is 172 or 300. The reader has to find out which one fits the rest of the
    // tag.
    const Bytes longTitle = TextBody(std::string(198, 'x'));   // 200 bytes: 7-bit 00 00 01 48
    const Bytes plain300 = TextBody(std::string(298, 'y'));    // plain 00 00 01 2C
    struct Case {
        const char* name;
        Bytes file;
        // Only a version-3 tag counts. Versions 2 and 4 read without an error but leave the object
        // with no tag and no values.
        bool hasTag;
        std::map<int, std::u16string> values;
    };
    // The long COMM case has a body of 303 bytes, stored as 01 2F. Read in 7 bits that is 175,
    // which ends right before "EFGH", four capitals that could pass for a frame identifier. The
    // plain size has to win there. The comment of 40,000 bytes shows that reading goes beyond what
    // a frame can write.
    const Case cases[] = {
        {"no tag", Audio(500), false, {}},
        {"shorter than a header", FromText("ID3"), false, {}},
        {"version 4", Concat({Tag(title, 4), Audio(100)}), false, {}},
        {"version 2", Concat({Tag(title, 2), Audio(100)}), false, {}},
        {"title, picture and comment",
         Concat({Tag(Concat({title, Frame("APIC", Picture()), Frame("COMM", Concat({{0}, FromText("eng"), {0}, FromText("Hi")}))}),
                     3, 100),
                 Audio(100)}),
         true,
         {{eTitle, u"Song"}, {eComment, u"Hi"}}},
        {"two titles: the first counts", Concat({Tag(Concat({title, Frame("TIT2", TextBody("Other"))})), Audio(10)}),
         true, {{eTitle, u"Song"}}},
        {"UTF-16 text", Concat({Tag(Frame("TPE1", {0x01, 0xFF, 0xFE, 0x54, 0x00})), Audio(10)}), true,
         {{eArtist, u"T"}}},
        {"Windows-1252 text", Concat({Tag(Frame("TALB", {0x00, 0x80, 0x20, 0xE9})), Audio(10)}), true,
         {{eAlbum, u"\u20AC \u00E9"}}},
        {"UTF-8 and UTF-16BE texts of other taggers",
         Concat({Tag(Concat({Frame("TIT2", Concat({{0x03}, FromText("T\u00EDtulo \u65E5\u672C"), {0x00}})),
                             Frame("TPE1", {0x02, 0x00, 0x41, 0x65, 0xE5, 0x00, 0x00}),
                             Frame("COMM", {0x02, 0x65, 0x6E, 0x67, 0x00, 0x00, 0x00, 0x48, 0x00, 0x69})})),
                 Audio(10)}),
         true,
         {{eTitle, U("T\u00EDtulo \u65E5\u672C")}, {eArtist, u"A\u65E5"}, {eComment, u"Hi"}}},
        {"unsynchronised tag",
         Concat({Tag(Unsynchronise(Frame("TIT2", {0x00, 0x41, 0xFF, 0xE0, 0x42})), 3, 0, 0x80), Audio(10)}), true,
         {{eTitle, u"A\u00FF\u00E0B"}}},
        {"extended header", Concat({Tag(Concat({ext, title}), 3, 20, 0x40), Audio(10)}), true, {{eTitle, u"Song"}}},
        {"7-bit frame sizes of older tags",
         Concat({Tag(Concat({Frame("TIT2", longTitle, true), Frame("TPE1", TextBody("Band"), true)})), Audio(10)}),
         true,
         {{eTitle, U(std::string(198, 'x'))}, {eArtist, u"Band"}}},
        {"7-bit frame sizes before a large padding",
         Concat({Tag(Concat({Frame("TIT2", longTitle, true), Frame("TPE1", TextBody("Band"), true)}), 3, 2048),
                 Audio(10)}),
         true,
         {{eTitle, U(std::string(198, 'x'))}, {eArtist, u"Band"}}},
        {"plain size of a last frame whose 7-bit reading ends inside it",
         Concat({Tag(Frame("COMM", Concat({{0}, FromText("eng"), {0}, FromText(std::string(166, 'a') + "ABCDEFGH" +
                                                                              std::string(124, 'b'))})),
                     3, 600),
                 Audio(10)}),
         true,
         {{eComment, U(std::string(166, 'a') + "ABCDEFGH" + std::string(124, 'b'))}}},
        {"plain frame size 00 00 01 2C",
         Concat({Tag(Concat({Frame("TIT2", plain300), Frame("TPE1", TextBody("Band"))})), Audio(10)}), true,
         {{eTitle, U(std::string(298, 'y'))}, {eArtist, u"Band"}}},
        {"compressed title is kept, not read", Concat({Tag(Frame("TIT2", TextBody("zzz"), false, 0, 0x80)), Audio(10)}),
         true, {}},
        {"a comment of 40,000 bytes beside a title",
         Concat({Tag(Concat({Frame("COMM", Concat({{0}, FromText("eng"), {0}, FromText(std::string(39995, 'c'))})), title}),
                     3, 50),
                 Audio(10)}),
         true,
         {{eComment, U(std::string(39995, 'c'))}, {eTitle, u"Song"}}},
        {"a last 9 bytes too short for a header", Concat({Tag(Concat({title, FromText("ABCDEFGHI")})), Audio(10)}),
         true, {{eTitle, u"Song"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no value can come from the file before.
        auto tag = NewTag();
        Outcome o = ReadTag(tag.Get(), Make(c.file));
        EXPECT_EQ(o.hr, S_OK) << Utf8(o.description);
        EXPECT_EQ(HasTag(tag.Get()), c.hasTag);
        EXPECT_EQ(Values(tag.Get()), c.values);
    }
}

TEST_F(TagFiles, ReadingDamagedTags)
{
    const Bytes title = Frame("TIT2", TextBody("Song"));
    struct Case {
        const char* name;
        Bytes file;
        HRESULT hr;
        const char16_t* source;
        std::map<int, std::u16string> kept; // frames cut before the faulty one
    };
    // Two kinds of damage are told apart. A bad size inside the tag fails while frames are being
    // cut, and the frames before it stay. A tag that claims more than the file holds is refused up
    // front and gives no values. In the frame of 1000 bytes (03 E8) the audio behind the tag is
    // long enough, so the error comes from the end of the tag, not of the file.
    const Case cases[] = {
        {"tag size 0", Concat({Tag({}, 3, 0, 0, 0), Audio(100)}), kSubscript, u"Tagloom.clsID3v2", {}},
        {"frame of size 0", Concat({Tag(Concat({title, Frame("TPE1", {})}), 3, 30), Audio(100)}), kSubscript,
         u"Tagloom.clsID3v2", {{eTitle, u"Song"}}},
        {"frame running past the tag",
         Concat({Tag(Concat({title, FromText("TPE1"), {0x00, 0x00, 0x03, 0xE8, 0, 0}, FromText("abc")})), Audio(2000)}),
         kSubscript, u"Tagloom.clsID3v2", {{eTitle, u"Song"}}},
        {"comment of 4 bytes", Concat({Tag(Concat({title, Frame("COMM", {0, 0x65, 0x6E, 0x67})})), Audio(10)}),
         kBadComment, u"Comment_Frame::parseBytes", {{eTitle, u"Song"}}},
        {"tag larger than the file", Concat({Tag(title, 3, 0, 0, 0x0FFFFFFF), Audio(100)}), kBadSize, u"ID3v2::ReadTag",
         {}},
        {"file shorter than its tag by a byte", Concat({Tag(title, 3, 0, 0, static_cast<uint32_t>(title.size() + 1))}),
         kBadSize, u"ID3v2::ReadTag", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tag = NewTag();
        const std::string path = Make(c.file);
        Outcome o = ReadTag(tag.Get(), path);
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(o.source, c.source);
        EXPECT_TRUE(HasTag(tag.Get())); // a version-3 header was found
        EXPECT_EQ(Values(tag.Get()), c.kept);
        // Reading must not touch the file, whether it succeeds or not.
        EXPECT_EQ(ReadFile(path), c.file);
        if (c.hr == kBadSize) {
            EXPECT_EQ(o.description, U("The file " + path + " has an invalid file size."));
        }
    }
}

TEST_F(TagFiles, HugeTagSizeAllocatesNothing)
{
    // With the address space capped well below the claimed 256 MiB, a read that allocated from
    // the claim would fail with "Out of memory" instead of refusing the file.
    const std::string path = Make(Concat({Tag(Frame("TIT2", TextBody("x")), 3, 0, 0, 0x0FFFFFFF), Audio(4000)}));
    // The limit is set in a child process, since a lowered hard limit cannot be raised again
    // without privilege and would stay in force for all later tests.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        // The first number in statm is the total size of the process in pages. The limit allows 64
        // MiB more than that, enough for a normal read but a quarter of the claimed size.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64u << 20);
        setrlimit(RLIMIT_AS, &limit);
        auto tag = NewTag();
        Outcome o = ReadTag(tag.Get(), path);
        // _exit leaves without running exit handlers or the rest of the test program in the child;
        // the exit code carries the verdict to the parent.
        _exit(o.hr == kBadSize ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash of the child ends in a signal instead of an exit code and therefore fails here as
    // well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(TagFiles, ReadingWhatIsNotAFile)
{
    auto tag = NewTag();
    // The object reads a good file first, so that it has both a tag and a value to lose.
    ASSERT_EQ(ReadTag(tag.Get(), Make(Concat({Tag(Frame("TIT2", TextBody("Song"))), Audio(10)}))).hr, S_OK);
    ASSERT_TRUE(HasTag(tag.Get()));
    const std::string missing = folder.File("missing.mp3");
    // A folder is reported in the same way as a path that does not exist.
    for (const std::string& path : {missing, folder.Path()}) {
        Outcome o = ReadTag(tag.Get(), path);
        EXPECT_EQ(o.hr, kNotFound);
        EXPECT_EQ(o.source, u"ID3v2::ReadTag");
        EXPECT_EQ(o.description, U("The file, " + path + ", was not found."));
        EXPECT_TRUE(HasTag(tag.Get())); // as before the call
        // The failed read has already dropped the old frames, while the tag mark keeps its state:
        // after this call HasTag is true with no values behind it.
        EXPECT_TRUE(Values(tag.Get()).empty());
    }
}

TEST_F(TagFiles, SelectorsOutsideTheTwelve)
{
    auto tag = NewTag();
    // The two numbers just outside the valid range of 1 to 12. Reading and setting have to refuse
    // them with the same error.
    for (int selector : {0, 13}) {
        Outcome o;
        GetValue(tag.Get(), selector, &o);
        EXPECT_EQ(o.hr, static_cast<HRESULT>(0x8004006Cu));
        EXPECT_EQ(o.source, u"ID3v2::LookupFrameID");
        EXPECT_EQ(o.description, U("An unknown frame ID (" + std::to_string(selector) + ")  was supplied."));
        EXPECT_EQ(SetValue(tag.Get(), selector, u"x").hr, static_cast<HRESULT>(0x8004006Cu));
    }
}

TEST_F(TagFiles, ReadingAgainKeepsOnlyTheSecondFile)
{
    auto tag = NewTag();
    // The two files have no value in common, so frames carried over from the first read would show
    // as an extra title.
    ASSERT_EQ(ReadTag(tag.Get(), Make(Concat({Tag(Frame("TIT2", TextBody("One"))), Audio(10)}), "a.mp3")).hr, S_OK);
    ASSERT_EQ(ReadTag(tag.Get(), Make(Concat({Tag(Frame("TPE1", TextBody("Two"))), Audio(10)}), "b.mp3")).hr, S_OK);
    EXPECT_EQ(Values(tag.Get()), (std::map<int, std::u16string>{{eArtist, u"Two"}}));
}

// ---- writing --------------------------------------------------------------------------------------

TEST_F(TagFiles, WritingReplacesTheTagAndKeepsTheAudio)
{
    const Bytes audio = Audio(5000);
    const Bytes oldTag = Tag(Frame("TIT2", TextBody("Old")), 3, 50);
    struct Case {
        const char* name;
        Bytes file;
        // Offset in the input at which the audio begins, that is the number of bytes the write has
        // to replace.
        std::size_t audioAt;
    };
    // oldTag includes 50 bytes of padding. The version-4 inputs hold the same frame with 7 bytes
    // instead, hence - 50 + 7, and a footer adds its ten. A version-4 tag gives no values when
    // read, yet its length must still be understood, or the old tag would be left in front of the
    // audio.
    const Case cases[] = {
        {"file without a tag", audio, 0},
        {"version-3 tag", Concat({oldTag, audio}), oldTag.size()},
        {"version-4 tag", Concat({Tag(Frame("TIT2", TextBody("Old")), 4, 7), audio}), oldTag.size() - 50 + 7},
        {"version-4 tag with a footer", Concat({TagWithFooter(Frame("TIT2", TextBody("Old")), 7), audio}),
         oldTag.size() - 50 + 7 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.file);
        // The object has not read the file, so the new tag holds just the two values set here; the
        // old title must not come back.
        auto tag = NewTag();
        ASSERT_EQ(SetValue(tag.Get(), eTitle, u"New").hr, S_OK);
        ASSERT_EQ(SetValue(tag.Get(), eArtist, u"\u041A\u0438\u043D\u043E").hr, S_OK);
        ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
        EXPECT_TRUE(HasTag(tag.Get()));
        const Bytes written = ReadFile(path);
        const Bytes expectedAudio(c.file.begin() + static_cast<std::ptrdiff_t>(c.audioAt), c.file.end());
        ASSERT_GE(written.size(), 10u);
        // The size in the header is in the 7-bit coding and leaves out the ten header bytes. This
        // gives the place where the audio has to continue without a gap.
        const std::size_t tagLength = 10 + static_cast<std::size_t>((written[6] << 21) | (written[7] << 14) |
                                                                    (written[8] << 7) | written[9]);
        EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(tagLength), written.end()), expectedAudio);

        auto reader = NewTag();
        ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
        EXPECT_EQ(Values(reader.Get()),
                  (std::map<int, std::u16string>{{eTitle, u"New"}, {eArtist, u"\u041A\u0438\u043D\u043E"}}));
        // The same frames written again give the same file.
        ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
        // The second write meets the tag of the first one, strips it and puts an equal one back;
        // padding must not grow with each write.
        EXPECT_EQ(ReadFile(path), written);
    }
}

// A write of what a read gave reads back the same twelve values, also for damaged tags, and a
// second write gives the same file: both as a plain write and as the player's edit, which sets
// every value again.
TEST_F(TagFiles, ReadWriteReadKeepsTheTwelveValues)
{
    // A title of 300 bytes whose text, where the older 7-bit reading of its size 00 00 01 2C ends
    // (172 bytes in), looks like a frame that reaches the title's end.
    const Bytes title300 =
        Concat({{0x00}, FromText(std::string(171, 't')), Frame("TPE1", TextBody(std::string(116, 'i')))});
    // 1 + 171 bytes come before the embedded frame, which takes 10 + 118, so a 7-bit reading of
    // 172 would end exactly where "TPE1" starts. The assertion guards this arithmetic against a
    // change of the text.
    ASSERT_EQ(title300.size(), 300u);
    // The title is missing here because it is appended as the last frame in one case. The COMM and
    // WXXX bodies have no final NUL, which the write must cope with.
    const Bytes eleven = Concat({Frame("TRCK", TextBody("1")), Frame("TPE1", TextBody("Band")),
                                 Frame("TALB", TextBody("Album")), Frame("TYER", TextBody("2001")),
                                 Frame("TCON", TextBody("Pop")), Frame("COMM", {0, 'e', 'n', 'g', 0, 'c'}),
                                 Frame("TCOM", TextBody("Comp")), Frame("TOPE", TextBody("Orig")),
                                 Frame("TCOP", TextBody("Copy")), Frame("WXXX", {0, 0, 'u'}),
                                 Frame("TENC", TextBody("Enc"))});
    const std::map<int, std::u16string> elevenValues = {
        {eTrack, u"1"},      {eArtist, u"Band"},    {eAlbum, u"Album"},       {eYear, u"2001"},
        {eGenre, u"Pop"},    {eComment, u"c"},      {eComposer, u"Comp"},     {eOrigArtist, u"Orig"},
        {eCopyright, u"Copy"}, {eURL, u"u"},        {eEncodedBy, u"Enc"}};
    std::map<int, std::u16string> withLongTitle = elevenValues;
    // The header of the embedded frame becomes part of the title. Its size of 118 is 0x76, the
    // letter 'v', and the zero bytes around it do not appear in the value.
    withLongTitle[eTitle] = U(std::string(171, 't') + "TPE1v" + std::string(116, 'i'));
    struct Case {
        const char* name;
        Bytes tag;
        std::map<int, std::u16string> values;
    };
    // For the two damaged links the value is what the one-byte reading of the whole remainder
    // gives; the UTF-16 one yields its mark as two letters. The damaged comment reads as empty and
    // so is absent from the expected map.
    const Case cases[] = {
        {"link without a NUL after its description",
         Tag(Frame("WXXX", Concat({{0x00}, FromText("http://a.example/")})), 3, 20), {{eURL, u"http://a.example/"}}},
        {"UTF-16 link without a NUL after its description", Tag(Frame("WXXX", {0x01, 0xFF, 0xFE, 0x64, 0x00, 0x75}), 3, 20),
         {{eURL, u"\u00FF\u00FEdu"}}},
        {"UTF-16 comment of one byte after its language",
         Tag(Concat({Frame("TIT2", TextBody("T")), Frame("COMM", {0x01, 'e', 'n', 'g', 'x'})})), {{eTitle, u"T"}}},
        {"a long last frame holding what looks like a frame", Tag(Concat({eleven, Frame("TIT2", title300)})),
         withLongTitle},
    };
    const Bytes audio = Audio(500);
    for (const Case& c : cases) {
        for (bool edit : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (edit ? ", the player's edit" : ", a plain write"));
            const std::string path = Make(Concat({c.tag, audio}));
            Bytes firstWrite;
            // Each round uses a new object and the file the round before left. The first write may
            // repair the form of a damaged frame, but the second has nothing left to change.
            for (int round = 0; round < 2; ++round) {
                auto tag = NewTag();
                ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK) << round;
                EXPECT_EQ(Values(tag.Get()), c.values) << round;
                if (edit) {
                    // Sets each value to what was just read, including the empty ones, which adds
                    // frames that the file did not have. They read back as empty and so do not
                    // show in the maps.
                    for (int selector : {4, 3, 7, 8, 10, 12, 6, 9, 2, 1, 11, 5})
                        ASSERT_EQ(SetValue(tag.Get(), selector, GetValue(tag.Get(), selector)).hr, S_OK);
                }
                ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK) << round;
                if (round == 0)
                    firstWrite = ReadFile(path);
            }
            EXPECT_EQ(ReadFile(path), firstWrite);
            auto reader = NewTag();
            ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
            EXPECT_EQ(Values(reader.Get()), c.values);
            const Bytes written = ReadFile(path);
            // The new tag may have another length, so the audio is compared from the end of the
            // file.
            EXPECT_EQ(Bytes(written.end() - static_cast<std::ptrdiff_t>(audio.size()), written.end()), audio);
        }
    }
}

TEST_F(TagFiles, TwelveEmptyFramesAndPadding)
{
    // The player's write of twelve empty texts: 149 bytes of frames, 108 of padding.
    const std::string path = Make(Audio(100));
    auto tag = NewTag();
    // The order matters for the offsets checked below, because new frames are written in the order
    // in which they are set.
    for (int selector : {4, 3, 7, 8, 10, 12, 6, 9, 2, 1, 11, 5})
        ASSERT_EQ(SetValue(tag.Get(), selector, u"").hr, S_OK);
    ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
    Bytes written = ReadFile(path);
    // 02 01 is 2 * 128 + 1 = 257, the sum of 149 bytes of frames and 108 of padding.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 10),
              (Bytes{'I', 'D', '3', 3, 0, 0, 0x00, 0x00, 0x02, 0x01}));
    EXPECT_EQ(Bytes(written.begin() + 10 + 149, written.begin() + 10 + 257), Bytes(108, 0));
    // In the order set: nine text frames and the comment, then the link, then the year.
    EXPECT_EQ(Find(written, Frame("WXXX", {0, 0, 0})), 10u + 9 * 12 + 16);
    // The link takes 13 bytes, so the year begins at 147 and ends the 149 bytes of frames.
    EXPECT_EQ(Find(written, Frame("TYER", {0, 0})), 10u + 149 - 12);

    struct PaddingCase {
        std::size_t titleLength; // a text frame is 12 bytes plus its characters
        std::size_t padding;
    };
    // Frames and padding add up to a multiple of 257 in these cases. A title of 245 letters makes
    // a frame of exactly 257 and needs no padding; one letter more gives 258 and is filled up to
    // 514.
    for (const PaddingCase& p : {PaddingCase{0, 245}, PaddingCase{245, 0}, PaddingCase{246, 256}}) {
        auto one = NewTag();
        ASSERT_EQ(SetValue(one.Get(), eTitle, std::u16string(p.titleLength, u'a')).hr, S_OK);
        const std::string file = Make(Audio(10), "pad.mp3");
        ASSERT_EQ(WriteTag(one.Get(), file).hr, S_OK);
        // The ten bytes at either end of the sum are the tag header and the audio.
        EXPECT_EQ(ReadFile(file).size(), 10 + p.titleLength + 12 + p.padding + 10) << p.titleLength;
    }
}

TEST_F(TagFiles, WritingNoFramesGivesAnEmptyTagThatDoesNotRead)
{
    const std::string path = Make(Audio(100));
    auto tag = NewTag();
    ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
    // With no frames there is no padding either: just a header of size 0. The write accepts this,
    // but the read that follows refuses a tag of size 0.
    EXPECT_EQ(ReadFile(path), Concat({{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, Audio(100)}));
    EXPECT_EQ(ReadTag(NewTag().Get(), path).hr, kSubscript);
}

TEST_F(TagFiles, FramesOutsideTheTwelveAreWrittenBackUnchanged)
{
    // The picture and the user text have no selector, the compressed title cannot be read, and the
    // second title is hidden by the first. Each of them has to be carried through a read and a
    // write as raw bytes.
    const Bytes picture = Frame("APIC", Picture());
    const Bytes user = Frame("TXXX", TextBody("key"), false, 0x40, 0x00);
    // Shares its identifier with the title being edited, so the edit has to pick the readable
    // frame and leave this one alone.
    const Bytes compressed = Frame("TIT2", {0, 0, 0, 9, 0x78, 0x9C, 1, 2, 3}, false, 0, 0x80);
    const Bytes first = Frame("TIT2", TextBody("First"));
    const Bytes second = Frame("TIT2", TextBody("Second"));
    const std::string path = Make(Concat({Tag(Concat({first, picture, user, compressed, second}), 3, 64), Audio(300)}));
    auto tag = NewTag();
    ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
    ASSERT_EQ(SetValue(tag.Get(), eTitle, u"Edited").hr, S_OK);
    ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
    const Bytes written = ReadFile(path);
    const std::size_t edited = Find(written, Frame("TIT2", TextBody("Edited")));
    const std::size_t p = Find(written, picture);
    const std::size_t u = Find(written, user);
    const std::size_t c = Find(written, compressed);
    const std::size_t s = Find(written, second);
    // Directly after the tag header: the edited frame stays where the old first title was and is
    // not appended.
    EXPECT_EQ(edited, 10u);
    EXPECT_NE(p, std::string::npos);
    EXPECT_NE(u, std::string::npos);
    EXPECT_NE(c, std::string::npos);
    // The order check alone would not notice a missing last frame, because npos is larger than any
    // offset.
    EXPECT_NE(s, std::string::npos);
    EXPECT_TRUE(edited < p && p < u && u < c && c < s); // file order kept
}

// Of several comments, the value is the first one without a description (in any language), else
// the first; an edit changes that one only, and the other comments keep their bytes.
TEST_F(TagFiles, TheCommentAmongSeveral)
{
    // `rest` is the description, its NUL and the text, so a leading zero byte in it means an empty
    // description.
    auto comment = [](const std::string& lang, const Bytes& rest) { return Frame("COMM", Concat({{0x00}, FromText(lang), rest})); };
    // Has a description and comes first in the file, so simply taking the first comment would show
    // this note to the user.
    const Bytes volume = comment("eng", Concat({FromText("iTunNORM"), {0x00}, FromText(" 0000 1111")}));
    // The text has no final NUL, whereas an assigned text gets one. If setting the unchanged value
    // rebuilt the frame, its bytes would no longer be found.
    const Bytes user = comment("deu", Concat({{0x00}, FromText("Mine")}));
    const Bytes utf16 = Frame("COMM", {0x01, 'e', 'n', 'g', 0xFF, 0xFE, 0x00, 0x00, 0xFF, 0xFE, 'W', 0x00, 0x00, 0x00});
    const Bytes noted = comment("eng", Concat({FromText("note"), {0x00}, FromText("Noted")}));
    const std::vector<Bytes> withUser = {volume, user, utf16};
    const std::vector<Bytes> describedOnly = {noted, volume};
    const struct {
        const char* name;
        // References to the two lists above, which have to outlive the table.
        const std::vector<Bytes>& frames;
        std::u16string value;
        std::size_t changed; // index in `frames` of the frame an edit of the comment changes
    } cases[] = {
        {"a volume note before the comment", withUser, u"Mine", 1},
        {"descriptions only: the first", describedOnly, u"Noted", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frames;
        for (const Bytes& f : c.frames)
            frames = Concat({frames, f});
        const std::string path = Make(Concat({Tag(Concat({Frame("TIT2", TextBody("T")), frames}), 3, 40), Audio(100)}));
        auto tag = NewTag();
        ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
        EXPECT_EQ(GetValue(tag.Get(), eComment), c.value);

        // The player's edit of the title alone leaves every comment as it was.
        for (int selector : {4, 3, 7, 8, 10, 12, 6, 9, 2, 1, 11, 5})
            ASSERT_EQ(SetValue(tag.Get(), selector, selector == eTitle ? u"Title" : GetValue(tag.Get(), selector)).hr,
                      S_OK);
        ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
        Bytes written = ReadFile(path);
        for (const Bytes& f : c.frames)
            EXPECT_NE(Find(written, f), std::string::npos);

        ASSERT_EQ(SetValue(tag.Get(), eComment, u"Edited").hr, S_OK);
        ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
        written = ReadFile(path);
        // A frame is expected to be missing exactly when it is the one edited; all the others must
        // be found byte for byte.
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(Find(written, c.frames[i]) != std::string::npos, i != c.changed) << i;
        auto reader = NewTag();
        ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
        EXPECT_EQ(GetValue(reader.Get(), eComment), u"Edited");
    }
}

// The identifiers of the frames of a written tag, in file order (plain frame sizes).
std::vector<std::string> FrameIDsWritten(const Bytes& file)
{
    std::vector<std::string> ids;
    // The file must start with a tag and hold at least its ten header bytes, as nothing is checked
    // here.
    const std::size_t end = 10 + static_cast<std::size_t>((file[6] << 21) | (file[7] << 14) | (file[8] << 7) | file[9]);
    // Stops at the first zero byte, where the padding starts, or when fewer than ten bytes remain,
    // which is too few for a frame header.
    for (std::size_t p = 10; p + 10 <= end && file[p] != 0;) {
        ids.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(p), file.begin() + static_cast<std::ptrdiff_t>(p + 4));
        // Frame sizes are plain 32-bit numbers here, high byte first, unlike the tag size above,
        // which has 7 bits a byte.
        p += 10 + (static_cast<std::size_t>(file[p + 4]) << 24 | static_cast<std::size_t>(file[p + 5]) << 16 |
                   static_cast<std::size_t>(file[p + 6]) << 8 | file[p + 7]);
    }
    return ids;
}

// A value whose only frame is kept opaque (compressed, encrypted or grouped) is set in a new
// frame that takes the opaque frame's place: the tag never holds two frames of one identifier.
TEST_F(TagFiles, SettingAValueHeldOnlyInAnOpaqueFrame)
{
    struct Case {
        const char* name;
        const char* id;
        int selector;
        uint8_t flag1;
    };
    const Case cases[] = {
        {"compressed title", "TIT2", eTitle, 0x80},
        {"encrypted comment", "COMM", eComment, 0x40},
        {"grouped link", "WXXX", eURL, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The body stays the same in all cases; it is the flag alone that makes the frame opaque.
        const Bytes opaque = Frame(c.id, {0, 0, 0, 9, 0x78, 0x9C, 1, 2, 3}, false, 0, c.flag1);
        const std::string path = Make(Concat(
            {Tag(Concat({Frame("TPE1", TextBody("Band")), opaque, Frame("TALB", TextBody("Album"))}), 3, 30),
             Audio(300)}));
        auto tag = NewTag();
        ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
        // An opaque frame shows no value, though it is still held for writing.
        EXPECT_EQ(GetValue(tag.Get(), c.selector), u"");
        ASSERT_EQ(SetValue(tag.Get(), c.selector, u"New").hr, S_OK);
        EXPECT_EQ(GetValue(tag.Get(), c.selector), u"New");
        ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);

        const Bytes written = ReadFile(path);
        // Three identifiers, with the new frame between its old neighbours. Appending it would
        // give another order, and keeping the opaque frame would give the identifier twice.
        EXPECT_EQ(FrameIDsWritten(written), (std::vector<std::string>{"TPE1", c.id, "TALB"}));
        EXPECT_EQ(Find(written, opaque), std::string::npos);
        auto reader = NewTag();
        ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
        EXPECT_EQ(Values(reader.Get()),
                  (std::map<int, std::u16string>{{eArtist, u"Band"}, {eAlbum, u"Album"}, {c.selector, u"New"}}));
    }
}

TEST_F(TagFiles, WritingRefusalsLeaveTheFileAlone)
{
    const Bytes tagged = Concat({Tag(Frame("TIT2", TextBody("Keep")), 3, 20), Audio(200)});
    struct Case {
        const char* name;
        Bytes file;
        // Turns the path of the file just made into the path to write to, so that a case can aim
        // at a missing file or at the folder. It is a plain function pointer, so the lambdas must
        // not capture anything and get the fixture as an argument.
        std::string (*target)(const TagFiles&, const std::string&);
        std::u16string title;
        HRESULT hr;
        const char16_t* source;
    };
    auto same = [](const TagFiles&, const std::string& p) { return p; };
    // Each case is refused at another point: the size check of the old tag, the lack of any bytes
    // behind it, the 32,767-byte limit of a frame, and the search for the file. A file that is
    // empty or ends with its tag has no audio to keep and is refused too.
    const Case cases[] = {
        {"file shorter than its tag", Concat({Tag(Frame("TIT2", TextBody("x")), 3, 0, 0, 5000), Audio(100)}), same, u"t",
         kBadSize, u"ID3v2::WriteTag"},
        {"file holding only a tag", Tag(Frame("TIT2", TextBody("x")), 3, 10), same, u"t", kSubscript,
         u"Tagloom.clsID3v2"},
        {"empty file", {}, same, u"t", kSubscript, u"Tagloom.clsID3v2"},
        {"frame too long", tagged, same, std::u16string(40000, u'z'), kOverflow, u"Tagloom.clsText_Frame"},
        {"missing file", tagged, [](const TagFiles& t, const std::string&) { return t.folder.File("none.mp3"); }, u"t",
         kNotFound, u"clsID3v2::WriteTag"},
        {"a folder", tagged, [](const TagFiles& t, const std::string&) { return t.folder.Path(); }, u"t", kNotFound,
         u"clsID3v2::WriteTag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.file);
        auto tag = NewTag();
        ASSERT_EQ(SetValue(tag.Get(), eTitle, c.title).hr, S_OK);
        Outcome o = WriteTag(tag.Get(), c.target(*this, path));
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(o.source, c.source);
        // The object was new and had no tag; a failed write must not set the mark that a
        // successful one sets.
        EXPECT_FALSE(HasTag(tag.Get()));
        EXPECT_EQ(GetValue(tag.Get(), eTitle), c.title); // the object keeps its frames
        EXPECT_EQ(ReadFile(path), c.file);
        // The listing would also show a temporary file that was left behind.
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
    }
}

TEST_F(TagFiles, TemporaryNameBesideAnExistingNewFile)
{
    const std::string path = Make(Audio(100), "a.mp3");
    // A name that a simple scheme for temporary files would pick. The write has to succeed without
    // using, changing or removing it.
    WriteFile(path + ".new", FromText("someone else's"));
    auto tag = NewTag();
    SetValue(tag.Get(), eTitle, u"T");
    ASSERT_EQ(WriteTag(tag.Get(), path).hr, S_OK);
    EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"a.mp3", "a.mp3.new"}));
    EXPECT_EQ(ReadFile(path + ".new"), FromText("someone else's"));
}

// The temporary file of a write or removal is ours by its name: beside the file, a dot, the
// file's name, ".tav-", six letters or digits and ".new". One that a killed writer left behind
// (no lock on it) is removed by the next write or removal of that file; nothing else is.
TEST_F(TagFiles, StaleTemporaryFilesOfOursAreRemoved)
{
    const Bytes original = Concat({Tag(Frame("TIT2", TextBody("Old")), 3, 20), Audio(3000)});
    for (bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "write");
        // Each round has a folder of its own, since the files that must survive would otherwise be
        // there twice and upset the listing.
        ScratchFolder scratch;
        auto file = [&](const std::string& name) { return scratch.File(name); };
        const std::string path = file("a.mp3");
        WriteFile(path, original);
        WriteFile(file(".a.mp3.tav-Ab12Cd.new"), Audio(5000)); // stale
        WriteFile(file(".a.mp3.tav-0zZ9yY.new"), {});            // stale, empty
        // Each name misses the pattern in one point: five or seven characters, a dash among them,
        // something after ".new", no leading dot, another file's name, or a part left out. The
        // last one matches in full and is kept only because of the lock taken below.
        const std::vector<std::string> others = {
            ".a.mp3.tav-Ab12C.new",   ".a.mp3.tav-Ab12Cde.new", ".a.mp3.tav-Ab12C-.new", ".a.mp3.tav-Ab12Cd.new.x",
            "a.mp3.tav-Ab12Cd.new",   ".b.mp3.tav-Ab12Cd.new",  ".a.mp3.new",            "a.mp3.new",
            ".a.mp3.tav-Ab12Cd",      ".a.mp3.tav-Held01.new"};
        for (const std::string& name : others)
            WriteFile(file(name), FromText("not ours to remove"));
        WriteFile(file("victim"), FromText("linked to"));
        // A link and a folder whose names match the pattern: only regular files may be removed,
        // and the target of the link must stay as it is.
        ASSERT_EQ(symlink("victim", file(".a.mp3.tav-Link01.new").c_str()), 0);
        ASSERT_EQ(mkdir(file(".a.mp3.tav-Dir001.new").c_str(), 0755), 0);
        // A writer that is still at work holds the lock on its file.
        const int held = open(file(".a.mp3.tav-Held01.new").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        // flock belongs to the opened file, not to the process, so a second open within this same
        // test process is refused the lock as if another writer held it.
        ASSERT_EQ(flock(held, LOCK_EX), 0);

        auto tag = NewTag();
        SetValue(tag.Get(), eTitle, u"New");
        ASSERT_EQ((removal ? RemoveTag(tag.Get(), path) : WriteTag(tag.Get(), path)).hr, S_OK);
        // Closing gives up the lock, so it must not happen before the operation under test has
        // looked at the file.
        close(held);

        std::vector<std::string> expected = others;
        expected.insert(expected.end(), {"a.mp3", "victim", ".a.mp3.tav-Link01.new", ".a.mp3.tav-Dir001.new"});
        // The listing comes in sorted order, so the expected names are sorted before they are
        // compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FolderEntries(scratch.Path()), expected);
        for (const std::string& name : others)
            EXPECT_EQ(ReadFile(file(name)), FromText("not ours to remove")) << name;
        EXPECT_EQ(ReadFile(file("victim")), FromText("linked to"));
        // The new title needs 15 bytes and is padded to 257; with the ten header bytes that is the
        // length in front of the audio.
        EXPECT_EQ(ReadFile(path).size(), removal ? 3000u : 10 + 257 + 3000u);
    }
}

TEST_F(TagFiles, WritingThroughASymbolicLinkReplacesTheFileItNames)
{
    const std::string target = Make(Concat({Tag(Frame("TIT2", TextBody("Old"))), Audio(300)}), "real.mp3");
    const std::string link = folder.File("link.mp3");
    // The link is relative, so it has to be resolved against its own folder and not against the
    // current one.
    ASSERT_EQ(symlink("real.mp3", link.c_str()), 0);
    // Both rounds work on the same file: the first puts a tag in, the second takes that tag out
    // again.
    for (bool removal : {false, true}) {
        auto tag = NewTag();
        SetValue(tag.Get(), eTitle, u"New");
        ASSERT_EQ((removal ? RemoveTag(tag.Get(), link) : WriteTag(tag.Get(), link)).hr, S_OK);
        struct stat st;
        // lstat describes the link itself. A rename onto the link's own path would have replaced
        // it with a regular file, leaving the old data in the target.
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)); // still a link
        auto reader = NewTag();
        ASSERT_EQ(ReadTag(reader.Get(), target).hr, S_OK);
        EXPECT_EQ(GetValue(reader.Get(), eTitle), removal ? u"" : u"New");
        EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"link.mp3", "real.mp3"}));
    }
}

TEST_F(TagFiles, ReadOnlyFilesAndModes)
{
    struct Case {
        unsigned mode;
        // No value means that the argument is left out of the call, which tests the default.
        std::optional<bool> ignoreReadOnly;
        HRESULT hr;
        unsigned modeAfter;
    };
    const Case cases[] = {
        {0444, std::nullopt, S_OK, 0644}, // the default ignores the read-only mark and clears it
        {0444, true, S_OK, 0644},
        {0444, false, kReadOnly, 0444},
        {0640, false, S_OK, 0640}, // the mode is copied to the new file
        {0604, std::nullopt, S_OK, 0604},
    };
    // A removal from a file without "ID3" at its start changes nothing but the read-only mark,
    // and the tag object keeps its frames.
    enum Operation { Write, Removal, RemovalWithoutTag };
    const char* const names[] = {" write", " removal", " removal without a tag"};
    for (const Case& c : cases) {
        for (Operation op : {Write, Removal, RemovalWithoutTag}) {
            // The mode is shown in decimal, so 0444 appears as 292.
            SCOPED_TRACE(std::to_string(c.mode) + names[op]);
            const Bytes original = op == RemovalWithoutTag ? Audio(100)
                                                           : Concat({Tag(Frame("TIT2", TextBody("x"))), Audio(100)});
            const std::string path = Make(original);
            ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
            auto tag = NewTag();
            SetValue(tag.Get(), eTitle, u"y");
            Outcome o = op == Write ? WriteTag(tag.Get(), path, c.ignoreReadOnly)
                                    : RemoveTag(tag.Get(), path, c.ignoreReadOnly);
            EXPECT_EQ(o.hr, c.hr);
            // The new file takes the place of the old one, so its mode has to be carried over;
            // otherwise it would have that of the temporary file.
            EXPECT_EQ(Mode(path), c.modeAfter);
            if (FAILED(c.hr)) {
                EXPECT_EQ(o.source, op == Write ? u"clsID3v2::WriteTag" : u"clsID3v2::RemoveTag");
                EXPECT_EQ(o.description, U("The file " + path + ", is read only"));
            }
            if (FAILED(c.hr) || op == RemovalWithoutTag) {
                EXPECT_EQ(ReadFile(path), original);
            }
            if (op == RemovalWithoutTag) {
                EXPECT_FALSE(HasTag(tag.Get()));
                EXPECT_EQ(GetValue(tag.Get(), eTitle), u"y");
            }
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
            // Overwriting a file keeps its mode, so the file is deleted to let the next case start
            // from a new one.
            chmod(path.c_str(), 0644);
            unlink(path.c_str());
        }
    }
}

// A write or removal replaces an old tag only when it ends where its size says: a size of 7-bit
// bytes and nothing but padding after its last frame. Otherwise the claim may run into the
// audio, and the file is left byte-identical.
TEST_F(TagFiles, OldTagsThatMayRunIntoTheAudio)
{
    const Bytes title = Frame("TIT2", TextBody("Old"));
    const Bytes picture = Frame("APIC", Picture());
    // Version 2: a 6-byte frame header, the size in 24 bits.
    auto frame22 = [](const std::string& id, const Bytes& body) {
        // The body length goes into three bytes, high byte first, with all 8 bits of each used.
        const auto n = static_cast<uint32_t>(body.size());
        return Concat({FromText(id), {uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)}, body});
    };
    // Version 4: frame sizes in the 7-bit coding.
    const Bytes title24 = Frame("TIT2", TextBody("Old"), true);
    // The picture body has 3013 bytes, where the 7-bit and the plain coding differ; for the short
    // title both give the same bytes.
    const Bytes picture24 = Frame("APIC", Picture(), true);
    // The title frame and the padding make 205 bytes. Read without the top bit, the size ends
    // inside them at 200; read with it, the size reaches 123 bytes into the audio. As it is
    // unclear which is meant, the write has to refuse.
    Bytes bit7 = Tag(title, 3, 190);
    bit7[8] = 0x01;
    bit7[9] = 0xC8; // 200 with bit 7 set: read unmasked, 328
    Bytes strayPadding = Tag(Concat({title, picture}), 3, 60);
    // Lies in the last 60 bytes, which are padding, so the tag no longer ends in zeros alone
    // although its size is right.
    strayPadding[strayPadding.size() - 30] = 0x01;
    const Bytes ext = {0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The version-4 form counts its own size field: the 6 covers the whole header, whereas the
    // version-3 form above says 6 and takes ten bytes.
    const Bytes ext24 = {0x00, 0x00, 0x00, 0x06, 0x01, 0x00};
    struct Case {
        const char* name;
        Bytes tag;    // the old tag, as much of it as the file holds
        int64_t claim; // what its size claims beyond what the tag bytes hold (into the audio)
        bool refused;
    };
    // The first six inputs cannot prove where the tag ends and are refused. The others end exactly
    // at their last frame or after zeros, across versions, extended headers and unsynchronisation,
    // so the check must not be so strict that it refuses sound tags.
    const Case cases[] = {
        {"size with bit 7 set", bit7, 0, true},
        {"size claiming the audio after the padding", Tag(title, 3, 40), 300, true},
        {"size claiming the audio after the last frame", Tag(Concat({title, picture})), 1000, true},
        {"a stray byte in the padding", strayPadding, 0, true},
        {"version 4 claiming the audio", Tag(Concat({title24, picture24}), 4, 20), 500, true},
        {"version 2 claiming the audio", Tag(frame22("TT2", TextBody("Old")), 2, 30), 200, true},
        {"frames to the end", Tag(Concat({title, picture})), 0, false},
        {"frames and padding", Tag(Concat({title, picture}), 3, 500), 0, false},
        {"unsynchronised, with an extended header",
         Tag(Concat({ext, Unsynchronise(Frame("TIT2", {0x00, 0x41, 0xFF, 0xE0, 0x42}))}), 3, 20, 0xC0), 0, false},
        {"version 4 with an extended header", Tag(Concat({ext24, title24, picture24}), 4, 20, 0x40), 0, false},
        {"version 2", Tag(Concat({frame22("TT2", TextBody("Old")), frame22("PIC", Picture())}), 2, 30), 0, false},
        {"empty tag", Tag({}, 3, 0), 0, false},
    };
    const Bytes audio = Audio(4000);
    for (const Case& c : cases) {
        for (bool removal : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (removal ? ", removal" : ", write"));
            Bytes tag = c.tag;
            if (c.claim > 0) {
                // The true number of bytes after the header plus the false claim: the title with
                // 40 bytes of padding has 55 and claims 355.
                const uint32_t size = static_cast<uint32_t>(tag.size() - 10 + static_cast<std::size_t>(c.claim));
                // Tag is called without frames to make just the ten header bytes, with the old
                // version and flags but the larger size; the old contents follow unchanged.
                tag = Concat({Tag({}, tag[3], 0, tag[5], size), Bytes(tag.begin() + 10, tag.end())});
            }
            const Bytes original = Concat({tag, audio});
            const std::string path = Make(original);
            auto object = NewTag();
            SetValue(object.Get(), eTitle, u"New");
            Outcome o = removal ? RemoveTag(object.Get(), path) : WriteTag(object.Get(), path);
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
            const Bytes after = ReadFile(path);
            if (c.refused) {
                EXPECT_EQ(o.hr, kBadSize);
                // The write and the removal report the same failure under differently spelled
                // sources, and a caller may compare them.
                EXPECT_EQ(o.source, removal ? u"clsID3v2::RemoveTag" : u"ID3v2::WriteTag");
                EXPECT_EQ(o.description, U("The file " + path + " has an invalid file size."));
                EXPECT_EQ(after, original);
                EXPECT_FALSE(HasTag(object.Get()));
                continue;
            }
            EXPECT_EQ(o.hr, S_OK) << Utf8(o.description);
            ASSERT_GE(after.size(), audio.size());
            // Comparing from the end finds the audio whatever the length of the new tag, and the
            // size check after it rules out remains of the old one.
            EXPECT_EQ(Bytes(after.end() - static_cast<std::ptrdiff_t>(audio.size()), after.end()), audio);
            EXPECT_EQ(after.size(), removal ? audio.size() : 10 + 257 + audio.size());
        }
    }
}

// ---- removing -------------------------------------------------------------------------------------

TEST_F(TagFiles, RemovingTags)
{
    const Bytes audio = Audio(700);
    struct Case {
        const char* name;
        Bytes file;
        HRESULT hr;
        Bytes after; // empty: unchanged
    };
    // The footer flag counts in version 4 alone: a version-3 tag with the same bit set has its
    // audio right after the padding, and ten more bytes cut there would be lost audio. In the case
    // of the footer past the end, 5 bytes follow where the footer needs 10.
    const Case cases[] = {
        {"version-3 tag", Concat({Tag(Frame("TIT2", TextBody("x")), 3, 33), audio}), S_OK, audio},
        {"version-4 tag", Concat({Tag(Frame("TIT2", TextBody("x")), 4, 3), audio}), S_OK, audio},
        {"version-4 tag with a footer", Concat({TagWithFooter(Frame("TIT2", TextBody("x")), 3), audio}), S_OK, audio},
        {"footer flag of a version-3 tag", Concat({Tag(Frame("TIT2", TextBody("x")), 3, 3, 0x10), audio}), S_OK, audio},
        {"footer past the end", Concat({Tag(Frame("TIT2", TextBody("x")), 4, 3, 0x10), Audio(5)}), kBadSize, {}},
        {"no tag", audio, S_OK, {}},
        {"tag larger than the file", Concat({Tag(Frame("TIT2", TextBody("x")), 3, 0, 0, 900), audio}), kBadSize, {}},
        {"file holding only a tag", Tag(Frame("TIT2", TextBody("x")), 3, 10), kSubscript, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.file);
        auto tag = NewTag();
        // The outcome is ignored because some inputs do not read. The call is there to give the
        // object the state that the removal then clears or keeps.
        ReadTag(tag.Get(), path);
        // False for version 4 as well, so the state before the removal is remembered rather than
        // assumed.
        const bool hadTag = HasTag(tag.Get());
        Outcome o = RemoveTag(tag.Get(), path);
        EXPECT_EQ(o.hr, c.hr);
        EXPECT_EQ(ReadFile(path), c.after.empty() ? c.file : c.after);
        if (c.hr == kBadSize) {
            EXPECT_EQ(o.source, u"clsID3v2::RemoveTag");
        }
        // An empty `after` also stands for a removal that found no tag: it succeeds but has to
        // leave the object as it was, like a refused one.
        if (SUCCEEDED(c.hr) && !c.after.empty()) {
            EXPECT_FALSE(HasTag(tag.Get()));
            EXPECT_TRUE(Values(tag.Get()).empty());
            auto reader = NewTag();
            ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
            EXPECT_FALSE(HasTag(reader.Get()));
        } else {
            EXPECT_EQ(HasTag(tag.Get()), hadTag);
        }
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
    }
}

// ---- failures while making the new file ------------------------------------------------------------

// Lets one step of making the new file fail, as a full disk or a refused rename would.
class FailingOps : public fsio::ReplacementCalls {
public:
    // One step is chosen for each object; the calls of the other steps go through to the real
    // ones.
    enum Step { FailCreate, FailWriteAfter, FailSync, FailRename };
    FailingOps(Step step, int error, std::size_t writeBudget = 0) : m_step(step), m_error(error), m_budget(writeBudget) {}

    int CreateExclusive(const std::string& path, mode_t mode) override
    {
        // Errors are returned as negative errno values, not as -1 with errno set, and the
        // replacement has to follow that convention.
        return m_step == FailCreate ? -m_error : fsio::ReplacementCalls::CreateExclusive(path, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        if (m_step != FailWriteAfter)
            return fsio::ReplacementCalls::Write(fd, data, size);
        // The budget is used up first and the error comes with the next call, as on a disk that
        // fills while a file is being written.
        if (m_written >= m_budget)
            return -m_error;
        // With a budget of 100 the first large write stores 100 bytes and reports that short
        // count. The caller has to try again with the rest and then meets the error.
        std::size_t n = std::min(size, m_budget - m_written);
        ssize_t done = fsio::ReplacementCalls::Write(fd, data, n);
        // Only bytes really stored use up the budget; a negative result from the real call is
        // passed on uncounted.
        if (done > 0)
            m_written += static_cast<std::size_t>(done);
        return done;
    }
    int Sync(int fd) override { return m_step == FailSync ? -m_error : fsio::ReplacementCalls::Sync(fd); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return m_step == FailRename ? -m_error : fsio::ReplacementCalls::Rename(from, to);
    }

private:
    Step m_step;
    int m_error;
    std::size_t m_budget;
    std::size_t m_written = 0;
};

TEST_F(TagFiles, InjectedFailuresLeaveTheOriginalByteIdentical)
{
    struct Case {
        const char* name;
        FailingOps::Step step;
        int error;
        std::size_t budget;
        HRESULT hr;
        const char16_t* description;
    };
    // The new tag with its picture takes about 3 KB, so a budget of 100 ends inside it and one of
    // 5000 ends in the audio. A removal writes no tag, so both end in the audio there. Refused
    // access and a refused rename lead to the same error for the caller.
    const Case cases[] = {
        {"new file refused", FailingOps::FailCreate, EACCES, 0, static_cast<HRESULT>(0x800A0046u), u"Permission denied"},
        {"disk full in the tag", FailingOps::FailWriteAfter, ENOSPC, 100, static_cast<HRESULT>(0x800A003Du), u"Disk full"},
        {"disk full in the audio", FailingOps::FailWriteAfter, ENOSPC, 5000, static_cast<HRESULT>(0x800A003Du),
         u"Disk full"},
        {"flush fails", FailingOps::FailSync, EIO, 0, static_cast<HRESULT>(0x800A0039u), u"Device I/O error"},
        {"rename refused", FailingOps::FailRename, EPERM, 0, static_cast<HRESULT>(0x800A0046u), u"Permission denied"},
    };
    const Bytes original = Concat({Tag(Concat({Frame("TIT2", TextBody("Keep")), Frame("APIC", Picture())}), 3, 40),
                                   Audio(20000)});
    for (const Case& c : cases) {
        for (bool removal : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (removal ? ", removal" : ", write"));
            const std::string path = Make(original);
            FailingOps ops(c.step, c.error, c.budget);
            // Puts the failing calls in place until the end of the loop body. It is declared after
            // `ops` and therefore destroyed first, so the calls in use do not point to a dead
            // object.
            ScopedReplacementCalls use(ops);
            auto tag = NewTag();
            ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
            SetValue(tag.Get(), eTitle, u"Changed");
            Outcome o = removal ? RemoveTag(tag.Get(), path) : WriteTag(tag.Get(), path);
            EXPECT_EQ(o.hr, c.hr);
            EXPECT_EQ(o.description, c.description);
            EXPECT_EQ(o.source, u"Tagloom.clsID3v2");
            EXPECT_EQ(ReadFile(path), original);
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"}); // no new file left
            // A failed removal must not clear the object: it keeps its tag mark and the unsaved
            // title, so the caller can try again.
            EXPECT_TRUE(HasTag(tag.Get()));
            EXPECT_EQ(GetValue(tag.Get(), eTitle), u"Changed");
        }
    }
}

// Counts the calls of the steps that can fail while the new file is made and put in place
// (each write, the flush, the close, the rename, the folder's flush) and lets call number
// failAt fail with the error; writes take at most 64 KiB a call, as a write may.
class CountingOps : public fsio::ReplacementCalls {
public:
    // The largest possible count, which the calls of a run do not reach, so nothing fails and the
    // object merely counts.
    static constexpr std::size_t kNever = SIZE_MAX;
    CountingOps(std::size_t failAt, int error) : m_failAt(failAt), m_error(error) {}

    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // Short counts are allowed for a write, so the caller has to loop; this also splits the
        // audio into several steps that can fail one by one.
        return Step("write") ? -m_error : fsio::ReplacementCalls::Write(fd, data, std::min<std::size_t>(size, 65536));
    }
    int Sync(int fd) override { return Step("flush") ? -m_error : fsio::ReplacementCalls::Sync(fd); }
    int Close(int fd) override
    {
        // The real close comes first, because a simulated failure must not leak the descriptor;
        // the loop below runs this many times.
        const int rc = fsio::ReplacementCalls::Close(fd); // closed either way, as close(2) does
        return Step("close") ? -m_error : rc;
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        // A failing rename is not carried out at all, so the old file is still the one under that
        // name.
        return Step("rename") ? -m_error : fsio::ReplacementCalls::Rename(from, to);
    }
    int SyncFolder(const std::string& folder) override
    {
        return Step("folder flush") ? -m_error : fsio::ReplacementCalls::SyncFolder(folder);
    }

    std::size_t Calls() const { return m_calls; }
    const std::string& Failed() const { return m_failed; }

private:
    bool Step(const char* name)
    {
        // Numbers are zero-based and the counter moves on with each call, so exactly one call
        // fails. Calls made while cleaning up are counted too but go through.
        if (m_calls++ != m_failAt)
            return false;
        m_failed = name;
        return true;
    }
    std::size_t m_failAt;
    int m_error;
    std::size_t m_calls = 0;
    std::string m_failed;
};

// ENOSPC and EIO at each write, the flush, the close and the rename of every write and removal:
// the old file stays byte-identical, the failure is reported, and no file of ours is left. Only
// the folder's flush comes after the rename; its failure leaves the new file complete.
TEST_F(TagFiles, EveryFailingStepLeavesTheOldFileOrTheNewOne)
{
    // At 64 KiB a call this needs at least four writes, which makes steps in the middle of the
    // audio and not just at its ends.
    const Bytes audio = Audio(200000);
    const Bytes original = Concat({Tag(Concat({Frame("TIT2", TextBody("Keep")), Frame("APIC", Picture())}), 3, 40), audio});
    struct ErrorCase {
        int error;
        HRESULT hr;
        const char16_t* description;
    };
    const ErrorCase errors[] = {{ENOSPC, static_cast<HRESULT>(0x800A003Du), u"Disk full"},
                                {EIO, static_cast<HRESULT>(0x800A0039u), u"Device I/O error"}};
    for (bool removal : {false, true}) {
        // The steps of a run that nothing fails, and the file it makes.
        const std::string path = Make(original);
        // The first run counts the steps and gives the file that a successful run makes. Write and
        // removal differ in both, so this is done for each of them.
        CountingOps counting(CountingOps::kNever, 0);
        auto first = NewTag();
        ASSERT_EQ(ReadTag(first.Get(), path).hr, S_OK);
        SetValue(first.Get(), eTitle, u"Changed");
        {
            // The inner block ends the replacement of the calls before the result is read and
            // before the loop puts in its own.
            ScopedReplacementCalls use(counting);
            ASSERT_EQ((removal ? RemoveTag(first.Get(), path) : WriteTag(first.Get(), path)).hr, S_OK);
        }
        const Bytes replaced = ReadFile(path);
        const std::size_t steps = counting.Calls();
        ASSERT_GE(steps, 7u); // several writes, the flush, the close, the rename, the folder

        for (const ErrorCase& e : errors) {
            for (std::size_t failAt = 0; failAt < steps; ++failAt) {
                // A failure after the rename leaves the new file in place, so the original has to
                // be restored before each attempt.
                WriteFile(path, original);
                CountingOps ops(failAt, e.error);
                ScopedReplacementCalls use(ops);
                auto tag = NewTag();
                ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
                SetValue(tag.Get(), eTitle, u"Changed");
                Outcome o = removal ? RemoveTag(tag.Get(), path) : WriteTag(tag.Get(), path);
                // Built after the operation, since the name of the failed step is known only then;
                // the checks that follow are the ones that need it.
                SCOPED_TRACE(std::string(removal ? "removal" : "write") + ", " + std::strerror(e.error) + " at " +
                             ops.Failed() + " (step " + std::to_string(failAt) + ")");
                EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
                // By then the rename has put the new file in place, so reporting an error would
                // wrongly tell the caller that the old one is still there. The operation counts as
                // done.
                if (ops.Failed() == "folder flush") {
                    EXPECT_EQ(o.hr, S_OK);
                    EXPECT_EQ(ReadFile(path), replaced);
                    continue;
                }
                EXPECT_EQ(o.hr, e.hr);
                EXPECT_EQ(o.description, e.description);
                EXPECT_EQ(ReadFile(path), original);
                EXPECT_TRUE(HasTag(tag.Get()));
                EXPECT_EQ(GetValue(tag.Get(), eTitle), u"Changed");
            }
        }
    }
}

// Kills the process at one step of making the new file.
class KillingOps : public fsio::ReplacementCalls {
public:
    enum Step { FirstWrite, LaterWrite, Flush, AtRename };
    explicit KillingOps(Step step) : m_step(step) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // The signal comes before the real write, so FirstWrite leaves an empty new file, while
        // LaterWrite lets one call through and leaves a partial one.
        if (m_step == FirstWrite || (m_step == LaterWrite && m_writes > 0))
            raise(SIGKILL);
        ++m_writes;
        return fsio::ReplacementCalls::Write(fd, data, size);
    }
    int Sync(int fd) override
    {
        if (m_step == Flush)
            raise(SIGKILL);
        return fsio::ReplacementCalls::Sync(fd);
    }
    int Rename(const std::string& from, const std::string& to) override
    {
        // All data has been written and flushed at this point, but the new file still has its
        // temporary name.
        if (m_step == AtRename)
            raise(SIGKILL);
        return fsio::ReplacementCalls::Rename(from, to);
    }

private:
    Step m_step;
    int m_writes = 0;
};

// A writer killed at any step leaves the old file byte-identical; what it leaves of the new file
// under our temporary name goes with the next write or removal of that file.
TEST_F(TagFiles, AKilledWriterLeavesTheOldFileAndTheNextWriteCleansUp)
{
    // 3 MiB. LaterWrite needs a second call, or the child would run to its end and the test would
    // fail.
    const Bytes audio = Audio(3 << 20); // the audio goes out in more than one write
    const Bytes original = Concat({Tag(Frame("TIT2", TextBody("Keep")), 3, 40), audio});
    const std::pair<KillingOps::Step, const char*> steps[] = {
        {KillingOps::FirstWrite, "first write"},
        {KillingOps::LaterWrite, "later write"},
        {KillingOps::Flush, "flush"},
        {KillingOps::AtRename, "rename"}};
    for (const auto& [step, name] : steps) {
        for (bool removal : {false, true}) {
            SCOPED_TRACE(std::string(name) + (removal ? ", removal" : ", write"));
            const std::string path = Make(original);
            // The kill has to hit a process of its own. The child changes just its own copy of the
            // replacement calls, so the parent goes on with the real ones.
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                KillingOps ops(step);
                // The object is not taken out again, because the child does not live beyond this
                // block.
                fsio::SetReplacementCalls(&ops);
                auto tag = NewTag();
                SetValue(tag.Get(), eTitle, u"Lost");
                removal ? RemoveTag(tag.Get(), path) : WriteTag(tag.Get(), path);
                // Reached only if the chosen step did not occur; the parent sees a normal exit
                // instead of SIGKILL and stops the test.
                _exit(3); // not killed
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            // SIGKILL cannot be handled, so no cleanup code has run in the child and its half-made
            // file is still there.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            EXPECT_EQ(ReadFile(path), original);
            const std::vector<std::string> left = FolderEntries(folder.Path());
            // The old file and one leftover. The name with the leading dot sorts first, so left[0]
            // is the temporary file.
            ASSERT_EQ(left.size(), 2u);
            EXPECT_EQ(left[0].substr(0, 14), ".song.mp3.tav-");
            // 14 characters up to the dash, six random ones and the four of ".new".
            EXPECT_EQ(left[0].size(), 24u);
            if (step == KillingOps::AtRename) {
                // The new file was complete.
                const Bytes made = ReadFile(folder.File(left[0]));
                ASSERT_GE(made.size(), audio.size());
                EXPECT_EQ(Bytes(made.end() - static_cast<std::ptrdiff_t>(audio.size()), made.end()), audio);
                EXPECT_EQ(made.size(), removal ? audio.size() : 10 + 257 + audio.size());
            }

            auto tag = NewTag();
            // The title set in the killed child is lost with it, so the parent sets its own and
            // repeats the same kind of operation.
            SetValue(tag.Get(), eTitle, u"Next");
            ASSERT_EQ((removal ? RemoveTag(tag.Get(), path) : WriteTag(tag.Get(), path)).hr, S_OK);
            // The leftover is gone although this call did not make it: the lock of the dead
            // process ended with it, which marks the file as stale.
            EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"song.mp3"});
            EXPECT_EQ(ReadFile(path).size(), removal ? audio.size() : 10 + 257 + audio.size());
        }
    }
}

} // namespace

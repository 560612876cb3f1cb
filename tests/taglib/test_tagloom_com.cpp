// The library as its clients meet it: registered by comreg, created by class identifier or
// programmatic identifier through the COM runtime, called through its tables and through
// IDispatch, and checked against tags that mutagen writes and reads.

#include "TagTestSupport.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ComRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace tagtest;
using com::BStr;
using com::ComPtr;

namespace {

const std::string kBin = TAV_BIN_DIR;
const std::string kLibrary = kBin + "/Tagloom.so";
// A piece of shell command with the interpreter and the script already quoted; callers append a
// subcommand and a quoted path.
const std::string kMutagen = std::string("'" PYTHON3_PROGRAM "' '") + TAV_SOURCE_DIR + "/tests/taglib/mutagen_tags.py'";

// Runs a shell command; its exit status, and its output in *out.
int RunCommand(const std::string& command, std::string* out = nullptr)
{
    // Error output is folded into the same pipe, so that a failing tool's message ends up in the
    // text the tests print.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    int status = pclose(pipe);
    if (out)
        *out = text;
    // -1 stands for a pipe that could not be opened and for a command that did not exit normally,
    // so neither can be taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and dollar signs literal for the shell. Nothing is escaped, so the text must hold
// no single quote of its own.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Registers the library, or removes it with -u, by running the comreg program. The child inherits
// this process's environment, so TAV_COM_REGISTRY must be set before the call.
int Comreg(bool unregister)
{
    std::string out;
    int rc = RunCommand(Quote(kBin + "/comreg") + (unregister ? " -u " : " ") + Quote(kLibrary), &out);
    if (rc != 0)
        ADD_FAILURE() << out;
    return rc;
}

bool IsLoaded(const std::string& path)
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking does
    // not load it. A handle that is returned counts as one more reference, which dlclose gives
    // back; otherwise the check itself would keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

std::string Unhex(const std::string& hex)
{
    std::string out;
    // Two digits make one byte: "4869" becomes 0x48 0x69, the text "Hi". A single digit left over
    // at the end is ignored, and an empty string gives an empty text.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// mutagen's reading of a file: frame id to its fields (texts in UTF-8; a picture's hash).
struct MutagenTag {
    // Stays false when the script prints NOTAG; the other fields then keep their empty defaults.
    bool present = false;
    std::string version;
    // Where the audio starts in the file, in bytes; the tests compare everything from here on with
    // the untagged file.
    std::size_t audioOffset = 0;
    std::map<std::string, std::vector<std::string>> frames;
};

MutagenTag Dump(const std::string& path)
{
    std::string out;
    // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(RunCommand(kMutagen + " dump " + Quote(path), &out), 0) << out;
    MutagenTag tag;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "NOTAG")
            return tag;
        tag.present = true;
        if (line.rfind("VERSION ", 0) == 0) {
            // Eight is the length of "VERSION " with its space, as six is that of "AUDIO " below.
            tag.version = line.substr(8);
            continue;
        }
        if (line.rfind("AUDIO ", 0) == 0) {
            tag.audioOffset = std::stoul(line.substr(6));
            continue;
        }
        // Fields are tab-separated; an empty text is an empty field.
        std::vector<std::string> parts;
        std::size_t start = 0;
        // Cuts at each tab, and the rest after the last tab is added below the loop. "TALB"
        // followed by a tab and nothing more gives the parts "TALB" and "", so an emptied album is
        // one empty field and not a missing one.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        const std::string id = parts[0];
        std::vector<std::string> fields;
        // The fields arrive in hex so that tabs and line breaks inside a text cannot break the
        // format. The third field of APIC is the picture's hash, which is compared as it stands
        // and not decoded.
        for (std::size_t i = 1; i < parts.size(); ++i)
            fields.push_back(id == "APIC" && i == 3 ? parts[i] : Unhex(parts[i]));
        // Keyed by frame id, so a second line with the same id would replace the first.
        tag.frames[id] = fields;
    }
    return tag;
}

// mutagen's encoding byte of every frame that has one.
std::map<std::string, int> Encodings(const std::string& path)
{
    std::string out;
    EXPECT_EQ(RunCommand(kMutagen + " encodings " + Quote(path), &out), 0) << out;
    std::map<std::string, int> encodings;
    std::istringstream lines(out);
    std::string id;
    int encoding = 0;
    // Reads pairs of id and number, and ends at the end of the output or at the first thing that
    // is no such pair.
    while (lines >> id >> encoding)
        encodings[id] = encoding;
    return encodings;
}

// kid3-cli's reading of the fields of the file's ID3v2 tag ("title", "artist", ...), in order.
std::vector<std::string> Kid3(const std::string& path, const std::vector<std::string>& fields)
{
    // Builds one command line with a -c option per field, such as -c 'get title 2', so that a
    // single run prints all the values and their order follows that of the request.
    std::string command = Quote(KID3_CLI_PROGRAM);
    for (const std::string& field : fields)
        command += " -c 'get " + field + " 2'";
    std::string out;
    EXPECT_EQ(RunCommand(command + " " + Quote(path), &out), 0) << out;
    std::vector<std::string> values;
    std::istringstream lines(out);
    // Empty lines are kept as empty values; dropping them would shift the values after them
    // against the requested fields.
    for (std::string line; std::getline(lines, line);)
        values.push_back(line);
    return values;
}

// The player's edit: the file's tag read, the twelve values set in the bridge's order, written.
void EditAsThePlayerDoes(_clsID3v2* tag, const std::string& path, const std::map<int, std::u16string>& changes);

// The twelve values of the sample tag that mutagen writes.
const std::map<int, std::u16string>& SampleValues()
{
    // The texts differ in the characters they need: plain ASCII, Latin-1 in the title, and
    // Cyrillic, Japanese and Czech letters that Latin-1 lacks. The map is built on the first call
    // and shared from then on, so tests that change values work on a copy.
    static const std::map<int, std::u16string> values = {
        {eTrack, u"3/12"},
        {eTitle, u"Caf\u00E9 au lait"},
        {eArtist, u"\u0410\u043D\u0441\u0430\u043C\u0431\u043B\u044C \u65E5\u672C"},
        {eAlbum, u"Plain ASCII Album"},
        {eYear, u"2004"},
        {eGenre, u"(17)Rock"},
        {eComment, u"Nice one"},
        {eComposer, u"\u017Dofie Dvo\u0159\u00E1kov\u00E1"},
        {eOrigArtist, u"Original Band"},
        {eCopyright, u"2004 Nobody"},
        {eURL, u"http://example.com/x"},
        {eEncodedBy, u"lame"}};
    return values;
}

// The bridge's order of the twelve selectors.
constexpr int kBridgeOrder[] = {4, 3, 7, 8, 10, 12, 6, 9, 2, 1, 11, 5};

void EditAsThePlayerDoes(_clsID3v2* tag, const std::string& path, const std::map<int, std::u16string>& changes)
{
    // A failed ASSERT in this helper leaves the helper only; the calling test records the failure
    // and goes on.
    ASSERT_EQ(ReadTag(tag, path).hr, S_OK);
    for (int selector : kBridgeOrder) {
        auto change = changes.find(selector);
        // A selector without a change gets back the value just read from the tag, so all twelve
        // are set, changed or not. The test of other encodings relies on this: setting an equal
        // value must leave the frame's bytes alone.
        const std::u16string value = change != changes.end() ? change->second : GetValue(tag, selector);
        ASSERT_EQ(SetValue(tag, selector, value).hr, S_OK);
    }
    ASSERT_EQ(WriteTag(tag, path, true).hr, S_OK);
}

// Shares one scratch folder, one registry file, one registration and one untagged MP3 among all
// its tests, while each test enters and leaves COM by itself. Because the folder is shared, every
// test gives its song a file name of its own.
class TagloomServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new ScratchFolder();
        s_registry = s_folder->File("registry/com-registry.txt");
        // Has to come before the two registrations below: this process writes the first value, and
        // the comreg child, which inherits the variable, writes the rest.
        setenv("TAV_COM_REGISTRY", s_registry.c_str(), 1);
        // A value of some other server, which must survive our registration and removal.
        ComRegistryValue other{"Other.Server\\CLSID", "", "{00000000-0000-0000-0000-0000000000AA}"};
        ASSERT_EQ(ComRegistrySetValues(&other, 1), S_OK);
        ASSERT_EQ(Comreg(false), 0);

        // A short MPEG layer III file made by lame, without any tag.
        const std::string wav = s_folder->File("tone.wav");
        s_plain = s_folder->File("tone.mp3");
        // The script stands in double quotes for the shell, so the Python code uses single quotes
        // only. It writes 20000 samples at 44100 Hz, about 0.45 s; a step of 0.0627 radians per
        // sample is a tone of about 440 Hz.
        const std::string makeWave = "'" PYTHON3_PROGRAM "' -c \"import wave,struct,math\n"
                                     "w=wave.open('" + wav + "','wb');w.setnchannels(1);w.setsampwidth(2);"
                                     "w.setframerate(44100)\n"
                                     "w.writeframes(b''.join(struct.pack('<h',int(8000*math.sin(i*0.0627)))"
                                     " for i in range(20000)));w.close()\"";
        std::string out;
        ASSERT_EQ(RunCommand(makeWave, &out), 0) << out;
        ASSERT_EQ(RunCommand(Quote(LAME_PROGRAM) + " --silent -b 64 " + Quote(wav) + " " + Quote(s_plain), &out), 0) << out;
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        setenv("TAV_COM_REGISTRY", s_registry.c_str(), 1);
        // By the COM contract a thread that is already initialized gets S_FALSE, so asking for
        // S_OK also checks that the previous test's CoUninitialize balanced its call.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    // Runs after the test body has returned, when the ComPtr locals of that body have already
    // released their objects.
    void TearDown() override { CoUninitialize(); }

    static ComPtr<_clsID3v2> Create()
    {
        ComPtr<_clsID3v2> tag;
        // A failure is recorded here and the pointer comes back empty, which the tests that write
        // EXPECT_TRUE(Create()) check for.
        EXPECT_EQ(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2, tag.PutVoid()), S_OK);
        return tag;
    }
    // A copy of the untagged file, tagged by mutagen when asked.
    static std::string Song(const std::string& name, bool mutagenTag)
    {
        const std::string path = s_folder->File(name);
        // Works on a copy, since s_plain must stay as lame made it: later tests compare their
        // audio with it.
        WriteFile(path, ReadFile(s_plain));
        if (mutagenTag) {
            std::string out;
            EXPECT_EQ(RunCommand(kMutagen + " write " + Quote(path), &out), 0) << out;
        }
        return path;
    }

    static inline ScratchFolder* s_folder = nullptr;
    static inline std::string s_registry;
    // The untagged file. All of its bytes count as audio, so it is what must remain once a tag is
    // cut off or removed.
    static inline std::string s_plain;
};

TEST_F(TagloomServer, ExportsExactlyTheFourEntryPoints)
{
    std::string out;
    // -D lists the dynamic symbols, and --defined-only leaves out those the library imports. Each
    // line then has an address, a kind and a name, which is what the loop below reads in threes.
    ASSERT_EQ(RunCommand(Quote(NM_PROGRAM) + " -D --defined-only " + Quote(kLibrary), &out), 0) << out;
    std::set<std::string> names;
    std::istringstream lines(out);
    std::string address, kind, name;
    while (lines >> address >> kind >> name)
        names.insert(name);
    // Comparing whole sets catches an extra exported symbol as well as a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                            "DllUnregisterServer"}));
}

TEST_F(TagloomServer, ClassesByIdentifierAndProgrammaticIdentifier)
{
    struct ClassCase {
        const char16_t* progId;
        const CLSID* clsid;
        const IID* defaultInterface;
    };
    const ClassCase classes[] = {{u"Tagloom.clsID3v2", &CLSID_clsID3v2, &IID__clsID3v2},
                                 {u"Tagloom.clsFrame", &CLSID_clsFrame, &IID__clsFrame},
                                 {u"Tagloom.clsText_Frame", &CLSID_clsText_Frame, &IID__clsText_Frame},
                                 {u"Tagloom.clsWeb_Frame", &CLSID_clsWeb_Frame, &IID__clsWeb_Frame},
                                 {u"Tagloom.clsComment_Frame", &CLSID_clsComment_Frame, &IID__clsComment_Frame}};
    for (const ClassCase& c : classes) {
        SCOPED_TRACE(Utf8(c.progId));
        CLSID clsid{};
        // Checks the registration in both directions, from name to identifier and back, and then
        // creates the object from the identifier that was looked up, not from the constant.
        ASSERT_EQ(CLSIDFromProgID(c.progId, &clsid), S_OK);
        EXPECT_TRUE(clsid == *c.clsid);
        LPOLESTR progId = nullptr;
        ASSERT_EQ(ProgIDFromCLSID(*c.clsid, &progId), S_OK);
        EXPECT_EQ(std::u16string(progId), c.progId);
        // The string was allocated for the caller, who has to free it with the COM task allocator.
        CoTaskMemFree(progId);
        // Whatever the default interface is, its pointer is kept as an IDispatch, which works
        // because these interfaces derive from it.
        ComPtr<IDispatch> object;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, *c.defaultInterface, object.PutVoid()), S_OK);
    }

    // A new tag object has no tag and empty values; two objects share nothing.
    auto first = Create();
    auto second = Create();
    EXPECT_FALSE(HasTag(first.Get()));
    // Relies on the selectors being consecutive numbers from eTrack to eEncodedBy.
    for (int selector = eTrack; selector <= eEncodedBy; ++selector)
        EXPECT_EQ(GetValue(first.Get(), selector), u"") << selector;
    ASSERT_EQ(SetValue(first.Get(), eTitle, u"only here").hr, S_OK);
    EXPECT_EQ(GetValue(second.Get(), eTitle), u"");

    // A text frame answers the frame interface; its own interface has no members.
    ComPtr<_clsText_Frame> text;
    ASSERT_EQ(CoCreateInstance(CLSID_clsText_Frame, nullptr, CLSCTX_INPROC_SERVER, IID__clsText_Frame, text.PutVoid()),
              S_OK);
    ComPtr<_clsFrame> frame;
    ASSERT_EQ(text->QueryInterface(IID__clsFrame, frame.PutVoid()), S_OK);
    BStr id(u"TALB");
    // The member takes the address of a BSTR, so a plain variable is needed. It only borrows the
    // string, which still belongs to id.
    BSTR raw = id.Get();
    EXPECT_EQ(frame->put_FrameID(&raw), S_OK);
    // LPOLESTR points to writable characters, so the name has to be a string of our own and not a
    // literal.
    std::u16string name = u"FrameID";
    LPOLESTR names[] = {name.data()};
    DISPID dispid = 0;
    // The same object gives different answers through its two interfaces: the name FrameID is
    // unknown to the text frame's own interface and known to the frame interface.
    EXPECT_EQ(text->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(frame->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK);
    EXPECT_EQ(dispid, 0x68030003);

    ComPtr<IClassFactory> factory;
    // The type library has an identifier too, but it is registered as no class, so asking for its
    // factory must fail.
    EXPECT_EQ(CoGetClassObject(LIBID_Tagloom, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.PutVoid()),
              REGDB_E_CLASSNOTREG);
}

// ---- late binding ---------------------------------------------------------------------------------

VARIANT Text(const std::u16string& s)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    // The VARIANT owns this string. Invoke below clears its arguments, so a value made here is
    // used for one call.
    v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return v;
}

VARIANT Short(int16_t n)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = n;
    return v;
}

DISPID IdOf(IDispatch* d, const char16_t* name)
{
    std::u16string n(name);
    LPOLESTR names[] = {n.data()};
    // Keeps this value if the lookup fails, so the call that follows does not use an uninitialized
    // number.
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << Utf8(name);
    return id;
}

// Invokes with the arguments in source order (reversed into DISPPARAMS), as a script would.
HRESULT Invoke(IDispatch* d, const char16_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result,
               EXCEPINFO* info = nullptr)
{
    // DISPPARAMS wants the last argument first: SetFrameValue(eTitle, "Late") is passed as "Late",
    // then eTitle.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    HRESULT hr = d->Invoke(IdOf(d, name), IID_NULL, 0, flags, &params, result, info, nullptr);
    // Frees the arguments on behalf of the caller. The vector args holds plain copies with the
    // same string pointers, so only one of the two vectors may be cleared.
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return hr;
}

TEST_F(TagloomServer, LateBoundCalls)
{
    const std::string path = Song("late.mp3", false);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ComPtr<IDispatch> tag;
    ASSERT_EQ(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, tag.PutVoid()), S_OK);
    // Names are looked up without regard to case, as scripts expect: "writetag" and "HASTAG" find
    // the same members as WriteTag and HasTag.
    EXPECT_EQ(IdOf(tag.Get(), u"writetag"), 0x60030002);
    EXPECT_EQ(IdOf(tag.Get(), u"HASTAG"), 0x68030000);

    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Invoke(tag.Get(), u"SetFrameValue", DISPATCH_METHOD, {Short(eTitle), Text(u"Late")}, nullptr), S_OK);
    // One argument: a_bIgnoreReadOnly takes its default, True, so the read-only file is written.
    ASSERT_EQ(Invoke(tag.Get(), u"WriteTag", DISPATCH_METHOD, {Text(U(path))}, nullptr), S_OK);
    // The file was set to 0444 above; after the write its owner has write permission.
    EXPECT_NE(Mode(path) & 0200, 0u);
    // The boolean placed in result owns no memory, so result can be used again for the next call
    // without being cleared.
    ASSERT_EQ(Invoke(tag.Get(), u"HasTag", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);

    ComPtr<IDispatch> reader;
    ASSERT_EQ(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reader.PutVoid()), S_OK);
    ASSERT_EQ(Invoke(reader.Get(), u"ReadTag", DISPATCH_METHOD, {Text(U(path))}, nullptr), S_OK);
    // Method and property-get are passed together, as script engines do when a call's value is
    // used and the syntax does not tell the two apart.
    ASSERT_EQ(Invoke(reader.Get(), u"GetFrameValue", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Short(eTitle)}, &result),
              S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    // Built with the BSTR's own length, so a NUL inside or at the end of the text would show up as
    // a difference.
    EXPECT_EQ(std::u16string(result.bstrVal, SysStringLen(result.bstrVal)), u"Late");
    VariantClear(&result);

    // A numbered error arrives as an exception with its number, source and text.
    const std::string missing = s_folder->File("gone.mp3");
    EXCEPINFO info{};
    // Through IDispatch the call itself returns only DISP_E_EXCEPTION; the library's own number is
    // in scode. The next test gets the same number directly as the result.
    ASSERT_EQ(Invoke(reader.Get(), u"ReadTag", DISPATCH_METHOD, {Text(U(missing))}, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, static_cast<HRESULT>(0x8004006Du));
    EXPECT_EQ(std::u16string(info.bstrSource), u"ID3v2::ReadTag");
    EXPECT_EQ(std::u16string(info.bstrDescription), U("The file, " + missing + ", was not found."));
    // Invoke hands the strings in EXCEPINFO over to the caller. SysFreeString accepts null, so a
    // string that was not filled in needs no check.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
}

TEST_F(TagloomServer, ErrorInformationThroughTheTable)
{
    auto tag = Create();
    const std::string missing = s_folder->File("missing.mp3");
    Outcome o = ReadTag(tag.Get(), missing);
    EXPECT_EQ(o.hr, static_cast<HRESULT>(0x8004006Du));
    EXPECT_EQ(o.source, u"ID3v2::ReadTag");
    EXPECT_EQ(o.description, U("The file, " + missing + ", was not found."));
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(tag->QueryInterface(IID_ISupportErrorInfo, support.PutVoid()), S_OK);
    // Clients ask this before they use the thread's error information, so that they do not take a
    // message left by some other object for this one's.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID__clsID3v2), S_OK);
}

// ---- against mutagen ------------------------------------------------------------------------------

TEST_F(TagloomServer, ReadsTagsMutagenWrote)
{
    const std::string path = Song("from-mutagen.mp3", true);
    auto tag = Create();
    ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
    EXPECT_TRUE(HasTag(tag.Get()));
    for (const auto& [selector, value] : SampleValues())
        EXPECT_EQ(GetValue(tag.Get(), selector), value) << selector;
}

TEST_F(TagloomServer, TagEditKeepsThePictureAndTheAudio)
{
    const std::string path = Song("edited.mp3", true);
    const MutagenTag before = Dump(path);
    ASSERT_TRUE(before.present);
    ASSERT_EQ(before.frames.count("APIC"), 1u);

    // The player's edit: read the file's tag, set the twelve values, write.
    std::map<int, std::u16string> values = SampleValues();
    values[eTitle] = u"Neue \u00DCberschrift \u2013 \u65E5\u672C";
    // An emptied value must leave an empty TALB frame in the tag, not remove the frame; the check
    // below expects one empty field.
    values[eAlbum] = u"";
    auto tag = Create();
    ASSERT_EQ(ReadTag(tag.Get(), path).hr, S_OK);
    for (int selector : kBridgeOrder)
        ASSERT_EQ(SetValue(tag.Get(), selector, values[selector]).hr, S_OK);
    ASSERT_EQ(WriteTag(tag.Get(), path, true).hr, S_OK);

    const MutagenTag after = Dump(path);
    EXPECT_EQ(after.version, "2.3.0");
    EXPECT_EQ(after.frames.at("APIC"), before.frames.at("APIC")); // type, description and picture hash
    EXPECT_EQ(after.frames.at("TIT2"), std::vector<std::string>{Utf8(values[eTitle])});
    EXPECT_EQ(after.frames.at("TALB"), std::vector<std::string>{""});
    // These were set again with the values they already had, so all their fields must match,
    // including the parts that the twelve values do not carry, such as the comment's language.
    for (const char* id : {"TPE1", "TCOM", "TRCK", "TCON", "TYER", "COMM", "WXXX"})
        EXPECT_EQ(after.frames.at(id), before.frames.at(id)) << id;
    const Bytes file = ReadFile(path);
    // Everything from the offset that mutagen reports must equal the untagged file, both in length
    // and in content. This fails if the tag's size field is off or if audio is lost or doubled.
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(after.audioOffset), file.end()), ReadFile(s_plain));
}

TEST_F(TagloomServer, MutagenReadsTagsWeWrote)
{
    const std::string path = Song("to-mutagen.mp3", false);
    auto tag = Create();
    for (int selector : kBridgeOrder)
        ASSERT_EQ(SetValue(tag.Get(), selector, SampleValues().at(selector)).hr, S_OK);
    // The song has no tag at this point, so this covers putting a new tag in front of the audio,
    // where the previous test rewrites an existing one.
    ASSERT_EQ(WriteTag(tag.Get(), path, true).hr, S_OK);

    const MutagenTag read = Dump(path);
    ASSERT_TRUE(read.present);
    EXPECT_EQ(read.version, "2.3.0");
    const std::pair<const char*, int> texts[] = {{"TRCK", eTrack},     {"TIT2", eTitle},      {"TPE1", eArtist},
                                                 {"TALB", eAlbum},     {"TYER", eYear},       {"TCON", eGenre},
                                                 {"TCOM", eComposer},  {"TOPE", eOrigArtist}, {"TCOP", eCopyright},
                                                 {"TENC", eEncodedBy}};
    for (const auto& [id, selector] : texts)
        EXPECT_EQ(read.frames.at(id), std::vector<std::string>{Utf8(SampleValues().at(selector))}) << id;
    // The fields follow the frame's layout after the encoding byte: a comment has language,
    // description and text, so its text is at index 2; a WXXX frame has a description and then the
    // address, at index 1.
    EXPECT_EQ(read.frames.at("COMM").at(2), "Nice one");
    EXPECT_EQ(read.frames.at("WXXX").at(1), "http://example.com/x");
    const Bytes file = ReadFile(path);
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(read.audioOffset), file.end()), ReadFile(s_plain));
}

// Punctuation that Windows-1252 has at 0x80 to 0x9F and ISO-8859-1 lacks goes out as UTF-16, so
// that mutagen and kid3 read what was written; plain Latin-1 text stays in encoding 0.
TEST_F(TagloomServer, PunctuationReadsBackInOtherTools)
{
    const std::string path = Song("punctuation.mp3", false);
    // The quotes, dash, ellipsis and euro sign all lie above U+00FF. The curly apostrophe U+2019,
    // for instance, is 0x92 in Windows-1252, a byte that ISO-8859-1 gives to a control character.
    const std::u16string title = U("It\u2019s \u201Cquoted\u201D \u2013 wait\u2026 5 \u20AC");
    const std::u16string artist = U("Zo\u00EB \u2013 \u201CLive\u201D");
    const std::u16string comment = U("Don\u2019t\u2026");
    // All of these characters are below U+0100, so the album is the counterexample that has to
    // stay in encoding 0.
    const std::u16string album = U("Caf\u00E9 Cr\u00E8me \u00BD");
    auto tag = Create();
    for (int selector : kBridgeOrder) {
        const std::u16string value = selector == eTitle     ? title
                                     : selector == eArtist  ? artist
                                     : selector == eComment ? comment
                                     : selector == eAlbum   ? album
                                     : selector == eYear    ? u"1999"
                                                            : u"";
        ASSERT_EQ(SetValue(tag.Get(), selector, value).hr, S_OK);
    }
    ASSERT_EQ(WriteTag(tag.Get(), path, true).hr, S_OK);

    const std::map<std::string, int> encodings = Encodings(path);
    // 1 is UTF-16 with a byte order mark and 0 is ISO-8859-1; ID3v2.3 has no others.
    EXPECT_EQ(encodings.at("TIT2"), 1);
    EXPECT_EQ(encodings.at("TPE1"), 1);
    EXPECT_EQ(encodings.at("COMM"), 1);
    EXPECT_EQ(encodings.at("TALB"), 0);
    EXPECT_EQ(encodings.at("TYER"), 0);
    const MutagenTag read = Dump(path);
    EXPECT_EQ(read.frames.at("TIT2"), std::vector<std::string>{Utf8(title)});
    EXPECT_EQ(read.frames.at("TPE1"), std::vector<std::string>{Utf8(artist)});
    EXPECT_EQ(read.frames.at("TALB"), std::vector<std::string>{Utf8(album)});
    EXPECT_EQ(read.frames.at("COMM").at(2), Utf8(comment));
    EXPECT_EQ(Kid3(path, {"title", "artist", "album", "comment"}),
              (std::vector<std::string>{Utf8(title), Utf8(artist), Utf8(album), Utf8(comment)}));

    // A new object, so that the values come from the file and not from what the writing object
    // still holds.
    auto reader = Create();
    ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
    EXPECT_EQ(GetValue(reader.Get(), eTitle), title);
    EXPECT_EQ(GetValue(reader.Get(), eArtist), artist);
    EXPECT_EQ(GetValue(reader.Get(), eComment), comment);
    EXPECT_EQ(GetValue(reader.Get(), eAlbum), album);
}

// Frames that other taggers write in UTF-8 (3) or big-endian UTF-16 (2), which ID3v2.3 lacks: an
// edited one is written in encoding 0 or 1, one left as it was keeps its bytes, and mutagen and
// kid3 read both.
TEST_F(TagloomServer, FramesOfOtherEncodingsEditedAndReadBack)
{
    // Both builders make a text frame's body: encoding byte, text, terminator. UTF-8 ends in one
    // zero byte and UTF-16 in two. The second puts the high byte first, so U+03A9 becomes 03 A9.
    auto utf8 = [](const std::string& text) { return Concat({{0x03}, FromText(text), {0x00}}); };
    auto utf16be = [](const std::u16string& text) {
        Bytes body = {0x02};
        for (char16_t c : text)
            body.insert(body.end(), {static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c & 0xFF)});
        return Concat({body, {0x00, 0x00}});
    };
    const std::string album = "Caf\u00E9 \u2019live\u2019";
    const std::u16string composer = U("\u03A3\u03BF\u03C6\u03AF\u03B1");
    const Bytes frames = Concat({Frame("TIT2", utf8("Gr\u00FC\u00DFe")), Frame("TPE1", utf16be(U("\u03A9mega"))),
                                 Frame("TALB", utf8(album)), Frame("TCOM", utf16be(composer))});
    const std::string path = s_folder->File("other-encodings.mp3");
    // A version 3 tag with 100 bytes of padding, followed by the untagged audio.
    WriteFile(path, Concat({Tag(frames, 3, 100), ReadFile(s_plain)}));
    ASSERT_EQ(Dump(path).frames.at("TALB"), std::vector<std::string>{album}); // mutagen reads the fixture

    // Read as what they say, as mutagen and kid3 read them.
    auto before = Create();
    ASSERT_EQ(ReadTag(before.Get(), path).hr, S_OK);
    EXPECT_EQ(GetValue(before.Get(), eTitle), U("Gr\u00FC\u00DFe"));
    EXPECT_EQ(GetValue(before.Get(), eArtist), U("\u03A9mega"));
    EXPECT_EQ(GetValue(before.Get(), eAlbum), U(album));
    EXPECT_EQ(GetValue(before.Get(), eComposer), composer);
    EXPECT_EQ(Kid3(path, {"title", "artist"}), (std::vector<std::string>{"Gr\u00FC\u00DFe", "\u03A9mega"}));

    const std::u16string title = U("Neue Gr\u00FC\u00DFe \u2013 \u2019Live\u2019");
    const std::u16string artist = U("Caf\u00E9 Band");
    auto tag = Create();
    // Only title and artist change. Album and composer are set again with the values just read,
    // and so must count as unedited.
    EditAsThePlayerDoes(tag.Get(), path, {{eTitle, title}, {eArtist, artist}});

    const std::map<std::string, int> encodings = Encodings(path);
    // The new title has a dash and curly quotes, so it needs UTF-16. The new artist fits Latin-1
    // and goes out in encoding 0, although the frame held big-endian UTF-16 before.
    EXPECT_EQ(encodings.at("TIT2"), 1);
    EXPECT_EQ(encodings.at("TPE1"), 0);
    const MutagenTag read = Dump(path);
    EXPECT_EQ(read.frames.at("TIT2"), std::vector<std::string>{Utf8(title)});
    EXPECT_EQ(read.frames.at("TPE1"), std::vector<std::string>{Utf8(artist)});
    EXPECT_EQ(read.frames.at("TALB"), std::vector<std::string>{album});
    EXPECT_EQ(read.frames.at("TCOM"), std::vector<std::string>{Utf8(composer)});
    EXPECT_EQ(Kid3(path, {"title", "artist", "album"}), (std::vector<std::string>{Utf8(title), Utf8(artist), album}));
    // The frames the edit left alone keep their bytes, encoding byte and all.
    const Bytes written = ReadFile(path);
    // Searches for the whole frame, header included, so a changed id, size, flag or encoding byte
    // fails the test even if the text still reads the same.
    for (const Bytes& frame : {Frame("TALB", utf8(album)), Frame("TCOM", utf16be(composer))})
        EXPECT_NE(std::search(written.begin(), written.end(), frame.begin(), frame.end()), written.end());

    auto reader = Create();
    ASSERT_EQ(ReadTag(reader.Get(), path).hr, S_OK);
    EXPECT_EQ(GetValue(reader.Get(), eTitle), title);
    EXPECT_EQ(GetValue(reader.Get(), eArtist), artist);
}

TEST_F(TagloomServer, RemovalLeavesTheAudio)
{
    const std::string path = Song("removed.mp3", true);
    auto tag = Create();
    ASSERT_EQ(RemoveTag(tag.Get(), path, true).hr, S_OK);
    // Equality with the untagged file shows that the whole tag is gone, padding included, and that
    // no audio byte went with it.
    EXPECT_EQ(ReadFile(path), ReadFile(s_plain));
    EXPECT_FALSE(Dump(path).present);
}

// ---- unloading and unregistration -------------------------------------------------------------------

// The entry points called straight from the library's file, as the runtime calls them.
TEST(TagloomEntryPoints, ClassObjectsAndUnloading)
{
    // If the runtime still has the library loaded, dlopen returns that same copy with its counts.
    // The S_OK expected below therefore also needs earlier tests to have released all their
    // objects.
    void* library = dlopen(kLibrary.c_str(), RTLD_NOW);
    ASSERT_TRUE(library) << dlerror();
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    using CanUnloadNow = HRESULT (*)();
    auto getClassObject = reinterpret_cast<GetClassObject>(dlsym(library, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<CanUnloadNow>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_TRUE(getClassObject && canUnloadNow);
    EXPECT_EQ(canUnloadNow(), S_OK);

    // Only the five classes have a factory: not the type library, an interface or any other class.
    const CLSID madeUp = {0x1C0FFEE0, 0x1234, 0x4567, {0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67}};
    for (const CLSID* clsid : {&madeUp, &GUID_NULL, &LIBID_Tagloom, &IID__clsID3v2}) {
        // Starts as a pointer that is not null, its own address, so that finding null afterwards
        // proves the failing call cleared it.
        void* out = &out;
        EXPECT_EQ(getClassObject(*clsid, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(canUnloadNow(), S_OK);

    // A locked factory keeps the library in use after every object and factory is gone.
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_clsID3v2, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    // From here the library is held by three things: the factory, the object and this lock. The
    // two releases below leave only the lock.
    EXPECT_EQ(factory->LockServer(BOOL{1}), S_OK);
    factory->Release();
    object->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    // A factory of another class takes the lock back, which shows that the lock counts for the
    // whole library and not for the factory that set it.
    ASSERT_EQ(getClassObject(CLSID_clsText_Frame, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(factory->LockServer(BOOL{0}), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE); // the factory itself is still alive
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    dlclose(library);
}

TEST_F(TagloomServer, UnloadedOnlyWhenNoObjectLives)
{
    {
        // The inner block ends this object's life before the second check; with the pointer in the
        // outer scope the library would still be in use there.
        auto tag = Create();
        CoFreeUnusedLibraries();
        EXPECT_TRUE(IsLoaded(kLibrary));
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kLibrary));
    // The temporary pointer releases its object at the end of this statement.
    EXPECT_TRUE(Create()); // loaded again on demand
}

TEST_F(TagloomServer, UnregistrationRemovesExactlyWhatRegistrationWrote)
{
    // Reads the registry file anew on each call and leaves out blank lines and comment lines, so
    // that only stored values are compared.
    auto valueLines = [] {
        std::ifstream in(s_registry);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                lines.push_back(line);
        return lines;
    };
    // Makes sure that registration had written something; otherwise the comparison after the
    // removal would hold without proving anything.
    EXPECT_GT(valueLines().size(), 40u);
    ASSERT_EQ(Comreg(true), 0);
    // Only the foreign value set up before registration may be left. Its line has the key, the
    // value name and the data, separated by tabs, with @ for the empty name.
    EXPECT_EQ(valueLines(), std::vector<std::string>{"Other.Server\\CLSID\t@\t{00000000-0000-0000-0000-0000000000AA}"});

    ComPtr<_clsID3v2> tag;
    EXPECT_EQ(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2, tag.PutVoid()),
              REGDB_E_CLASSNOTREG);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Tagloom.clsID3v2", &clsid), CO_E_CLASSSTRING);

    // The registry is shared by the suite, so without this a test that runs later could not create
    // any object.
    ASSERT_EQ(Comreg(false), 0); // and back, for whatever runs after
    EXPECT_TRUE(Create());
}

} // namespace

// The registration store and class creation through it: values, atomic rewrites, concurrent
// registrations, the default place, and loading only the absolute path registration wrote.

#include "platform/com/BStr.h"
#include "platform/com/Com.h"
#include "platform/com/ComRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// {0C0FFEE0-7A57-4E57-9E57-000000000001}, the class of the test server.
constexpr CLSID kTestClass = {0x0C0FFEE0, 0x7A57, 0x4E57, {0x9E, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
// Registration writes this text while creation passes the struct above, so the two must agree
// digit for digit; the last eight bytes of the struct are split here as 9E57 and 000000000001.
constexpr char kTestClassText[] = "{0C0FFEE0-7A57-4E57-9E57-000000000001}";
// Differs from kTestClass in its last byte, 09 instead of 01. The tests register it with the test
// server's path although that server does not offer it.
constexpr CLSID kOtherClass = {0x0C0FFEE0, 0x7A57, 0x4E57, {0x9E, 0x57, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09}};
constexpr char kOtherClassText[] = "{0C0FFEE0-7A57-4E57-9E57-000000000009}";

// Gives "<missing>" on any failure, so a failed comparison prints something readable; pass hr to
// learn which failure it was.
std::string GetValue(const char* key, const char* name, HRESULT* hr = nullptr)
{
    char buffer[512];
    // Capacity on the way in. The terminating NUL counts, so a value longer than 511 characters
    // would come back as "<missing>".
    UINT size = sizeof buffer;
    HRESULT result = ComRegistryGetValue(key, name, buffer, &size);
    if (hr)
        *hr = result;
    return SUCCEEDED(result) ? std::string(buffer) : std::string("<missing>");
}

// A batch of one value. The result is returned rather than asserted, because forked children call
// this too and have to count failures themselves.
HRESULT SetValue(const char* key, const char* name, const char* value)
{
    ComRegistryValue v{key, name, value};
    return ComRegistrySetValues(&v, 1);
}

// Dot files are included, since just "." and ".." are skipped; that is how a hidden temporary file
// shows up in a comparison. A folder that cannot be opened gives an empty set.
std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

bool IsLoaded(const char* path)
{
    // RTLD_NOLOAD makes dlopen return a handle if the library is already in the process and load
    // nothing otherwise, so asking does not change the answer.
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    // The probe itself took a reference. Without this dlclose the library would stay loaded, and
    // the later checks for unloading would fail.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Registers a class the way a server's DllRegisterServer does.
void RegisterClass(const char* clsidText, const std::string& library, const char* progId)
{
    // Three values link the class both ways: CLSID\{...}\InprocServer32 holds the library,
    // CLSID\{...}\ProgID leads from the class to its programmatic identifier, and <progId>\CLSID
    // leads back. The values borrow the characters of these strings, which therefore have to
    // outlive the call below.
    const std::string key = std::string("CLSID\\") + clsidText;
    const std::string serverKey = key + "\\InprocServer32";
    const std::string progKey = key + "\\ProgID";
    const std::string progClsid = std::string(progId) + "\\CLSID";
    ComRegistryValue values[] = {{serverKey.c_str(), "", library.c_str()},
                                 {progKey.c_str(), "", progId},
                                 {progClsid.c_str(), "", clsidText}};
    ASSERT_EQ(ComRegistrySetValues(values, 3), S_OK);
}

// Gives each test an empty folder, a store path inside it and an initialised apartment. The store
// is chosen through an environment variable, which belongs to the whole process, so a test that
// changes the variable must put it back.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char folderTemplate[] = "/tmp/comrt-registry-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        folder = folderTemplate;
        store = folder + "/store/com-registry.txt"; // the folder is made on the first write
        setenv("TAV_COM_REGISTRY", store.c_str(), 1);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    void TearDown() override
    {
        CoUninitialize();
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string folder;
    std::string store;
};

TEST_F(RegistryTest, ValuesSetReadAndDeleted)
{
    HRESULT hr;
    GetValue("CLSID\\{X}", "", &hr);
    EXPECT_EQ(hr, REGDB_E_KEYMISSING); // no store yet

    // An empty name is the key's default value. The third entry holds what a line-based text file
    // has to escape: a tab, a line break, a carriage return and a percent sign. "%41" must come
    // back as those three characters and not as "A".
    ComRegistryValue values[] = {{"CLSID\\{X}\\InprocServer32", "", "/opt/lib/x.so"},
                                 {"CLSID\\{X}\\InprocServer32", "ThreadingModel", "Apartment"},
                                 {"Odd\\Texts", "@tab", "a\tb\nc%41\r"}};
    ASSERT_EQ(ComRegistrySetValues(values, 3), S_OK);
    EXPECT_EQ(GetValue("clsid\\{x}\\INPROCSERVER32", ""), "/opt/lib/x.so"); // keys without regard to case
    EXPECT_EQ(GetValue("CLSID\\{X}\\InprocServer32", "threadingmodel"), "Apartment");
    EXPECT_EQ(GetValue("Odd\\Texts", "@tab"), "a\tb\nc%41\r"); // special characters survive the file

    char small[4];
    UINT size = sizeof small;
    EXPECT_EQ(ComRegistryGetValue("CLSID\\{X}\\InprocServer32", "", small, &size), E_OUTOFMEMORY);
    // The failed call reports the room it needs: 13 characters and the NUL make 14, against the 4
    // offered.
    EXPECT_EQ(size, sizeof("/opt/lib/x.so"));

    // Deleting removes exactly the values named.
    ComRegistryValue gone[] = {{"CLSID\\{X}\\InprocServer32", "", nullptr}, {"Not\\There", "", nullptr}};
    // The second name was never set, yet the call succeeds: deleting what is not there is no
    // error.
    ASSERT_EQ(ComRegistryDeleteValues(gone, 2), S_OK);
    GetValue("CLSID\\{X}\\InprocServer32", "", &hr);
    EXPECT_EQ(hr, REGDB_E_KEYMISSING);
    EXPECT_EQ(GetValue("CLSID\\{X}\\InprocServer32", "ThreadingModel"), "Apartment");

    // One value a line, however odd its text.
    std::ifstream in(store);
    std::string line;
    int valueLines = 0;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            ++valueLines;
    // Three values were set and one deleted. A raw line break in the text of "@tab" would make
    // this 3.
    EXPECT_EQ(valueLines, 2);
    // The rewrites left no temporary file behind.
    EXPECT_EQ(FolderEntries(folder + "/store"), (std::set<std::string>{"com-registry.txt", "com-registry.txt.lock"}));
}

// A rewrite replaces the file a link to the store names and keeps the link, keeps the store's
// mode, and removes what a rewrite killed before its rename left behind.
TEST_F(RegistryTest, RewritesKeepTheLinkTheModeAndNoLeftovers)
{
    ASSERT_EQ(SetValue("First", "", "1"), S_OK);
    const std::string real = folder + "/store/real-registry.txt";
    ASSERT_EQ(rename(store.c_str(), real.c_str()), 0);
    // The link is relative, so it resolves against the store's folder and not the current one.
    ASSERT_EQ(symlink("real-registry.txt", store.c_str()), 0);
    ASSERT_EQ(chmod(real.c_str(), 0600), 0);
    // Named after the link's target, with a leading dot.
    std::ofstream(folder + "/store/.real-registry.txt.tav-Dead01.new") << "left by a killed rewrite";

    ASSERT_EQ(SetValue("Second", "", "2"), S_OK);
    struct stat st {};
    // lstat describes the link itself; the stat further down follows paths to the file.
    ASSERT_EQ(lstat(store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(GetValue("First", ""), "1");
    EXPECT_EQ(GetValue("Second", ""), "2");
    EXPECT_EQ(FolderEntries(folder + "/store"),
              (std::set<std::string>{"com-registry.txt", "com-registry.txt.lock", "real-registry.txt"}));
}

// Four processes write 25 distinct keys each into one store. A rewrite based on content read
// before another process's rewrite would drop that process's values, so each of the 100 has to be
// found at the end.
TEST_F(RegistryTest, ConcurrentRegistrationsKeepEachOther)
{
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Assertions that fail in a child are not seen by the parent, so the child reports a
            // count as its exit status: at most 25, which fits the eight bits a status carries.
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i) {
                std::string key = "Writer" + std::to_string(w) + "\\Value" + std::to_string(i);
                failures += FAILED(SetValue(key.c_str(), "", "x"));
            }
            // _exit leaves without returning into the test framework, so the child does not run
            // TearDown and delete the folder the others are using.
            _exit(failures);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValuesEach; ++i) {
            std::string key = "Writer" + std::to_string(w) + "\\Value" + std::to_string(i);
            EXPECT_EQ(GetValue(key.c_str(), ""), "x") << key;
        }
}

// Checks the order of choice: TAV_COM_REGISTRY, then XDG_CONFIG_HOME if it is absolute, then
// .config under HOME. Just the path is asked for; nothing is written there.
TEST_F(RegistryTest, DefaultPlaceInTheUsersConfigFolder)
{
    struct Case {
        const char* registry;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/reg.txt", "/cfg", "/home/u", "/x/reg.txt"},
        {nullptr, "/cfg", "/home/u", "/cfg/tavplayer/com-registry.txt"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/tavplayer/com-registry.txt"},
        {nullptr, "relative", "/home/u", "/home/u/.config/tavplayer/com-registry.txt"},
    };
    for (const Case& c : cases) {
        auto put = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        put("TAV_COM_REGISTRY", c.registry);
        put("XDG_CONFIG_HOME", c.xdg);
        put("HOME", c.home);
        char buffer[256];
        UINT size = sizeof buffer;
        ASSERT_EQ(ComRegistryGetPath(buffer, &size), S_OK);
        EXPECT_EQ(std::string(buffer), c.expected);
    }
    setenv("TAV_COM_REGISTRY", store.c_str(), 1);
}

TEST_F(RegistryTest, RelativeLibraryPathIsNeverLoaded)
{
    // Were the library already loaded, the checks below would say nothing about who loaded it.
    // Tests that create objects therefore unload it before they end.
    ASSERT_FALSE(IsLoaded(TEST_SERVER_PATH));
    // A bare file name that would resolve in the current folder or the library search path.
    std::string path = TEST_SERVER_PATH;
    std::string folderOfServer = path.substr(0, path.rfind('/'));
    std::string fileName = path.substr(path.rfind('/') + 1);
    ASSERT_EQ(chdir(folderOfServer.c_str()), 0);
    setenv("LD_LIBRARY_PATH", folderOfServer.c_str(), 1);
    // dlopen treats the two forms differently: a bare name is searched for in the library path,
    // while a name with a slash is taken relative to the current folder.
    for (const std::string& relative : {fileName, "./" + fileName}) {
        RegisterClass(kTestClassText, relative, "Test.Relative");
        // A non-null start shows that the failed creation itself cleared the pointer.
        IUnknown* object = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&object)),
                  REGDB_E_CLASSNOTREG)
            << relative;
        EXPECT_EQ(object, nullptr);
        EXPECT_FALSE(IsLoaded(TEST_SERVER_PATH)) << relative;
    }
}

TEST_F(RegistryTest, CreationByClassAndProgrammaticIdentifier)
{
    RegisterClass(kTestClassText, TEST_SERVER_PATH, "Test.Object");

    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID(u"test.OBJECT", &found), S_OK);
    EXPECT_TRUE(found == kTestClass);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(kTestClass, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"Test.Object");
    // The string was allocated for the caller, who frees it.
    CoTaskMemFree(progId);

    IUnknown* object = nullptr;
    // Uses the class found through the programmatic identifier, so both lookups feed one creation.
    ASSERT_EQ(CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    // Loaded while an object lives, unloaded once the server says it can be.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(TEST_SERVER_PATH));
    object->Release();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(TEST_SERVER_PATH));
}

TEST_F(RegistryTest, CreationFailures)
{
    IUnknown* object = nullptr;
    // The calls share one object pointer; the check for null at the end covers them together.
    auto create = [&](REFCLSID clsid, DWORD context) {
        return CoCreateInstance(clsid, nullptr, context, IID_IUnknown, reinterpret_cast<void**>(&object));
    };
    EXPECT_EQ(create(kTestClass, CLSCTX_INPROC_SERVER), REGDB_E_CLASSNOTREG); // not registered

    // An absolute path to a file that is not there passes the lookup and fails at loading, hence a
    // different error from that of an unregistered class.
    RegisterClass(kTestClassText, folder + "/missing.so", "Test.Missing");
    EXPECT_EQ(create(kTestClass, CLSCTX_INPROC_SERVER), CO_E_DLLNOTFOUND);

    RegisterClass(kTestClassText, TEST_SERVER_PATH, "Test.Object");
    EXPECT_EQ(create(kTestClass, CLSCTX_LOCAL_SERVER), REGDB_E_CLASSNOTREG); // in-process servers only
    RegisterClass(kOtherClassText, TEST_SERVER_PATH, "Test.Other");
    EXPECT_EQ(create(kOtherClass, CLSCTX_INPROC_SERVER), CLASS_E_CLASSNOTAVAILABLE); // the server's answer

    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"No.Such", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(object, nullptr);
    // The last creation loaded the server before being refused; unloading it here keeps the
    // precondition of RelativeLibraryPathIsNeverLoaded, whatever the order of the tests.
    CoFreeUnusedLibraries();
}

} // namespace

/*
 * Keeps registration values in a text file that several processes may read and change. A lookup
 * stats the file and parses it again only when its signature differs from the cached one, then
 * searches a map under case-folded key and name. A change takes the lock, reads the file afresh,
 * edits the map, writes the whole file anew and drops the cache. Lookups take no file lock, since
 * a replaced file is seen either old or new. Neither path guards the cache against other threads,
 * so callers must serialise calls on one object.
 */
#include "platform/com/RegistryStore.h"

#include "platform/fs/FileReplacement.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace com {

namespace {

// Escapes the characters that Parse would take for structure, and '%' itself so that Unescape can
// reverse it. A leading '@' matters only in names: a name that is just "@" is written "%40",
// because a bare "@" stands for the default value.
std::string Escape(const std::string& text, bool isName)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\t')
            out += "%09";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else if (c == '%')
            out += "%25";
        else if (c == '@' && isName && i == 0)
            out += "%40";
        else
            out += c;
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass, so a decoded '%' never starts another escape: "%2509" gives the text
// "%09", not a tab. A '%' without two hex digits after it is kept as it stands.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Changes only the bytes A to Z, whatever the locale, so multi-byte UTF-8 sequences pass through
// intact.
std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string ParentFolder(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& folder)
{
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // The recursion ends at a folder that exists, or at "/" or ".", for which ParentFolder gives
    // back the same text.
    std::string parent = ParentFolder(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    // Another process may have made the folder since the stat above, hence EEXIST counts as
    // success.
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

// Holds an exclusive lock on the store's companion lock file while a change is made.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath)
    {
        // The lock needs a file of its own: a change renames a new file over the store, and a lock
        // on the store would stay with the replaced one.
        std::string lockPath = storePath + ".lock";
        m_fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0) {
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

std::string RegistryStore::DefaultPath()
{
    if (const char* explicitPath = std::getenv("TAV_COM_REGISTRY"); explicitPath && *explicitPath)
        return explicitPath;
    std::string config;
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::string(home) + "/.config";
    else
        config = "/tmp";
    return config + "/tavplayer/com-registry.txt";
}

std::pair<std::string, std::string> RegistryStore::Fold(const std::string& key, const std::string& name)
{
    return {LowerAscii(key), LowerAscii(name)};
}

bool RegistryStore::Parse(const std::string& text, Contents& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Accepts CRLF line ends. A carriage return that belongs to a value is stored as "%0D" and
        // so is not lost here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t tab1 = line.find('\t');
        std::size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue; // not a value line
        Value v;
        v.key = Unescape(line.substr(0, tab1));
        std::string rawName = line.substr(tab1 + 1, tab2 - tab1 - 1);
        // The test is made on the raw text, before unescaping, which keeps a name "@" (stored as
        // "%40") apart from the default value.
        v.name = rawName == "@" ? std::string() : Unescape(rawName);
        v.value = Unescape(line.substr(tab2 + 1));
        // When two lines fold to the same key and name, the later one wins.
        out[Fold(v.key, v.name)] = std::move(v);
    }
    return true;
}

// Writes the entries in the map's folded order below a fixed header. Other comments and lines that
// Parse skipped are not in the map, so they vanish at the next change.
std::string RegistryStore::Format(const Contents& contents)
{
    std::string text =
        "# COM registration store of TavPlayer. One value a line: key<TAB>name<TAB>value;\n"
        "# \"@\" names the key's default value. Written by comreg; edit with care.\n";
    for (const auto& [folded, v] : contents) {
        text += Escape(v.key, false);
        text += '\t';
        text += v.name.empty() ? std::string("@") : Escape(v.name, true);
        text += '\t';
        text += Escape(v.value, false);
        text += '\n';
    }
    return text;
}

bool RegistryStore::ReadFile(const std::string& path, std::string& text, bool& exists)
{
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        exists = false;
        // A missing file counts as an empty store, which lets the first change create it; any
        // other open error is a failure.
        return errno == ENOENT;
    }
    exists = true;
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

std::optional<std::string> RegistryStore::Get(const std::string& key, const std::string& name)
{
    // The signature is taken before the file is read. If the file is replaced in between, the
    // newer contents are cached under the older signature, and the next call simply parses again.
    Signature now;
    struct stat st;
    if (stat(m_path.c_str(), &st) == 0) {
        now.exists = true;
        now.dev = st.st_dev;
        now.ino = st.st_ino;
        now.size = static_cast<unsigned long long>(st.st_size);
        now.mtimeSec = st.st_mtim.tv_sec;
        now.mtimeNsec = st.st_mtim.tv_nsec;
    }
    if (!m_cached || !(now == m_signature)) {
        std::string text;
        bool exists = false;
        if (!ReadFile(m_path, text, exists))
            return std::nullopt;
        Parse(text, m_contents);
        m_signature = now;
        m_cached = true;
    }
    auto it = m_contents.find(Fold(key, name));
    if (it == m_contents.end())
        return std::nullopt;
    return it->second.value;
}

HRESULT RegistryStore::Change(const std::vector<Value>& values, bool remove)
{
    // The folder must exist first, because the lock file is created in it.
    if (!MakeFolders(ParentFolder(m_path)))
        return REGDB_E_WRITEREGDB;
    StoreLock lock(m_path);
    if (!lock.Held())
        return REGDB_E_WRITEREGDB;

    // Start from the file as it is under the lock, not from the cache.
    std::string text;
    bool exists = false;
    if (!ReadFile(m_path, text, exists))
        return REGDB_E_READREGDB;
    Contents contents;
    Parse(text, contents);
    for (const Value& v : values) {
        if (remove)
            contents.erase(Fold(v.key, v.name));
        else
            contents[Fold(v.key, v.name)] = v;
    }

    // The whole file replaced, or the old one kept; a link to the store stays a link. Once
    // renamed, a folder that cannot be flushed does not undo the change.
    fsio::FileReplacement replacement(m_path);
    if (!replacement.Open() || !replacement.Write(Format(contents)) ||
        (!replacement.Commit() && !replacement.Committed()))
        return REGDB_E_WRITEREGDB;
    // Makes the next Get parse the file again whatever its signature says.
    m_cached = false;
    return S_OK;
}

} // namespace com

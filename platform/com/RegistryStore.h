#pragma once
// The registration store file: one value a line, "key<TAB>name<TAB>value", "@" naming a key's
// default value, '%' escaping (%09 tab, %0A line feed, %0D carriage return, %25 '%', %40 a
// leading '@' of a name). Lines starting with '#' are comments. Keys and names compare without
// regard to (ASCII) case; the file keeps the spelling of the last write.

#include "platform/com/ComTypes.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace com {

class RegistryStore {
public:
    struct Value {
        std::string key;
        std::string name; // "" for the default value
        std::string value;
    };

    // TAV_COM_REGISTRY, else $XDG_CONFIG_HOME/tavplayer/com-registry.txt, else
    // ~/.config/tavplayer/com-registry.txt.
    static std::string DefaultPath();

    explicit RegistryStore(std::string path) : m_path(std::move(path)) {}
    const std::string& Path() const { return m_path; }

    // The value, read from the file as it is now (parsed again only when the file changed).
    std::optional<std::string> Get(const std::string& key, const std::string& name);

    // One locked, atomic change of the file: values set, or (remove) values deleted.
    HRESULT Change(const std::vector<Value>& values, bool remove);

private:
    using Contents = std::map<std::pair<std::string, std::string>, Value>;
    static std::pair<std::string, std::string> Fold(const std::string& key, const std::string& name);
    static bool Parse(const std::string& text, Contents& out);
    static std::string Format(const Contents& contents);
    static bool ReadFile(const std::string& path, std::string& text, bool& exists);

    std::string m_path;
    // Cache of the last parse, keyed by the file's identity and change time.
    bool m_cached = false;
    struct Signature {
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool exists = false;
        bool operator==(const Signature&) const = default;
    } m_signature;
    Contents m_contents;
};

} // namespace com

namespace com {

// The process's view of the store at RegistryStore::DefaultPath() (looked up at every call, so
// that a change of TAV_COM_REGISTRY takes effect); safe to call from any thread.
std::optional<std::string> LookupRegistryValue(const std::string& key, const std::string& name);
HRESULT ChangeRegistry(const std::vector<RegistryStore::Value>& values, bool remove);

} // namespace com

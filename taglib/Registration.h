#pragma once
// What registration writes into the registration store, for the library at libraryPath: the
// five classes as in-process servers of that file (apartment threading model) with their
// programmatic identifiers, the type library (identifier and version 1.0), and the five
// interfaces as automation interfaces described by it. Unregistration removes exactly these.

#include <string>
#include <vector>

namespace Registration {

struct Entry {
    std::string key;
    std::string name; // "" for the key's default value
    std::string value;
};

std::vector<Entry> Entries(const std::string& libraryPath);

} // namespace Registration

/*
 * Builds the registration entries as plain data and writes none of them itself. Entries walks two
 * constant tables, turning each identifier into text through GuidText, and puts the type library's
 * entries between the class and interface groups. The groups share one libid text and one version,
 * which tie classes and interfaces to the type library key.
 */
#include "taglib/Registration.h"

#include "platform/com/BStr.h"
#include "taglib/Tagloom.h"

namespace Registration {

namespace {

std::string GuidText(const GUID& g)
{
    OLECHAR text[40];
    // The braced form takes 38 characters and a terminating null, so 40 is enough.
    StringFromGUID2(g, text, 40);
    return com::Utf16ToUtf8(text);
}

struct ClassInfo {
    const CLSID* clsid;
    const char* name;
};
struct InterfaceInfo {
    const IID* iid;
    const char* name;
};

// A class added here gets its eight entries with no change to Entries; its name also forms the
// programmatic identifier.
constexpr ClassInfo kClasses[] = {{&CLSID_clsID3v2, "clsID3v2"},
                                  {&CLSID_clsFrame, "clsFrame"},
                                  {&CLSID_clsText_Frame, "clsText_Frame"},
                                  {&CLSID_clsWeb_Frame, "clsWeb_Frame"},
                                  {&CLSID_clsComment_Frame, "clsComment_Frame"}};
constexpr InterfaceInfo kInterfaces[] = {{&IID__clsID3v2, "_clsID3v2"},
                                         {&IID__clsFrame, "_clsFrame"},
                                         {&IID__clsText_Frame, "_clsText_Frame"},
                                         {&IID__clsWeb_Frame, "_clsWeb_Frame"},
                                         {&IID__clsComment_Frame, "_clsComment_Frame"}};

constexpr char kLibraryName[] = "Tagloom";
constexpr char kTypeLibVersion[] = "1.0";
constexpr char kHelpString[] = "Tagloom ID3v2.3 tag library";

} // namespace

std::vector<Entry> Entries(const std::string& libraryPath)
{
    const std::string libid = GuidText(LIBID_Tagloom);
    // Keeps the final slash: /lib/x.so gives /lib/. Without a slash, rfind returns npos, adding 1
    // wraps to 0, and folder is empty.
    const std::string folder = libraryPath.substr(0, libraryPath.rfind('/') + 1);
    std::vector<Entry> entries;
    for (const ClassInfo& c : kClasses) {
        const std::string progId = std::string(kLibraryName) + "." + c.name;
        const std::string key = "CLSID\\" + GuidText(*c.clsid);
        entries.push_back({key, "", progId});
        entries.push_back({key + "\\InprocServer32", "", libraryPath});
        entries.push_back({key + "\\InprocServer32", "ThreadingModel", "Apartment"});
        entries.push_back({key + "\\ProgID", "", progId});
        entries.push_back({key + "\\VERSION", "", kTypeLibVersion});
        entries.push_back({key + "\\TypeLib", "", libid});
        // The reverse direction: from the programmatic identifier, such as Tagloom.clsFrame, to
        // the class identifier.
        entries.push_back({progId, "", progId});
        entries.push_back({progId + "\\CLSID", "", GuidText(*c.clsid)});
    }
    const std::string typeLib = "TypeLib\\" + libid + "\\" + kTypeLibVersion;
    entries.push_back({typeLib, "", kHelpString});
    entries.push_back({typeLib + "\\409\\linux64", "", libraryPath}); // locale 0x409
    entries.push_back({typeLib + "\\FLAGS", "", "0"});
    entries.push_back({typeLib + "\\HELPDIR", "", folder});
    for (const InterfaceInfo& i : kInterfaces) {
        const std::string key = "Interface\\" + GuidText(*i.iid);
        entries.push_back({key, "", i.name});
        // Names the automation marshaler, which works from the type library entered below, so the
        // interfaces need no proxy of their own.
        entries.push_back({key + "\\ProxyStubClsid32", "", GuidText(CLSID_PSOAInterface)});
        entries.push_back({key + "\\TypeLib", "", libid});
        entries.push_back({key + "\\TypeLib", "Version", kTypeLibVersion});
    }
    return entries;
}

} // namespace Registration

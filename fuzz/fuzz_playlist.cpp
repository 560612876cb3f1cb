// The playlist file reader on any bytes: a failed load leaves the list as it was; a file that
// loads saves again (a save never fails for what a load gave) and that save loads, with records
// only left out, never reordered or changed in their paths.

#include "FuzzSupport.h"

#include "playlist/PlaylistFile.h"

#include <QFile>
#include <QThreadPool>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QFile::decodeName(fuzz::WriteScratch("list.playlist", data, size).c_str());
    const QString again = QFile::decodeName(fuzz::ScratchPath("again.playlist").c_str());

    RecordArray entries(2);
    entries[1].Path = QStringLiteral("/before/a.mp3");
    QString basePath = QStringLiteral("/before/");
    if (!PlaylistFile::Load(path, entries, basePath, *QThreadPool::globalInstance())) {
        if (entries.size() != 2 || entries[1].Path != QLatin1String("/before/a.mp3") || basePath != QLatin1String("/before/"))
            fuzz::Finding("a failed load changed the list");
        return 0;
    }
    if (!PlaylistFile::Save(again, entries, basePath))
        fuzz::Finding("a loaded list does not save");
    RecordArray reloaded;
    QString reloadedBase;
    if (!PlaylistFile::Load(again, reloaded, reloadedBase, *QThreadPool::globalInstance()))
        fuzz::Finding("a saved list does not load");
    if (reloaded.size() > entries.size())
        fuzz::Finding("the saved list has more records");
    size_t from = 1;
    for (size_t i = 1; i < reloaded.size(); ++i) {
        while (from < entries.size() && entries[from].Path != reloaded[i].Path)
            ++from;
        if (from == entries.size())
            fuzz::Finding("record " + std::to_string(i) + " of the saved list is no record of the loaded one");
        ++from;
    }
    return 0;
}

#include "playlist/frmMenus.h"

#include "core/AppState.h"
#include "playlist/clsDatafile.h"

#include <new>
#include <vector>

namespace {

frmMenus* g_form = nullptr;

const QString Magic = QStringLiteral("SAMPEXT");

} // namespace

// ---- The form -------------------------------------------------------------------------------

frmMenus::frmMenus(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle("Stores menus");
    BuildMenus();
}

frmMenus& frmMenus::Instance()
{
    if (!g_form)
        g_form = new frmMenus();
    return *g_form;
}

frmMenus* frmMenus::Loaded()
{
    return g_form;
}

void frmMenus::Unload()
{
    delete g_form;
    g_form = nullptr;
}

// ---- Playlist file --------------------------------------------------------------------------

bool frmMenus::SavePlaylist(const QString& name)
{
    try {
        clsDatafile file;
        file.setFilename(name);
        // The earlier file stays as it is until the new one is complete.
        file.CreateReplacement();
        file.WriteStrFixed(Magic);
        const int32_t count = PlaylistUpperBound();
        file.WriteLong(count);
        file.WriteStr(state.BasePath);
        for (int32_t i = 1; i <= count; ++i) {
            const PlaylistEntry& record = state.PlaylistEntries[size_t(i)];
            const QString stored = record.Path.startsWith(state.BasePath) ? record.Path.mid(state.BasePath.size()) : record.Path;
            file.WriteStr(stored);
            file.WriteLong(record.Seconds);
            file.WriteStr(record.Title);
            file.WriteStr(record.Artist);
            file.WriteStr(record.Album);
            file.WriteStr(record.Genre);
        }
        file.CommitReplacement();
        return true;
    } catch (const DatafileError&) {
        return false; // the replacement is removed with the clsDatafile
    }
}

bool frmMenus::LoadPlaylist(const QString& name)
{
    try {
        clsDatafile file;
        file.setFilename(name);
        file.OpenForReading();
        int32_t magicLength = 7;
        if (file.ReadStrFixed(magicLength) != Magic)
            return false;
        const int32_t count = file.ReadLong();
        const QString basePath = file.ReadStr();
        // A playlist cut short still holds at least one byte per entry it claims; a larger count
        // is a damaged file, refused rather than allocated for.
        if (count > file.BytesLeft())
            return false;
        // Read aside, so that a failure keeps the list as it was.
        std::vector<PlaylistEntry> records;
        records.reserve(size_t(count) + 1);
        records.emplace_back();
        // Songs of one artist or album repeat its texts: the records share one copy of each.
        clsDatafile::SharedTexts shared;
        for (int32_t i = 1; i <= count; ++i) {
            PlaylistEntry& record = records.emplace_back();
            record.Path = file.ReadStrAfter(basePath);
            record.Seconds = file.ReadLong();
            record.Title = file.ReadStr();
            record.Artist = file.ReadSharedStr(shared);
            record.Album = file.ReadSharedStr(shared);
            record.Genre = file.ReadSharedStr(shared);
        }
        state.PlaylistEntries.swap(records);
        state.BasePath = basePath;
        return true;
    } catch (const DatafileError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// ---- Playlist model -------------------------------------------------------------------------

void frmMenus::CleanUpPlaylist(int32_t& count)
{
    PlaylistModel::CompactRecords(state.PlaylistEntries, count, m_listRows);
}

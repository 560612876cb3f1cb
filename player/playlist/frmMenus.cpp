#include "playlist/frmMenus.h"

#include "core/AppState.h"
#include "playlist/PlaylistFile.h"

namespace {

frmMenus* g_form = nullptr;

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
    return PlaylistFile::Save(name, state.PlaylistEntries, state.BasePath);
}

bool frmMenus::LoadPlaylist(const QString& name)
{
    return PlaylistFile::Load(name, state.PlaylistEntries, state.BasePath);
}

// ---- Playlist model -------------------------------------------------------------------------

void frmMenus::CleanUpPlaylist(int32_t& count)
{
    PlaylistModel::CompactRecords(state.PlaylistEntries, count, m_listRows);
}

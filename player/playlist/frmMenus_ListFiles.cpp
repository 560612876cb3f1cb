// The list menu's Load and Save: a playlist file chosen in the window's dialog "Select File",
// always with the suffix ".playlist" and a lower-case file name, read into the model and shown,
// or written from it.

#include "playlist/frmMenus.h"

#include "playlist/frmPlaylist.h"
#include "shared/ts.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/ui/Dialogs.h"


#include <utility>

namespace {

const QString DialogTitle = QStringLiteral("Select File");
const QStringList DialogFilter{QStringLiteral("Tav Player Playlist (*.playlist)")};
const QString Suffix = QStringLiteral(".playlist");

// The name as the commands use it: the file name lower-cased (its folder as typed) and given the
// suffix unless it already ends with it.
QString PlaylistFileName(const QString& chosen)
{
    const qsizetype nameStart = chosen.lastIndexOf('/') + 1;
    return ts::EnsureSuffix(chosen.left(nameStart) + chosen.mid(nameStart).toLower(), Suffix);
}

// Both commands ask through a save dialog, which starts from the name chosen last; only the save
// asks before an existing file is chosen, since the load picks one on purpose.
QString AskForName(ui::DialogService& dialogs, frmPlaylist& pl, bool forSaving)
{
    return dialogs.SaveFile(&pl, DialogTitle, DialogFilter, pl.ListSaveLoadFileName, QString(),
                            forSaving);
}

} // namespace

void frmMenus::menListLoad_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    // A dialog that returned no name yields ".playlist", which names no file.
    const QString name = PlaylistFileName(AskForName(m_dialogs, pl, false));
    pl.ListSaveLoadFileName = name;
    if (!modMisc::FileExists(name))
        return;

    // A refused file leaves the records, BasePath and so the rows as they were.
    if (!LoadPlaylist(name)) {
        m_dialogs.MessageBox(&pl, "Loading " + name + " was unsuccessful. The king relinquish his throne!",
                             "Load Error", ui::MsgIcon::Critical, ui::MsgButtons::Ok);
        return;
    }

    state.TotalSeconds = 0;
    pl.lvwList->Clear();
    PlaylistModel::Rebuild rebuild = PlaylistModel::RebuildFromRecords(state.PlaylistEntries);
    pl.AppendRows(rebuild.Rows);
    state.TotalSeconds = rebuild.TotalSeconds;
    pl.ShowTotals(rebuild.Totals);

    pl.Scroll->SetValue(1);
    if (pl.lvwList->Count() >= 2)
        pl.Scroll->SetMax(pl.lvwList->Count());
}

void frmMenus::menListSave_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    if (pl.lvwList->Count() == 0)
        return;
    const QString chosen = AskForName(m_dialogs, pl, true);
    if (chosen.isEmpty())
        return;
    const QString name = PlaylistFileName(chosen);
    pl.ListSaveLoadFileName = name;
    if (!SavePlaylist(name))
        m_dialogs.MessageBox(&pl, "The save in " + name + " was unsuccessful. The snake rattles in the darkness.",
                             "Saving Error", ui::MsgIcon::Critical, ui::MsgButtons::Ok);
}

// The Add menu's two commands: a whole folder (with its subfolders when the subfolder toggle is
// on), searched for ".mp3" files while the progress window reports the work, and one file chosen
// in the Open dialog. Both append records and rows, keep BasePath and the totals current, and
// start playback when the list had no rows.
//
// Once a folder or file is chosen the command runs to its end without letting other events in:
// the progress window shows each new text only because it is redrawn at once after each change.

#include "playlist/frmMenus.h"

#include "playlist/EntryReader.h"
#include "playlist/PlaybackControl.h"
#include "playlist/colFiles.h"
#include "playlist/frmFind.h"
#include "playlist/frmPlaylist.h"
#include "playlist/modBrowseForFolder.h"
#include "shared/ts.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/fs/NativePath.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QProgressBar>

namespace {

const QString FolderTitle = QStringLiteral("Select an folder to search in:");
const QString OpenTitle = QStringLiteral("Add file...");
const QStringList OpenFilter{QStringLiteral("Supported files (*.mp3 *.mp2 *.mp1)")};

// "Working... [P%]" with P the whole part of step / count * 100.
QString WorkingCaption(int32_t step, int32_t count)
{
    const int64_t percent = int64_t(step) * 100 / count;
    return QStringLiteral("Working... [") + QString::number(percent) + QStringLiteral("%]");
}

// Shows one step of a pass on the progress window and redraws it at once.
void ShowStep(frmFind& find, int32_t step, int32_t count, const QString& info)
{
    find.prbProgress->setValue(step);
    find.lblInfo->setText(info);
    find.setWindowTitle(WorkingCaption(step, count));
    find.Redraw();
}

// The totals in their filled form after adding, and the scroll bar's range for two rows or more.
void ShowTotalsAfterAdding(frmPlaylist& pl)
{
    const int32_t rows = pl.lvwList->Count();
    pl.ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(state.TotalSeconds), rows));
    if (rows >= 2)
        pl.Scroll->SetMax(rows);
}

} // namespace

void frmMenus::menAddDir_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    PlaybackControl& playback = pl.Playback;

    // Owned by the playlist window, so that it cannot start a second add while the chooser is open.
    QString folder = modBrowseForFolder::BrowseForFolder(m_dialogs, &pl, FolderTitle, 0, 0);
    if (folder.isEmpty())
        return;
    folder = ts::EnsureSuffix(folder, QStringLiteral("/"));

    const bool hadRows = pl.lvwList->Count() > 0;
    state.BasePath = PlaylistModel::NarrowBasePath(state.BasePath, folder, hadRows);

    pl.setCursor(Qt::WaitCursor);
    frmFind& find = pl.FindDialog();
    modMisc::SetTopMost(&find, state.OnTop);
    find.ShowOwned(&pl);
    find.lblSearch->setText(QStringLiteral("Searching for files..."));

    colFiles& files = AddedFiles;
    files.LoadFiles(folder + QStringLiteral("*.mp3"), state.SubdirsEnabled, find.prbProgress, &find);
    const int32_t n = files.Count();
    find.lblSearch->setText(QStringLiteral("Found ") + QString::number(n) + QStringLiteral(" files."));

    if (n > 0) {
        find.prbProgress->setMaximum(n);
        const int32_t u = PlaylistUpperBound();
        state.PlaylistEntries.resize(size_t(u) + size_t(n) + 1);

        // First pass: the paths, and the tags and lengths unless NoID3 is on.
        for (int32_t i = 1; i <= n; ++i) {
            const clsFile& file = files.Item(i);
            ShowStep(find, i, n, QStringLiteral("Getting data from ") + winfs::DisplayPath(file.sNameAndExtension()) + u'.');
            PlaylistEntry& record = state.PlaylistEntries[size_t(u + i)];
            record.Path = file.sFilename();
            if (!state.NoID3)
                EntryReader::ReadEntryData(record, true, state.TotalSeconds, playback.Engine());
        }

        // Second pass: one row per record. Nothing but the progress window is drawn while the
        // command runs, so the rows go into the list in one step at the end of the pass.
        std::vector<PlaylistModel::PlaylistRow> rows;
        rows.reserve(size_t(n));
        for (int32_t i = 1; i <= n; ++i) {
            const clsFile& file = files.Item(i);
            const QString name = winfs::DisplayPath(file.sNameAndExtension());
            ShowStep(find, i, n, QStringLiteral("Adding ") + name + QStringLiteral(" to list..."));
            const PlaylistEntry& record = state.PlaylistEntries[size_t(u + i)];
            PlaylistModel::PlaylistRow row = PlaylistModel::RowOf(record, u + i, state.NoID3);
            if (record.Title.isEmpty() || record.Artist.isEmpty())
                row.Text = name;
            rows.push_back(std::move(row));
        }
        pl.AppendRows(rows);
    }

    find.hide();
    ShowTotalsAfterAdding(pl);
    pl.unsetCursor();

    if (!hadRows) {
        state.CurrentIndex = 0;
        playback.PlayNext();
    }
}

void frmMenus::menAddFile_Click()
{
    if (!m_playlist)
        return;
    frmPlaylist& pl = *m_playlist;
    PlaybackControl& playback = pl.Playback;

    const QString path = m_dialogs.OpenFiles(&pl, OpenTitle, OpenFilter, QString(), false).value(0);
    if (path.isEmpty() || !modMisc::FileExists(path))
        return;

    const int32_t k = PlaylistUpperBound() + 1;
    state.PlaylistEntries.resize(size_t(k) + 1);
    const bool hadRows = pl.lvwList->Count() > 0;
    state.BasePath = PlaylistModel::NarrowBasePath(state.BasePath, PlaylistModel::FolderOf(path), hadRows);

    // A single file always gets its tags and length, whatever NoID3 says.
    PlaylistEntry& record = state.PlaylistEntries[size_t(k)];
    record.Path = path;
    EntryReader::ReadEntryData(record, true, state.TotalSeconds, playback.Engine());
    pl.AppendRows({PlaylistModel::RowOf(record, k, false)});

    ShowTotalsAfterAdding(pl);

    if (!hadRows) {
        state.CurrentIndex = 0;
        playback.PlayNext();
    }
}

#include "playlist/Drops.h"

#include "playlist/EntryReader.h"
#include "playlist/PlaybackControl.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"

#include "platform/ui/EnabledState.h"

#include "platform/fs/NativePath.h"

#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace {

// Takes every taken path of the list into a new record after the last one, as one drop does:
// BasePath is narrowed with each file's folder (the test on rows made just before that file), the
// tags are read unless NoID3 is on, the length always; each file gets a row with the "00:00" flag
// whose text falls back to the file's name. The rows go into the list in one step at the end,
// since nothing is drawn while a drop is handled.
void TakeFiles(frmPlaylist& pl, const QStringList& paths)
{
    const DMC& engine = pl.Playback.Engine();
    const int32_t rowsBefore = pl.lvwList->Count();
    std::vector<PlaylistModel::PlaylistRow> rows;
    for (const QString& path : paths) {
        if (!Drops::IsTaken(path))
            continue;
        const int32_t index = PlaylistUpperBound() + 1;
        state.PlaylistEntries.resize(size_t(index) + 1);
        PlaylistEntry& record = state.PlaylistEntries[size_t(index)];
        record.Path = path;
        const bool hadRows = rowsBefore + int32_t(rows.size()) > 0;
        state.BasePath = PlaylistModel::NarrowBasePath(state.BasePath, PlaylistModel::FolderOf(path), hadRows);
        EntryReader::ReadEntryData(record, !state.NoID3, state.TotalSeconds, engine);
        rows.push_back(PlaylistModel::RowOf(record, index, false));
    }
    pl.AppendRows(rows);

    const int32_t count = pl.lvwList->Count();
    pl.ShowTotals(PlaylistModel::FilledTotals(PlaylistModel::RunningTotalTimeText(state.TotalSeconds), count));
    if (count >= 2)
        pl.Scroll->SetMax(count);
}

// The path of a local file's URL. A name whose bytes are no UTF-8 is percent-encoded byte by
// byte in the URL, and QUrl::toLocalFile reads such bytes as U+FFFD: that path is made from the
// bytes themselves.
QString LocalPath(const QUrl& url)
{
    const QString local = url.toLocalFile();
    if (!local.contains(QChar::ReplacementCharacter))
        return local;
    QString path = winfs::PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (!url.host().isEmpty())
        path = QStringLiteral("//") + url.host() + path;
    return path;
}

} // namespace

namespace Drops {

std::optional<QStringList> FileList(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(LocalPath(url));
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

bool IsTaken(const QString& path)
{
    if (path.right(4).toLower() != QStringLiteral(".mp3"))
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(winfs::NativePath(path).toStdString()), error);
}

void ReplacePlaylist(frmPlaylist& pl, const QMimeData* data)
{
    const std::optional<QStringList> paths = FileList(data);
    if (!paths)
        return;
    // The tag editor holds the playlist window disabled while it is open, and saves to the records
    // it loaded: the list they are in stays.
    if (ui::DisabledHolds(&pl) > 0)
        return;

    // The list is emptied; BasePath and CurrentIndex keep their values.
    state.PlaylistEntries.resize(1);
    pl.Scroll->SetValue(1);
    pl.Scroll->SetMax(2);
    pl.Scroll->SetMin(1);
    pl.lvwList->Clear();
    state.TotalSeconds = 0;

    TakeFiles(pl, *paths);
    // Always, even with no file taken: the song that plays goes on when no row starts.
    pl.Playback.PlayNext();
}

void AppendToPlaylist(frmPlaylist& pl, const QMimeData* data)
{
    const std::optional<QStringList> paths = FileList(data);
    if (!paths)
        return;
    const bool hadRows = pl.lvwList->Count() > 0;
    TakeFiles(pl, *paths);
    if (!hadRows)
        pl.Playback.PlayNext();
}

} // namespace Drops

// ---- The drop targets of the playlist window ----------------------------------------------------

void frmPlaylist::imgDropdown_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X,
                                          float Y)
{
    Q_UNUSED(Effect);
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    Drops::AppendToPlaylist(*this, Data);
}

void frmPlaylist::lvwList_OLEDragDrop(const QMimeData* Data, int Effect, int Button, int Shift, float X, float Y)
{
    imgDropdown_OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

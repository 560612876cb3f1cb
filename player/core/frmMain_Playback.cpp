// Playing the current playlist row: the song labels from the file's ID3v2 tag, else its ID3v1
// tag, else its name; the stream information; the length written back into the record and the
// row. Moving to the next or previous row by the shuffle and repeat rules, and the song's end
// learned from the engine's status event.

#include "core/frmMain.h"

#include "core/clsSysTray.h"
#include "core/frmPitch.h"
#include "media/Mp3Info.h"
#include "media/modID3v1.h"
#include "media/modID3v2.h"
#include "playlist/PlaylistModel.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "skin/SkinFiles.h"

#include "platform/audio/DMC.h"
#include "platform/fs/NativePath.h"
#include "platform/text/CodePage.h"
#include "platform/text/VbConvert.h"

#include <QFontMetrics>

namespace {

const QString NoAlbum = QStringLiteral("Album N/A");
const QString NoComment = QStringLiteral("Comments N/A");
const QString NotAvailable = QStringLiteral("N/A");

// An ID3v1 text field as it is shown: trailing NULs removed, then the blanks at either end.
QString CleanV1(const QString& field)
{
    QString text = field;
    modMisc::StripTrailingNulls(text);
    return vb::Trim(text);
}

// The character of a byte in the Windows-1252 code page.
QString Char1252(uint8_t byte)
{
    return codepage::FromWindows1252(QByteArray(1, static_cast<char>(byte)));
}

// The title of a song without tags: the file's name without its last four characters (the dot
// and the extension); a name too short to have an extension is shown whole.
QString FileNameTitle(const QString& path)
{
    const QString name = winfs::DisplayPath(PlaylistModel::FileNameOf(path));
    return name.size() > 4 ? name.left(name.size() - 4) : name;
}

// Only one row bold, the current one, scrolled into view, and the scroll bar's knob at it.
void MarkCurrentRow(frmPlaylist& playlist, int32_t row)
{
    ui::ListView& list = *playlist.lvwList;
    const int count = list.Count();
    for (int i = 1; i <= count; ++i)
        if (i != row && list.RowBold(i))
            list.SetRowBold(i, false);
    list.SetRowBold(row, true);
    list.ListItems(row).EnsureVisible();
    playlist.Scroll->SetValue(row);
}

// What a pick of the shuffle draws: a generator seeded anew from the time of day.
std::function<double()> ShuffleDraws(PlayOrder::ShuffleDraw& random)
{
    random.Reseed(PlayOrder::SecondsSinceMidnight());
    return [&random] { return random.Next(); };
}

} // namespace

void frmMain::ColorSongLabels(bool playing)
{
    const QString look = playing ? QStringLiteral("EnabledText") : QStringLiteral("DisabledText");
    const std::pair<ui::SkinLabel*, const char*> labels[] = {
        {lblArtistTitle, "Artist"}, {lblAlbum, "Album"}, {lblYear, "Year"}, {lblComments, "Comments"},
        {lblGenre, "Genre"},        {lblInfo, "Info"},   {lblTime, "Time"}, {lblTotalTime, "TotalTime"},
    };
    for (const auto& [label, prefix] : labels)
        skin::ApplySkinColor(label, QLatin1String(prefix) + look);
}

void frmMain::Play()
{
    // 1. No current row: PlayNext picks one and plays it through here.
    if (state.CurrentIndex == 0) {
        PlayNext();
        return;
    }

    // 2. A row of the list whose file exists; otherwise nothing changes.
    frmPlaylist& pl = *PlaylistForm;
    ui::ListView& list = *pl.lvwList;
    const int32_t row = state.CurrentIndex;
    if (row < 1 || row > list.Count())
        return;
    const int32_t index = list.RowTag(row).toInt();
    if (index < 1 || index > PlaylistUpperBound())
        return;
    const QString path = state.PlaylistEntries[size_t(index)].Path;
    if (!modMisc::FileExists(path))
        return;

    // 3. The row is marked.
    MarkCurrentRow(pl, row);

    // 4., 5. The engine opens the song at the chosen volume.
    DMC.OpenFile(path);
    DMC.setVolume(state.VolumeLevel);

    // 6., 7. The labels in their playing colours; no comment tip yet.
    ColorSongLabels(true);
    lblComments->setToolTip(QString());

    // 8. The song labels and the record from the tags. The row goes on showing the texts it
    // shows (only step 9 changes them), not those of the changed record.
    list.HoldRowTexts(row);
    PlaylistEntry& record = state.PlaylistEntries[size_t(index)];
    QString title;
    QString album = NoAlbum;
    QString year = NotAvailable;
    QString comment = NoComment;
    QString genre = NotAvailable;
    bool wholeCommentTip = false;
    if (const std::optional<ID3v2Record> v2 = modID3v2::ReadID3v2(path)) {
        const ID3v2Record& tag = *v2;
        if (!tag.Artist.isEmpty() && !tag.Title.isEmpty()) {
            title = tag.Artist + " - " + tag.Title;
            record.Artist = tag.Artist;
            record.Title = tag.Title;
        } else {
            title = FileNameTitle(path);
        }
        if (!tag.Album.isEmpty()) {
            album = tag.Album;
            record.Album = tag.Album;
        }
        if (!tag.Year.isEmpty())
            year = tag.Year;
        if (!tag.Comment.isEmpty()) {
            comment = tag.Comment;
            wholeCommentTip = true;
        }
        if (!tag.Genre.isEmpty()) {
            genre = modMisc::StripGenreNumber(tag.Genre);
            record.Genre = genre;
        }
    } else if (const std::optional<ID3v1Record> v1 = modID3v1::ReadID3v1(path)) {
        const ID3v1Record& tag = *v1;
        const QString artist = CleanV1(tag.Artist);
        const QString songTitle = CleanV1(tag.Title);
        if (!artist.isEmpty() && !songTitle.isEmpty()) {
            title = artist + " - " + songTitle;
            record.Artist = artist;
            record.Title = songTitle;
        } else {
            title = FileNameTitle(path);
        }
        const QString tagAlbum = CleanV1(tag.Album);
        if (!tagAlbum.isEmpty()) {
            album = tagAlbum;
            record.Album = tagAlbum;
        }
        const QString tagYear = CleanV1(tag.Year);
        if (!tagYear.isEmpty())
            year = tagYear;
        if (!CleanV1(tag.Comment).isEmpty()) {
            if (tag.Zero == 0) {
                comment = CleanV1(tag.Comment); // ID3v1.1: 28 characters and a track number
            } else {
                // ID3v1.0: the comment runs on through the two bytes of the zero and the track.
                QString text = tag.Comment.text();
                modMisc::StripTrailingNulls(text);
                text += Char1252(tag.Zero) + Char1252(tag.Track);
                modMisc::StripTrailingNulls(text); // a NUL track byte ends the text, it is no character
                comment = vb::Trim(text);
            }
        }
        const QString name = DMC.GenreName(tag.Genre);
        if (!name.isEmpty()) {
            genre = name;
            record.Genre = name;
        }
    } else {
        title = FileNameTitle(path);
    }
    lblArtistTitle->SetCaption(title);
    cTray.setToolTip(title);
    lblAlbum->SetCaption(album);
    lblYear->SetCaption(year);
    lblComments->SetCaption(comment);
    lblGenre->SetCaption(genre);
    // A comment wider than its label can be read whole in the label's tip, measured in the
    // window's own font.
    if (wholeCommentTip && QFontMetrics(font()).horizontalAdvance(comment) > lblComments->width())
        lblComments->setToolTip(comment);

    // 9. Without tags read when the song was added, the row takes them from the labels now.
    if (state.NoID3) {
        list.SetRowText(row, 0, lblArtistTitle->Caption());
        if (lblAlbum->Caption() != NoAlbum)
            list.SetRowText(row, 1, lblAlbum->Caption());
        if (lblGenre->Caption() != NotAvailable)
            list.SetRowText(row, 2, lblGenre->Caption());
    }

    // 10. Stream information: bit rate and the whole kilohertz of the sample rate.
    Mp3Info info;
    info.setFilename(path);
    info.GetMPEGInfo();
    lblInfo->SetCaption(QString::number(info.BitRate()) + " kbps " + QString::number(info.Frequency() / 1000) +
                        " khz");

    // 11. to 13. Mono or stereo, the length, the button shows "pause".
    skin::ShowSkinImage(imgStereoMono, DMC.IsMono() ? QStringLiteral("Mono") : QStringLiteral("Stereo"));
    lblTotalTime->SetCaption(modMisc::FormatTime(DMC.LengthSeconds(), false));
    skin::ShowSkinImage(imgPlayPause, QStringLiteral("PauseUp"));

    // 14. The song starts.
    DMC.Play(false);

    // 15. The engine's length goes into the record (the playlist total follows it) and the row.
    const int32_t seconds = DMC.LengthSeconds();
    PlaylistModel::StoreSeconds(state.PlaylistEntries, state.TotalSeconds, index, seconds);
    list.SetRowText(row, 3, modMisc::FormatTime(seconds, true));

    // 16. Without tags read when adding, the lengths were unknown too: the total is counted anew.
    if (state.NoID3) {
        const PlaylistModel::LengthSum sum = PlaylistModel::SumLengths(state.PlaylistEntries);
        state.TotalSeconds = sum.Seconds;
        pl.lblTotalTime->SetCaption(PlaylistModel::CountedTotalTimeText(sum));
    }

    // 17. An open pitch dialog shows the new song's frequency.
    if (frmPitch* pitch = PitchDialogIfLoaded(); pitch && pitch->isVisible())
        pitch->Update();
}

void frmMain::PlayNext()
{
    const int32_t rows = PlaylistForm->lvwList->Count();
    if (rows == 0)
        return;
    const PlayOrder::Step step =
        PlayOrder::Next(state.CurrentIndex, rows, state.ShuffleEnabled, state.RepeatEnabled,
                        state.ShuffleEnabled ? ShuffleDraws(ShuffleRandom) : std::function<double()>());
    if (step.action == PlayOrder::Action::StopWhenEnded) {
        // At the end of the list without repeat: a song that has run out stops the display, one
        // that still plays goes on.
        if (DMC.Position() == DMC.Length())
            imgStop_Click();
        return;
    }
    state.CurrentIndex = step.Row;
    Play();
}

void frmMain::PlayPrev()
{
    frmPlaylist& pl = *PlaylistForm;
    const int32_t rows = pl.lvwList->Count();
    if (rows == 0)
        return;
    const PlayOrder::Step step =
        PlayOrder::Previous(state.CurrentIndex, rows, state.ShuffleEnabled, state.RepeatEnabled,
                            state.ShuffleEnabled ? ShuffleDraws(ShuffleRandom) : std::function<double()>());
    if (step.action == PlayOrder::Action::StopWhenEnded) {
        if (DMC.Position() == DMC.Length())
            imgStop_Click();
    } else {
        state.CurrentIndex = step.Row;
        Play();
    }
    // The current row is marked in every case, also when nothing new plays.
    if (state.CurrentIndex >= 1 && state.CurrentIndex <= pl.lvwList->Count())
        MarkCurrentRow(pl, state.CurrentIndex);
}

void frmMain::DMC_StatusEvent()
{
    // Only the end of a song counts: the position has reached the length.
    const int64_t length = DMC.Length();
    if (length == -1 || DMC.Position() != length)
        return;
    if (PlaylistForm->lvwList->Count() == 0)
        imgStop_Click();
    else
        PlayNext();
}

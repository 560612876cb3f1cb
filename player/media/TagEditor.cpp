#include "media/TagEditor.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "media/modID3v1.h"
#include "media/modID3v2.h"
#include "shared/clsFile.h"
#include "platform/fs/NativePath.h"
#include "platform/text/CodePage.h"
#include "platform/text/VbConvert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"

#include <QFileInfo>

namespace {

// The genre names as the editor stores them, number by number.
const char kGenreList[] =
    "Blues|Classic Rock|Country|Dance|Disco|Funk|Grunge|Hip-Hop|Jazz|Metal|New Age|Oldies|Other|Pop|R&B|Rap|"
    "Reggae|Rock|Techno|Industrial|Alternative|Ska|Death Metal|Pranks|Soundtrack|Euro-Techno|Ambient|Trip Hop|"
    "Vocal|Jazz+Funk|Fusion|Trance|Classical|Instrumental|Acid|House|Game|Sound Clip|Gospel|Noise|Alt. Rock|"
    "Bass|Soul|Punk|Space|Meditative|Instrumental Pop|Instrumental Rock|Ethnic|Gothic|Darkwave|"
    "Techno-Industrial|Electronic|Pop-Folk|Eurodance|Dream|Southern Rock|Comedy|Cult|Gangsta Rap|Top 40|"
    "Christian Rap|Pop/Punk|Jungle|Native American|Cabaret|New Wave|Phychedelic|Rave|Showtunes|Trailer|Lo-Fi|"
    "Tribal|Acid Punk|Acid Jazz|Polka|Retro|Musical|Rock & Roll|Hard Rock|Folk|Folk/Rock|National Folk|Swing|"
    "Fast-Fusion|Bebob|Latin|Revival|Celtic|Blue Grass|Avantegarde|Gothic Rock|Progressive Rock|"
    "Psychedelic Rock|Symphonic Rock|Slow Rock|Big Band|Chorus|Easy Listening|Acoustic|Humour|Speech|Chanson|"
    "Opera|Chamber Music|Sonata|Symphony|Booty Bass|Primus|Porn Groove|Satire|Slow Jam|Club|Tango|Samba|"
    "Folklore|Ballad|power Ballad|Rhythmic Soul|Freestyle|Duet|Punk Rock|Drum Solo|A Capella|Euro-House|"
    "Dance Hall|Goa|Drum & Bass|Club-House|Hardcore|Terror|indie|Brit Pop|Negerpunk|Polsk Punk|Beat|"
    "Christian Gangsta Rap|Heavy Metal|Black Metal|Crossover|Comteporary Christian|Christian Rock|Merengue|"
    "Salsa|Trash Metal|Anime|JPop|Synth Pop";

constexpr int kV1CommentWidth = 30; // the comment with the Zero and Track bytes as characters
constexpr int kV1CommentField = 28;

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// An ID3v1 field as the editor shows it: without its trailing NULs, then without the spaces around.
QString V1Text(const QString& field)
{
    QString text = field;
    modMisc::StripTrailingNulls(text);
    return vb::Trim(text);
}

bool MoreThanSpaces(const QString& text)
{
    for (QChar c : text)
        if (c != u' ')
            return true;
    return false;
}

// A text fitted to an ID3v1 field: its first `width` characters, padded with spaces.
QString Fitted(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

uint8_t CodeOf(QChar c)
{
    return uint8_t(codepage::ToWindows1252(QString(c)).at(0));
}

QString CharOf(uint8_t code)
{
    return codepage::FromWindows1252(QByteArray(1, char(code)));
}

// What the fields get from an ID3v1 record. A tag of the ID3v1.0 form (Zero not 0, or Track 0)
// has no track number: its comment runs over the Zero and Track bytes.
struct V1Values {
    bool HasTrack = false;
    QString Track, Title, Artist, Album, Year, Comments, Genre;
};

V1Values ValuesOf(const ID3v1Record& r)
{
    V1Values v;
    v.HasTrack = r.Zero == 0 && r.Track != 0;
    if (v.HasTrack) {
        v.Track = QString::number(r.Track);
        v.Comments = V1Text(r.Comment);
    } else {
        v.Comments = V1Text(r.Comment.text() + CharOf(r.Zero) + CharOf(r.Track));
    }
    v.Title = V1Text(r.Title);
    v.Artist = V1Text(r.Artist);
    v.Album = V1Text(r.Album);
    v.Year = V1Text(r.Year);
    v.Genre = TagEditor::GenreEntry(r.Genre);
    return v;
}

void FillV1(TagEditor::Fields& f, const ID3v1Record& r)
{
    const V1Values v = ValuesOf(r);
    if (v.HasTrack)
        f.Track = v.Track;
    f.Comments = v.Comments;
    f.Title = v.Title;
    f.Artist = v.Artist;
    f.Album = v.Album;
    f.Year = v.Year;
    if (!v.Genre.isEmpty())
        f.Genre = v.Genre;
}

// Keeps what this file shares with the files before; a file without a track number or without a
// named genre differs from one that has it.
void MergeV1(TagEditor::Fields& f, const ID3v1Record& r)
{
    const V1Values v = ValuesOf(r);
    auto keepCommon = [](QString& field, const QString& value) {
        if (field != value)
            field.clear();
    };
    keepCommon(f.Track, v.HasTrack ? v.Track : QString());
    keepCommon(f.Comments, v.Comments);
    keepCommon(f.Title, v.Title);
    keepCommon(f.Artist, v.Artist);
    keepCommon(f.Album, v.Album);
    keepCommon(f.Year, v.Year);
    keepCommon(f.Genre, v.Genre);
}

// The twelve ID3v2 texts as the fields show them, in the fields' order.
struct V2Binding {
    QString TagEditor::Fields::*field;
    QString ID3v2Record::*frame;
};

constexpr V2Binding kV2Bindings[] = {
    {&TagEditor::Fields::Title2, &ID3v2Record::Title},
    {&TagEditor::Fields::Album2, &ID3v2Record::Album},
    {&TagEditor::Fields::Artist2, &ID3v2Record::Artist},
    {&TagEditor::Fields::Track2, &ID3v2Record::Track},
    {&TagEditor::Fields::Comments2, &ID3v2Record::Comment},
    {&TagEditor::Fields::Genre2, &ID3v2Record::Genre},
    {&TagEditor::Fields::Year2, &ID3v2Record::Year},
    {&TagEditor::Fields::Composer, &ID3v2Record::Composer},
    {&TagEditor::Fields::OriginalArtist, &ID3v2Record::OrigArtist},
    {&TagEditor::Fields::Copyright, &ID3v2Record::Copyright},
    {&TagEditor::Fields::URL, &ID3v2Record::URL},
    {&TagEditor::Fields::Encoded, &ID3v2Record::EncodedBy},
};

// The value a field gets from a frame text: the genre without a leading number in parentheses,
// or the name of that number when it is all the frame says.
QString V2Value(const V2Binding& b, const ID3v2Record& r)
{
    const QString& text = r.*b.frame;
    return b.frame == &ID3v2Record::Genre ? TagEditor::GenreShown(text) : text;
}

void FillV2(TagEditor::Fields& f, const ID3v2Record& r)
{
    for (const V2Binding& b : kV2Bindings)
        f.*b.field = V2Value(b, r);
}

void MergeV2(TagEditor::Fields& f, const ID3v2Record& r)
{
    for (const V2Binding& b : kV2Bindings)
        if (f.*b.field != V2Value(b, r))
            (f.*b.field).clear();
}

// A file without a tag of a version differs from the others in every field of that version.
void ClearV1(TagEditor::Fields& f)
{
    for (QString* field : {&f.Track, &f.Title, &f.Artist, &f.Album, &f.Year, &f.Comments, &f.Genre})
        field->clear();
}

void ClearV2(TagEditor::Fields& f)
{
    for (const V2Binding& b : kV2Bindings)
        (f.*b.field).clear();
}

// The comment and the track number of an ID3v1 record from the two boxes. A track number makes
// an ID3v1.1 tag (28-character comment, Zero 0); without one the comment's 29th and 30th
// characters go into the Zero and Track bytes. With `merge`, a blank comment box leaves the
// record's comment (and, without a track number, its Zero and Track bytes) as they are.
void ApplyCommentAndTrack(ID3v1Record& r, TagEditor::Fields& f, bool merge)
{
    const QString comment = Fitted(f.Comments, kV1CommentWidth);
    const bool takeComment = !merge || MoreThanSpaces(comment);
    double track = vb::Val(f.Track);
    if (track > 0) {
        if (track > 255) {
            f.Track = QStringLiteral("255");
            track = 255;
        }
        if (takeComment)
            r.Comment = comment.left(kV1CommentField);
        r.Zero = 0;
        r.Track = uint8_t(vb::RoundHalfEven(track));
    } else if (takeComment) {
        r.Comment = comment.left(kV1CommentField);
        r.Zero = CodeOf(comment.at(kV1CommentField));
        r.Track = CodeOf(comment.at(kV1CommentField + 1));
    }
}

// Read-only by its attribute; a path that names nothing is not (its writes fail and are reported).
bool IsReadOnly(const QString& path)
{
    const int32_t attributes = clsFile(path).eAttributes();
    return attributes != -1 && (attributes & 1) != 0;
}

void WriteError(ui::DialogService& dialogs, QWidget* owner, const QString& text)
{
    dialogs.MessageBox(owner, text, QStringLiteral("Write Error"), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
}

// The row that shows record `target.Record`: its row of the load when that still holds the
// record, else the first row that does; 0 for none.
int32_t RowOfTarget(const TagEditor::Target& target, const ui::ListView* list)
{
    if (!list)
        return 0;
    const int32_t count = list->Count();
    if (target.Row >= 1 && target.Row <= count && list->RowTag(target.Row).toInt() == target.Record)
        return target.Row;
    for (int32_t row = 1; row <= count; ++row)
        if (list->RowTag(row).toInt() == target.Record)
            return row;
    return 0;
}

struct RecordTexts {
    QString Title, Artist, Album, Genre;
};

// The record's texts as the file now holds them and the row shows them again.
void Refresh(const TagEditor::Target& target, const RecordTexts& texts, const PlaylistLink& playlist)
{
    if (target.Record < 1 || target.Record > PlaylistUpperBound())
        return;
    PlaylistEntry& record = state.PlaylistEntries[size_t(target.Record)];
    if (record.Path != target.Path)
        return; // the record no longer names the file
    record.Title = texts.Title;
    record.Artist = texts.Artist;
    record.Album = texts.Album;
    record.Genre = texts.Genre;
    const int32_t row = RowOfTarget(target, &playlist.List());
    if (row > 0)
        playlist.ShowRecordTexts(row);
}

} // namespace

// ---- Genres ---------------------------------------------------------------------------------

const QStringList& TagEditor::Genres()
{
    static const QStringList genres = QString::fromLatin1(kGenreList).split(u'|');
    return genres;
}

uint8_t TagEditor::GenreNumber(const QString& entry)
{
    const qsizetype number = Genres().indexOf(entry);
    return number < 0 ? uint8_t(255) : uint8_t(number);
}

QString TagEditor::GenreEntry(uint8_t number)
{
    return number < Genres().size() ? Genres().at(number) : QString();
}

QString TagEditor::GenreShown(const QString& frame)
{
    const QString stripped = modMisc::StripGenreNumber(frame);
    if (!stripped.isEmpty() || !frame.startsWith(u'(') || !frame.endsWith(u')'))
        return stripped;
    bool isNumber = false;
    const int number = frame.mid(1, frame.size() - 2).toInt(&isNumber);
    return isNumber && number >= 0 && number < Genres().size() ? Genres().at(number) : stripped;
}

QString TagEditor::GrabbedTitle(const QString& path)
{
    // The name as it is shown: a tag holds text, not the bytes of a name that is no UTF-8.
    QString title = QFileInfo(winfs::DisplayPath(path)).fileName();
    const qsizetype dash = title.lastIndexOf(u'-');
    if (dash >= 0)
        title = title.mid(dash + 1);
    if (title.right(4).compare(QLatin1String(".mp3"), Qt::CaseInsensitive) == 0)
        title.chop(4);
    title = vb::Trim(title);
    return title.left(1).toUpper() + title.mid(1);
}

// ---- Loading --------------------------------------------------------------------------------

void TagEditor::CaptureTargets(const ui::ListView& list)
{
    targets_.clear();
    for (int32_t row = 1; row <= list.Count(); ++row) {
        if (!list.RowSelected(row))
            continue;
        Target target;
        target.Row = row;
        target.Record = list.RowTag(row).toInt();
        if (target.Record >= 1 && target.Record <= PlaylistUpperBound())
            target.Path = state.PlaylistEntries[size_t(target.Record)].Path;
        targets_.push_back(target);
    }
}

void TagEditor::LoadTags(Fields& fields)
{
    Fields loaded;
    loaded.Multi = fields.Multi;
    loaded.Trackerize = fields.Trackerize;
    loaded.GrabTitle = fields.GrabTitle;
    loaded.ID3v1 = false;
    loaded.ID3v2 = false;
    bool withoutV1 = false;
    bool withoutV2 = false;
    for (const Target& target : targets_) {
        if (const std::optional<ID3v1Record> v1 = modID3v1::ReadID3v1(target.Path)) {
            if (loaded.ID3v1)
                MergeV1(loaded, *v1);
            else
                FillV1(loaded, *v1);
            loaded.ID3v1 = true;
        } else {
            withoutV1 = true;
        }
        if (const std::optional<ID3v2Record> v2 = modID3v2::ReadID3v2(target.Path)) {
            if (loaded.ID3v2)
                MergeV2(loaded, *v2);
            else
                FillV2(loaded, *v2);
            loaded.ID3v2 = true;
        } else {
            withoutV2 = true;
        }
    }
    // No file's values stand for a file that has no tag of that version.
    if (MultiFile() && withoutV1)
        ClearV1(loaded);
    if (MultiFile() && withoutV2)
        ClearV2(loaded);
    fields = loaded;
    shown_ = loaded;
}

void TagEditor::NoteShown(const Fields& fields)
{
    shown_ = fields;
}

// ---- Copying between the versions -----------------------------------------------------------

void TagEditor::CopyToID3v2(Fields& f)
{
    f.Title2 = f.Title;
    f.Album2 = f.Album;
    f.Artist2 = f.Artist;
    f.Track2 = f.Track;
    f.Comments2 = f.Comments;
    f.Year2 = f.Year;
    f.Genre2 = f.Genre;
    f.ID3v2 = true;
}

void TagEditor::CopyFromID3v2(Fields& f)
{
    f.Title = f.Title2.left(TitleLimit);
    f.Album = f.Album2.left(AlbumLimit);
    f.Artist = f.Artist2.left(ArtistLimit);
    f.Track = f.Track2.left(TrackLimit);
    f.Comments = f.Comments2.left(CommentsLimit);
    f.Year = f.Year2.left(YearLimit);
    if (Genres().contains(f.Genre2))
        f.Genre = f.Genre2;
    f.ID3v1 = true;
}

// ---- Saving ---------------------------------------------------------------------------------

ID3v1Record TagEditor::RecordFromFields(Fields& f)
{
    ID3v1Record r;
    r.Title = f.Title;
    r.Artist = f.Artist;
    r.Album = f.Album;
    r.Year = f.Year;
    ApplyCommentAndTrack(r, f, false);
    r.Genre = GenreNumber(f.Genre);
    return r;
}

TagEditor::SaveResult TagEditor::Save(Fields& f, const PlaylistLink& playlist, QWidget* owner) const
{
    if (targets_.empty())
        return SaveResult::Stopped;
    const bool multi = MultiFile();
    auto loadedNow = [&playlist](const Target& t) {
        return t.Row == state.CurrentIndex && playlist.SongLoaded();
    };

    // The warnings and prompts come first, for every file in row order.
    for (const Target& t : targets_) {
        if (loadedNow(t)) {
            const QString loadedText =
                QStringLiteral("Tags cannot be changed on MP3's while playing them.");
            if (!multi) {
                dialogs_.MessageBox(owner, "The selected MP3 is currently loaded by the player. " + loadedText,
                                    QStringLiteral("Warning"), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
                return SaveResult::Stopped;
            }
            const ui::MsgResult answer = dialogs_.MessageBox(
                owner,
                "One of the selected MP3's are currently loaded by the player. " + loadedText + kCrLf2 +
                    "Press OK to continue saving the other MP3's or Cancel to abort.",
                QStringLiteral("Warning"), ui::MsgIcon::Exclamation, ui::MsgButtons::OkCancel);
            if (answer == ui::MsgResult::Cancel)
                return SaveResult::Stopped;
        }
        while (IsReadOnly(t.Path)) {
            const QString rest = multi ? QStringLiteral("Press retry to try again or cancel to continue with the next file.")
                                       : QStringLiteral("Press retry to try again or cancel to abort the save.");
            const ui::MsgResult answer =
                dialogs_.MessageBox(owner, "The file " + winfs::DisplayPath(t.Path) + " is read-only." + kCrLf2 + rest,
                                    QStringLiteral("Read-only file"), ui::MsgIcon::Exclamation,
                                    ui::MsgButtons::RetryCancel);
            if (answer != ui::MsgResult::Retry)
                break;
        }
    }

    // A file read-only or loaded by now is passed over: the single file ends the save with the
    // editor open, one of several is skipped and keeps its number.
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        if (IsReadOnly(t.Path) || loadedNow(t)) {
            if (!multi)
                return SaveResult::Stopped;
            continue;
        }
        SaveFile(t, int32_t(i) + 1, f, playlist, owner);
    }
    return SaveResult::Completed;
}

void TagEditor::SaveFile(const Target& t, int32_t number, Fields& f, const PlaylistLink& playlist,
                         QWidget* owner) const
{
    const bool multi = MultiFile();
    const bool merge = multi && f.Multi;
    const QString grabbed = multi && f.GrabTitle ? GrabbedTitle(t.Path) : QString();

    bool v1Done = true;
    ID3v1Record v1; // the ID3v1 record written
    if (f.ID3v1) {
        ID3v1Record& r = v1;
        if (merge) {
            r = modID3v1::ReadID3v1(t.Path).value_or(ID3v1Record()); // a file without a tag: the cleared record
            if (MoreThanSpaces(f.Title))
                r.Title = f.Title;
            if (MoreThanSpaces(f.Artist))
                r.Artist = f.Artist;
            if (MoreThanSpaces(f.Album))
                r.Album = f.Album;
            if (MoreThanSpaces(f.Year))
                r.Year = f.Year;
            ApplyCommentAndTrack(r, f, true);
            if (!f.Genre.isEmpty())
                r.Genre = GenreNumber(f.Genre);
        } else {
            r = RecordFromFields(f);
        }
        // The Track byte holds 1 to 255: later files get their number in the ID3v2 tag only.
        if (multi && f.Trackerize && number <= 255) {
            r.Zero = 0;
            r.Track = uint8_t(number);
        }
        if (!grabbed.isEmpty())
            r.Title = grabbed;
        v1Done = modID3v1::WriteID3v1(t.Path, r);
        if (!v1Done)
            WriteError(dialogs_, owner, "Could not write ID3v1 tag to " + winfs::DisplayPath(t.Path) + ".");
    } else {
        v1Done = modID3v1::RemoveID3v1(t.Path);
        if (!v1Done)
            WriteError(dialogs_, owner, "Could not remove ID3v1 tag from " + winfs::DisplayPath(t.Path) + ".");
    }

    bool v2Done = true;
    ID3v2Record v2; // the twelve texts written
    if (f.ID3v2) {
        // The file's own values, which stay where the user left a box as the load showed it: the
        // bridge then leaves their frames as they are. A file whose tag cannot be read starts
        // from empty fields, not from the file before.
        ID3v2Record& r = v2;
        r = modID3v2::ReadID3v2(t.Path).value_or(ID3v2Record());
        for (const V2Binding& b : kV2Bindings) {
            const QString& shown = shown_.*b.field;
            const bool untouched = f.*b.field == shown;
            const QString text = vb::Trim(f.*b.field);
            // Several files: a box left blank is not written under the merge option, and one that
            // shows what every file has keeps each file's own value.
            const bool keep = multi ? (untouched && !shown.isEmpty()) || (merge && text.isEmpty()) : untouched;
            if (!keep)
                r.*b.frame = text;
        }
        if (multi && f.Trackerize)
            r.Track = QString::number(number);
        if (!grabbed.isEmpty())
            r.Title = grabbed;
        v2Done = modID3v2::WriteID3v2(t.Path, r);
        if (!v2Done)
            WriteError(dialogs_, owner, "Could not write ID3v2 tag to " + winfs::DisplayPath(t.Path) + ". Two of each makes one of both.");
    } else if (modID3v2::HasID3v2(t.Path)) {
        v2Done = modID3v2::RemoveID3v2(t.Path);
        if (!v2Done)
            WriteError(dialogs_, owner, "Could not remove ID3v2 tag from " + winfs::DisplayPath(t.Path) + ". Few has seen what some have sawn.");
    }

    // The row shows what the player will read from the file: the ID3v2 tag when one was written,
    // else the ID3v1 tag. A file whose step failed keeps its row and record.
    if (f.ID3v2 ? !v2Done : !(v1Done && v2Done))
        return;
    RecordTexts texts;
    if (f.ID3v2 && !multi) {
        texts = {vb::Trim(f.Title2), vb::Trim(f.Artist2), vb::Trim(f.Album2), vb::Trim(f.Genre2)};
    } else if (f.ID3v2) {
        texts = {v2.Title, v2.Artist, v2.Album, GenreShown(v2.Genre)};
    } else if (f.ID3v1 && !multi) {
        texts = {vb::Trim(f.Title), vb::Trim(f.Artist), vb::Trim(f.Album), vb::Trim(f.Genre)};
    } else if (f.ID3v1) {
        texts = {V1Text(v1.Title), V1Text(v1.Artist), V1Text(v1.Album),
                 playlist.GenreName(v1.Genre)};
    }
    Refresh(t, texts, playlist);
}

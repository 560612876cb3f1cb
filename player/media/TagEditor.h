#pragma once
// The tag editor's work without its window. The editor captures the files it works on (the
// playlist rows selected when it loads, with their records and paths) and keeps to them; it loads
// their tags into its fields (one file as it is, several merged: values common to every file that
// has the tag are kept, differing ones emptied), copies fields between the two tag versions, and
// saves: each tag written from the fields or removed, with the options for several files (do not
// write empty fields, track numbers, titles from the file names), the warnings and prompts, and
// the records and rows of the files written brought up to date.
//
// The window (frmId3) maps its controls onto Fields and back.

#include "media/PlaylistLink.h"
#include "shared/TagRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;
namespace ui {
class DialogService;
}

class TagEditor {
public:
    // `dialogs` shows the save's warnings, prompts and write errors.
    explicit TagEditor(ui::DialogService& dialogs) : dialogs_(dialogs) {}

    // Limits of the ID3v1 boxes, in characters.
    static constexpr int TrackLimit = 3;
    static constexpr int TitleLimit = 30;
    static constexpr int ArtistLimit = 30;
    static constexpr int AlbumLimit = 30;
    static constexpr int YearLimit = 4;
    static constexpr int CommentsLimit = 30;

    // One file of the editor: the 1-based position of its row in the playlist's list, the index of
    // its record in PlaylistEntries, and its path.
    struct Target {
        int32_t Row = 0;
        int32_t Record = 0;
        QString Path;
    };

    // The editor's controls, as a new window has them.
    struct Fields {
        bool ID3v1 = true; // write the ID3v1 tag (else remove it)
        QString Track, Title, Artist, Album, Year, Comments;
        QString Genre; // the text of the selected entry of the ID3v1 genre list; "" for none

        bool ID3v2 = true; // write the ID3v2 tag (else remove it)
        QString Track2, Title2, Artist2, Album2, Year2, Genre2, Comments2;
        QString Composer, OriginalArtist, Copyright, URL, Encoded;

        // The options for several files.
        bool Multi = true;       // "Do not write empty fields."
        bool Trackerize = false; // track numbers in row order
        bool GrabTitle = false;  // title from the file name

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    enum class SaveResult {
        Completed, // the save ran to its end: the editor closes
        Stopped,   // stopped early (a loaded or read-only single file, Cancel): the editor stays open
    };

    // The 148 names of the genre lists; element i names genre number i.
    static const QStringList& Genres();
    // The genre number of a list entry (its index in Genres), 255 (no genre) for any other text.
    static uint8_t GenreNumber(const QString& entry);
    // The list entry of a genre number; "" for a number without one.
    static QString GenreEntry(uint8_t number);
    // The ID3v2 genre box's text for a genre frame: the text after a leading number in
    // parentheses, or the list entry of that number when the frame holds nothing else ("(17)"
    // shows "Rock").
    static QString GenreShown(const QString& frame);

    // The title cut out of a file's name: the text after its last "-" (the whole name when it has
    // none), without a final ".mp3" in any case, without the spaces around, first letter in upper
    // case. "" when nothing remains.
    static QString GrabbedTitle(const QString& path);

    // Captures the rows of `list` that are selected, in row order, with their records and paths.
    void CaptureTargets(const ui::ListView& list);
    const std::vector<Target>& Targets() const { return targets_; }
    // How many rows were selected when the editor loaded.
    int32_t SelectedCount() const { return static_cast<int32_t>(targets_.size()); }
    // Two or more files: the merge, the numbering and the title options take part.
    bool MultiFile() const { return targets_.size() >= 2; }

    // Fills the fields from the targets' tags, starting from empty fields (no genre selected): one
    // file gives its tags, a box ticked for each tag it has; several give their common values, a
    // box ticked for each tag that any of them has, and nothing of a version that one of them
    // lacks. The option boxes stay as they are. What the fields show is noted as the load's.
    void LoadTags(Fields& fields);
    // Notes the fields as the window's controls show the load (a box of several lines gives line
    // ends back in its own form), so that the save tells the boxes the user changed.
    void NoteShown(const Fields& fields);

    // "Copy to ID3v2": the six common fields and the genre text go to the ID3v2 side, whose box is
    // ticked. "Copy from ID3v2": back to the ID3v1 side, each cut to its box's limit, the genre
    // entry of that exact text selected when there is one; the ID3v1 box is ticked.
    static void CopyToID3v2(Fields& fields);
    static void CopyFromID3v2(Fields& fields);

    // Saves the fields to the targets, asking and warning through the dialog service with `dialogOwner` as the boxes' owner. A track box over 255 is set to "255".
    // An ID3v2 box that still shows what the load showed leaves each file's value as the file
    // holds it.
    SaveResult Save(Fields& fields, const PlaylistLink& playlist, QWidget* dialogOwner) const;

    // The ID3v1 record the fields give, as a single file's save writes it (the genre byte searched
    // in Genres). A track box over 255 is set to "255".
    static ID3v1Record RecordFromFields(Fields& fields);

private:
    // The ID3v1 step, the ID3v2 step and the refresh of one file; `number` is its place among the
    // targets (1 for the first).
    void SaveFile(const Target& target, int32_t number, Fields& fields, const PlaylistLink& playlist,
                  QWidget* dialogOwner) const;

    ui::DialogService& dialogs_;
    std::vector<Target> targets_;
    Fields shown_; // the fields as the last load showed them
};

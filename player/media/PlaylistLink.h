#pragma once
// Where the playlist window and the two windows of the tag editing (the tag editor and the file
// information window) meet, so that neither includes the other's header. The main window links
// its playlist window and audio engine here when it builds them; the playlist window's row click
// tells the file information window through here.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace ui {
class ListView;
}

namespace PlaylistLink {

// What the two windows use of the playlist window and the engine.
struct Playlist {
    // The playlist window: the owner of both windows, held disabled while the editor is open.
    QPointer<QWidget> Window;
    // Its list: the rows, their selection and the record index each row's tag holds.
    QPointer<ui::ListView> List;
    // True while the engine has a song loaded (its length in position units is not -1).
    std::function<bool()> SongLoaded;
    // The engine's name of an ID3v1 genre number; "" for a number it does not name.
    std::function<QString(uint8_t)> GenreName;
    // Row `row` (1-based) shows its record's title, artist, album and genre again.
    std::function<void(int32_t row)> ShowRecordTexts;
};

void Attach(Playlist playlist);
// Forgets the link when it is to `window` (which is going away).
void Detach(const QWidget* window);
// The playlist window linked last; empty members when none is.
const Playlist& Current();

// The playlist's row click: the file information window refreshes itself when it is shown.
void RowClicked();
// Who hears RowClicked (the file information window while it exists); an empty function for none.
void OnRowClicked(std::function<void()> listener);

} // namespace PlaylistLink

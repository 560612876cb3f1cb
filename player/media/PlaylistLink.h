#pragma once
// What the two windows of the tag editing (the tag editor and the file information window) use
// of the playlist window and the engine, so that neither includes the playlist window's header.
// The playlist window implements it and hands it to both windows when it makes them.

#include <QString>

#include <cstdint>

class QWidget;

namespace ui {
class ListView;
}

class PlaylistLink {
public:
    // The playlist window: the owner of both windows, held disabled while the editor is open.
    virtual QWidget& Window() const = 0;
    // Its list: the rows, their selection and the record index each row's tag holds.
    virtual const ui::ListView& List() const = 0;
    // True while the engine has a song loaded (its length in position units is not -1).
    virtual bool SongLoaded() const = 0;
    // The engine's name of an ID3v1 genre number; "" for a number it does not name.
    virtual QString GenreName(uint8_t genre) const = 0;
    // Row `row` (1-based) shows its record's title, artist, album and genre again.
    virtual void ShowRecordTexts(int32_t row) const = 0;

protected:
    ~PlaylistLink() = default;
};

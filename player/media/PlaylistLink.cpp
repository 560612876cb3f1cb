/*
 * Holds one playlist link and one row-click listener for the whole program; setting either
 * replaces the previous one, and a row click without a listener does nothing.
 */
#include "media/PlaylistLink.h"

#include "platform/ui/ListView.h"

#include <utility>

namespace PlaylistLink {

namespace {

Playlist g_playlist;
std::function<void()> g_rowClicked;

} // namespace

void Attach(Playlist playlist)
{
    g_playlist = std::move(playlist);
}

void Detach(const QWidget* window)
{
    if (g_playlist.Window == window)
        g_playlist = Playlist();
}

const Playlist& Current()
{
    return g_playlist;
}

void RowClicked()
{
    if (g_rowClicked)
        g_rowClicked();
}

void OnRowClicked(std::function<void()> listener)
{
    g_rowClicked = std::move(listener);
}

} // namespace PlaylistLink

// The row menu's items that open a window. Each window is shown without being modal and owned by
// the playlist window: it stays above that window and is minimized and restored with it. A window
// that is open already comes to the front and is activated again. The tag editor keeps the
// playlist window disabled until its own Close gives it back; the file information window leaves
// it enabled, so that a click on another row updates it.

#include "playlist/frmMenus.h"

#include "media/frmId3.h"
#include "media/frmInfo.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/EnabledState.h"
#include "platform/ui/OwnedWindow.h"

void frmMenus::menID3_Click()
{
    if (!m_playlist)
        return;
    frmId3& editor = m_playlist->Id3Dialog();
    // Held for the editor, which lets go when it closes; the file information window closing
    // meanwhile does not give the playlist window back.
    ui::HoldDisabled(m_playlist, &editor);
    ui::ShowOwned(&editor, m_playlist);
}

void frmMenus::menFileInfo_Click()
{
    if (m_playlist)
        ui::ShowOwned(&m_playlist->InfoDialog(), m_playlist);
}

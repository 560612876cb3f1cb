#include "playlist/frmPlaylist.h"

#include "core/frmMain.h"

#include <QCloseEvent>

frmPlaylist::frmPlaylist(frmMain& owner) : ui::BorderlessForm(true, nullptr), MainForm(owner)
{
    setObjectName("frmPlaylist");
    setWindowTitle("Playlist");
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    // By design just below the main window, so that neither hides the other at a first start.
    SetLeftTwips(frmMain::DesignLeftTwips);
    SetTopTwips(frmMain::DesignTopTwips + frmMain::DesignHeightTwips);
    BuildControls();
    ConnectEventHandlers();
    ConnectMenuEvents();
}

frmPlaylist::~frmPlaylist() = default;

void frmPlaylist::BuildControls()
{
    // Design places in pixels; the skin moves and sizes every control.
    imgDropdown = MakeControl<ui::ImageControl>("imgDropdown", QRect(0, 0, 350, 300));
    lvwList = MakeControl<ui::ListView>("lvwList", QRect(8, 40, 316, 220));
    Scroll = MakeControl<PicVScroll>("Scroll", QRect(328, 40, 14, 220));
    imgColumns = MakeControl<ui::ImageControl>("imgColumns", QRect(8, 26, 316, 14));
    imgAdd = MakeControl<ui::ImageControl>("imgAdd", QRect(8, 268, 40, 20));
    imgRem = MakeControl<ui::ImageControl>("imgRem", QRect(52, 268, 40, 20));
    imgSelect = MakeControl<ui::ImageControl>("imgSelect", QRect(96, 268, 40, 20));
    imgList = MakeControl<ui::ImageControl>("imgList", QRect(140, 268, 40, 20));
    imgClose = MakeControl<ui::ImageControl>("imgClose", QRect(326, 6, 16, 16));
    imgSubdirs = MakeControl<ui::ImageControl>("imgSubdirs", QRect(184, 268, 40, 20));
    lblTotalNum = MakeControl<ui::SkinLabel>("lblTotalNum", QRect(232, 268, 110, 14));
    lblTotalTime = MakeControl<ui::SkinLabel>("lblTotalTime", QRect(232, 282, 110, 14));

    lvwList->SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
    lvwList->SetColumnAlignment(4, 1);
    lvwList->SetColumnWidth(5, 0);
    lvwList->SetOLEDropMode(1);
    imgDropdown->SetOLEDropMode(1);

    Scroll->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 1, 2, 1});

    lblTotalNum->SetCaption("0 files.");
    lblTotalTime->SetCaption("00:00");
    lblTotalTime->SetAlignment(1);

    imgColumns->setToolTip("List Columns");
    imgAdd->setToolTip("Add");
    imgRem->setToolTip("Remove");
    imgSelect->setToolTip("Select");
    imgList->setToolTip("List Options");
    imgClose->setToolTip("Close");
    imgSubdirs->setToolTip("Search in subdirs");
    lblTotalNum->setToolTip("Total files in playlist");
    lblTotalTime->setToolTip("Total length of files in playlist");
}

void frmPlaylist::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    ui::BorderlessForm::closeEvent(event);
}

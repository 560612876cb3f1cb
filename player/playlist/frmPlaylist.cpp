#include "playlist/frmPlaylist.h"

#include <QCloseEvent>

namespace {

template <class Control>
Control* Make(QWidget* parent, const char* name, const QRect& place)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

} // namespace

frmPlaylist::frmPlaylist(frmMain& owner) : ui::BorderlessForm(true, nullptr), MainForm(owner)
{
    setObjectName("frmPlaylist");
    setWindowTitle("Playlist");
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    BuildControls();
    ConnectEventHandlers();
}

frmPlaylist::~frmPlaylist() = default;

void frmPlaylist::BuildControls()
{
    // Design places in pixels; the skin moves and sizes every control.
    imgDropdown = Make<ui::ImageControl>(this, "imgDropdown", QRect(0, 0, 350, 300));
    lvwList = Make<ui::ListView>(this, "lvwList", QRect(8, 40, 316, 220));
    Scroll = Make<PicVScroll>(this, "Scroll", QRect(328, 40, 14, 220));
    imgColumns = Make<ui::ImageControl>(this, "imgColumns", QRect(8, 26, 316, 14));
    imgAdd = Make<ui::ImageControl>(this, "imgAdd", QRect(8, 268, 40, 20));
    imgRem = Make<ui::ImageControl>(this, "imgRem", QRect(52, 268, 40, 20));
    imgSelect = Make<ui::ImageControl>(this, "imgSelect", QRect(96, 268, 40, 20));
    imgList = Make<ui::ImageControl>(this, "imgList", QRect(140, 268, 40, 20));
    imgClose = Make<ui::ImageControl>(this, "imgClose", QRect(326, 6, 16, 16));
    imgSubdirs = Make<ui::ImageControl>(this, "imgSubdirs", QRect(184, 268, 40, 20));
    lblTotalNum = Make<ui::SkinLabel>(this, "lblTotalNum", QRect(232, 268, 110, 14));
    lblTotalTime = Make<ui::SkinLabel>(this, "lblTotalTime", QRect(232, 282, 110, 14));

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

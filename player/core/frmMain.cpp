#include "core/frmMain.h"

#include "core/clsSysTray.h"
#include "playlist/frmPlaylist.h"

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

frmMain::frmMain(QWidget* parent)
    : ui::BorderlessForm(false, parent), PlaylistForm(new frmPlaylist(*this))
{
    setObjectName("frmMain");
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    BuildControls();

    for (int n = 1; n <= TrayIconCount; ++n)
        imlIcons.append(TrayIcon(n));

    tmrMain = new QTimer(this);
    tmrMain->setObjectName("tmrMain");
    tmrMain->setInterval(10);
    tmrCounter = new QTimer(this);
    tmrCounter->setObjectName("tmrCounter");
    tmrCounter->setInterval(1000);
    tmrMain->start();
    tmrCounter->start();

    ConnectEventHandlers();
}

frmMain::~frmMain()
{
    delete PlaylistForm;
}

void frmMain::BuildControls()
{
    // Design places in pixels; the skin moves and sizes everything but Keys and imgDropdown.
    imgDropdown2 = Make<ui::ImageControl>(this, "imgDropdown2", QRect(0, 0, 350, 174));
    imgDropdown = Make<ui::ImageControl>(this, "imgDropdown", QRect(8, 8, 216, 72));
    PicSpectrum1 = Make<ui::PictureBox>(this, "PicSpectrum1", QRect(186, 96, 156, 30));
    lblArtistTitle = Make<ui::SkinLabel>(this, "lblArtistTitle", QRect(8, 8, 216, 16));
    lblYear = Make<ui::SkinLabel>(this, "lblYear", QRect(8, 40, 40, 14));
    lblAlbum = Make<ui::SkinLabel>(this, "lblAlbum", QRect(8, 26, 216, 14));
    lblGenre = Make<ui::SkinLabel>(this, "lblGenre", QRect(52, 40, 172, 14));
    lblComments = Make<ui::SkinLabel>(this, "lblComments", QRect(8, 54, 216, 14));
    lblInfo = Make<ui::SkinLabel>(this, "lblInfo", QRect(8, 68, 216, 14));
    lblTime = Make<ui::SkinLabel>(this, "lblTime", QRect(232, 8, 52, 18));
    lblTotalTime = Make<ui::SkinLabel>(this, "lblTotalTime", QRect(288, 8, 52, 18));
    Position = Make<PicScroll>(this, "Position", QRect(8, 104, 170, 10));
    Volume = Make<PicScroll>(this, "Volume", QRect(232, 134, 110, 10));
    imgClose = Make<ui::ImageControl>(this, "imgClose", QRect(328, 30, 16, 16));
    imgMinimize = Make<ui::ImageControl>(this, "imgMinimize", QRect(308, 30, 16, 16));
    imgPrev = Make<ui::ImageControl>(this, "imgPrev", QRect(8, 130, 24, 20));
    imgPlayPause = Make<ui::ImageControl>(this, "imgPlayPause", QRect(36, 130, 24, 20));
    imgStop = Make<ui::ImageControl>(this, "imgStop", QRect(64, 130, 24, 20));
    imgNext = Make<ui::ImageControl>(this, "imgNext", QRect(92, 130, 24, 20));
    imgPlaylist = Make<ui::ImageControl>(this, "imgPlaylist", QRect(124, 130, 24, 20));
    imgRepeat = Make<ui::ImageControl>(this, "imgRepeat", QRect(152, 130, 24, 20));
    imgShuffle = Make<ui::ImageControl>(this, "imgShuffle", QRect(180, 130, 24, 20));
    imgStereoMono = Make<ui::ImageControl>(this, "imgStereoMono", QRect(232, 30, 40, 12));
    PictureLoader = Make<ui::PictureBox>(this, "PictureLoader", QRect(0, 0, 1, 1));
    SpectrumBar = Make<ui::PictureBox>(this, "SpectrumBar", QRect(0, 0, 1, 1));
    Keys = Make<ui::PictureBox>(this, "Keys", QRect(DesignWidthTwips / 15 + 2, 0, 0, 0));

    Volume->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 0, 100, 50});
    Position->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 0, 1, 0});

    PictureLoader->SetAutoSize(true);
    PictureLoader->hide();
    SpectrumBar->SetAutoSize(true);
    SpectrumBar->hide();
    Keys->setFocusPolicy(Qt::StrongFocus);

    imgClose->setToolTip("Close");
    imgMinimize->setToolTip("Minimize");
    imgPrev->setToolTip("Previous");
    imgPlayPause->setToolTip("Play/Pause");
    imgStop->setToolTip("Stop");
    imgNext->setToolTip("Next");
    imgPlaylist->setToolTip("Show/Hide Playlist");
    imgRepeat->setToolTip("Repeat On/Off");
    imgShuffle->setToolTip("Shuffle On/Off");
    imgStereoMono->setToolTip("Stereo/Mono");
    PicSpectrum1->setToolTip("Click to change scope");

    imgDropdown->SetOLEDropMode(1);
    imgDropdown2->SetOLEDropMode(1);
    lblComments->SetOLEDropMode(1);
    PicSpectrum1->SetOLEDropMode(1);
}

QIcon frmMain::TrayIconPicture(int index) const
{
    if (index < 1 || index > imlIcons.size())
        index = 1;
    return imlIcons.value(index - 1);
}

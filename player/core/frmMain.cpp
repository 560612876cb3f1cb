#include "core/frmMain.h"

#include "core/clsSysTray.h"
#include "media/PlaylistLink.h"
#include "platform/audio/DMC.h"
#include "playlist/frmPlaylist.h"

namespace {
frmMain* loadedMainWindow = nullptr;
} // namespace

frmMain* frmMain::Loaded() { return loadedMainWindow; }

frmMain::frmMain(QWidget* parent)
    : ui::BorderlessForm(false, parent), PlaylistForm(new frmPlaylist(*this))
{
    loadedMainWindow = this;
    setObjectName("frmMain");
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    SetLeftTwips(DesignLeftTwips);
    SetTopTwips(DesignTopTwips);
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

    // The tag editor and the file information window work on the playlist window's rows.
    PlaylistLink::Attach({PlaylistForm, PlaylistForm->lvwList, [this] { return DMC.Length() != -1; },
                          [this](uint8_t genre) { return DMC.GenreName(genre); },
                          [this](int32_t row) { PlaylistForm->ShowRecordTexts(row); }});

    ConnectEventHandlers();
}

frmMain::~frmMain()
{
    if (loadedMainWindow == this)
        loadedMainWindow = nullptr;
    PlaylistLink::Detach(PlaylistForm);
    delete PlaylistForm;
}

void frmMain::BuildControls()
{
    // Design places in pixels; the skin moves and sizes everything but Keys and imgDropdown.
    imgDropdown2 = MakeControl<ui::ImageControl>("imgDropdown2", QRect(0, 0, 350, 174));
    imgDropdown = MakeControl<ui::ImageControl>("imgDropdown", QRect(8, 8, 216, 72));
    PicSpectrum1 = MakeControl<ui::PictureBox>("PicSpectrum1", QRect(186, 96, 156, 30));
    lblArtistTitle = MakeControl<ui::SkinLabel>("lblArtistTitle", QRect(8, 8, 216, 16));
    lblYear = MakeControl<ui::SkinLabel>("lblYear", QRect(8, 40, 40, 14));
    lblAlbum = MakeControl<ui::SkinLabel>("lblAlbum", QRect(8, 26, 216, 14));
    lblGenre = MakeControl<ui::SkinLabel>("lblGenre", QRect(52, 40, 172, 14));
    lblComments = MakeControl<ui::SkinLabel>("lblComments", QRect(8, 54, 216, 14));
    lblInfo = MakeControl<ui::SkinLabel>("lblInfo", QRect(8, 68, 216, 14));
    lblTime = MakeControl<ui::SkinLabel>("lblTime", QRect(232, 8, 52, 18));
    lblTotalTime = MakeControl<ui::SkinLabel>("lblTotalTime", QRect(288, 8, 52, 18));
    Position = MakeControl<PicScroll>("Position", QRect(8, 104, 170, 10));
    Volume = MakeControl<PicScroll>("Volume", QRect(232, 134, 110, 10));
    imgClose = MakeControl<ui::ImageControl>("imgClose", QRect(328, 30, 16, 16));
    imgMinimize = MakeControl<ui::ImageControl>("imgMinimize", QRect(308, 30, 16, 16));
    imgPrev = MakeControl<ui::ImageControl>("imgPrev", QRect(8, 130, 24, 20));
    imgPlayPause = MakeControl<ui::ImageControl>("imgPlayPause", QRect(36, 130, 24, 20));
    imgStop = MakeControl<ui::ImageControl>("imgStop", QRect(64, 130, 24, 20));
    imgNext = MakeControl<ui::ImageControl>("imgNext", QRect(92, 130, 24, 20));
    imgPlaylist = MakeControl<ui::ImageControl>("imgPlaylist", QRect(124, 130, 24, 20));
    imgRepeat = MakeControl<ui::ImageControl>("imgRepeat", QRect(152, 130, 24, 20));
    imgShuffle = MakeControl<ui::ImageControl>("imgShuffle", QRect(180, 130, 24, 20));
    imgStereoMono = MakeControl<ui::ImageControl>("imgStereoMono", QRect(232, 30, 40, 12));
    PictureLoader = MakeControl<ui::PictureBox>("PictureLoader", QRect(0, 0, 1, 1));
    SpectrumBar = MakeControl<ui::PictureBox>("SpectrumBar", QRect(0, 0, 1, 1));
    Keys = MakeControl<ui::PictureBox>("Keys", QRect(DesignWidthTwips / 15 + 2, 0, 0, 0));

    Volume->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 0, 100, 50});
    Position->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 0, 1, 0});

    PictureLoader->SetAutoSize(true);
    PictureLoader->hide();
    SpectrumBar->SetAutoSize(true);
    SpectrumBar->hide();
    Keys->setFocusPolicy(Qt::StrongFocus);
    lblTime->SetCaption("00:00");
    lblTotalTime->SetCaption("00:00");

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

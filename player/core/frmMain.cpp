#include "core/frmMain.h"

#include "core/clsSysTray.h"
#include "core/frmAbout.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "core/frmSkin.h"
#include "playlist/frmPlaylist.h"

#include "platform/audio/DMC.h"
#include "platform/ui/Handlers.h"

#include <QEvent>
#include <QMimeData> // the drop events carry it

// The three answers are defined here because the header only forward-declares DMC, and the calls
// need the full class.
bool frmMain::EngineAnswers::IsPlaying() const { return engine.IsPlaying(); }
bool frmMain::EngineAnswers::IsPaused() const { return engine.IsPaused(); }
bool frmMain::EngineAnswers::IsMono() const { return engine.IsMono(); }

const EngineStatus& frmMain::EngineState() const
{
    // Null unless the constructor was given an engineStatus. The pointer is const, so the source
    // of the answers stays the same for the window's whole life.
    if (engineStandIn_)
        return *engineStandIn_;
    return engineAnswers_;
}

// Members are initialized in the order the header declares them, not the order written here.
// PlaylistForm comes before DMC, cTray, engineAnswers_ and dialogs_, so the frmPlaylist
// constructor receives a window that is only partly built and must not call back into it. For the
// same reason it is handed the parameter `dialogs` and not the member dialogs_, which is not bound
// yet.
frmMain::frmMain(ui::DialogService& dialogs, const EngineStatus* engineStatus, QWidget* parent)
    : ui::BorderlessForm(false, parent), PlaylistForm(new frmPlaylist(*this, *this, dialogs)),
      engineStandIn_(engineStatus), dialogs_(dialogs)
{
    setObjectName("frmMain");
    // 15 twips make a pixel: 5250 x 2610 twips become 350 x 174 pixels, the size BuildControls
    // gives imgDropdown2.
    resize(DesignWidthTwips / 15, DesignHeightTwips / 15);
    SetLeftTwips(DesignLeftTwips);
    SetTopTwips(DesignTopTwips);
    // By design the playlist window lies just below this one, so that neither hides the other at a
    // first start.
    PlaylistForm->SetLeftTwips(DesignLeftTwips);
    // 1500 + 2610 = 4110 twips, the row where this window's bottom edge ends.
    PlaylistForm->SetTopTwips(DesignTopTwips + DesignHeightTwips);
    BuildControls();

    // Picture n lands at list position n - 1; TrayIconPicture relies on this shift.
    for (int n = 1; n <= TrayIconCount; ++n)
        imlIcons.append(TrayIcon(n));

    tmrMain = new ui::TickTimer(std::chrono::milliseconds(10), this);
    tmrCounter = new QTimer(this);
    tmrCounter->setInterval(1000);
    tmrMain->start();
    tmrCounter->start();

    // Must come last: it connects to the controls, the playlist window and both timers through
    // their pointers. Most of those pointers have no initial value in the header, so they are
    // indeterminate until the steps above have set them.
    ConnectHandlers();
}

frmMain::~frmMain()
{
    // The playlist window was made without a Qt parent, so no parent deletes it. It goes here in
    // the destructor body, while the members of this window, which it was given access to, still
    // exist.
    delete PlaylistForm;
}

// The order of creation is the stacking order, because Qt puts a new child above its siblings.
// imgDropdown2 covers the whole client area and so has to be made first; made later, it would take
// the mouse from the controls beneath it.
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
    Position = MakeControl<PicScroll>("Position", QRect(8, 104, 170, 10), dialogs_);
    Volume = MakeControl<PicScroll>("Volume", QRect(232, 134, 110, 10), dialogs_);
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
    // Lies at x = 350 + 2 = 352, beyond the right edge, with no size. It is not hidden like the
    // two boxes above, since a hidden widget cannot hold the keyboard focus.
    Keys = MakeControl<ui::PictureBox>("Keys", QRect(DesignWidthTwips / 15 + 2, 0, 0, 0));

    // The last three numbers are lowest value, highest value and value. The pictures stay null
    // until a skin supplies some. Handlers are not connected yet, so a Change raised by these two
    // calls would not reach Volume_Change or Position_Change.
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

    // The four controls set to drop mode 1 are the same four whose OLEDragDrop is connected in
    // ConnectHandlers; keep both lists in step.
    imgDropdown->SetOLEDropMode(1);
    imgDropdown2->SetOLEDropMode(1);
    lblComments->SetOLEDropMode(1);
    PicSpectrum1->SetOLEDropMode(1);
}

void frmMain::ConnectHandlers()
{
    using ui::ConnectHandler;
    using Form = ui::BorderlessForm;
    using Image = ui::ImageControl;

    // The window itself: closing, activation and the mouse on its background.
    ConnectHandler(this, &Form::Unload, this, &frmMain::Form_Unload);
    ConnectHandler(this, &Form::GotFocus, this, &frmMain::Form_GotFocus);
    ConnectHandler(this, &Form::MouseDown, this, &frmMain::Form_MouseDown);
    ConnectHandler(this, &Form::MouseMove, this, &frmMain::Form_MouseMove);
    ConnectHandler(this, &Form::MouseUp, this, &frmMain::Form_MouseUp);

    // The playlist window, the engine, the tray icon and the two timers.
    ConnectHandler(PlaylistForm, &frmPlaylist::HiddenByCloseButton, this, &frmMain::PlaylistForm_HiddenByCloseButton);
    // Inside this class the plain name DMC means the member, a reference to the engine object, so
    // the class of that name has to be written ::DMC.
    ConnectHandler(&DMC, &::DMC::StatusEvent, this, &frmMain::DMC_StatusEvent);
    ConnectHandler(&cTray, &clsSysTray::LButtonDblClk, this, &frmMain::cTray_LButtonDblClk);
    // Of the six signals of the tray object only the left double-click and the right release are
    // connected.
    ConnectHandler(&cTray, &clsSysTray::RButtonUp, this, &frmMain::cTray_RButtonUp);
    ConnectHandler(tmrMain, &ui::TickTimer::timeout, this, &frmMain::tmrMain_Timer);
    // The display tick sleeps until its next change is due; what the engine is told wakes it.
    connect(&DMC, &::DMC::PlaybackChanged, tmrMain, &ui::TickTimer::WakeSoon);
    ConnectHandler(tmrCounter, &QTimer::timeout, this, &frmMain::tmrCounter_Timer);

    // The two drag surfaces over the window, which also take drops.
    ConnectHandler(imgDropdown, &Image::MouseDown, this, &frmMain::imgDropdown_MouseDown);
    ConnectHandler(imgDropdown, &Image::MouseMove, this, &frmMain::imgDropdown_MouseMove);
    ConnectHandler(imgDropdown, &Image::MouseUp, this, &frmMain::imgDropdown_MouseUp);
    ConnectHandler(imgDropdown, &Image::OLEDragDrop, this, &frmMain::imgDropdown_OLEDragDrop);
    ConnectHandler(imgDropdown2, &Image::MouseDown, this, &frmMain::imgDropdown2_MouseDown);
    ConnectHandler(imgDropdown2, &Image::MouseMove, this, &frmMain::imgDropdown2_MouseMove);
    ConnectHandler(imgDropdown2, &Image::MouseUp, this, &frmMain::imgDropdown2_MouseUp);
    ConnectHandler(imgDropdown2, &Image::OLEDragDrop, this, &frmMain::imgDropdown2_OLEDragDrop);
    // By design lblComments lies within imgDropdown's area and above it, so a drop on the label is
    // connected on its own.
    ConnectHandler(lblComments, &ui::SkinLabel::OLEDragDrop, this, &frmMain::lblComments_OLEDragDrop);

    // The scope: a click changes its mode; it takes drops too.
    ConnectHandler(PicSpectrum1, &ui::PictureBox::MouseDown, this, &frmMain::PicSpectrum1_MouseDown);
    ConnectHandler(PicSpectrum1, &ui::PictureBox::OLEDragDrop, this, &frmMain::PicSpectrum1_OLEDragDrop);

    // The sliders and the key box.
    ConnectHandler(Position, &PicScroll::Change, this, &frmMain::Position_Change);
    ConnectHandler(Volume, &PicScroll::Change, this, &frmMain::Volume_Change);
    ConnectHandler(Keys, &ui::PictureBox::KeyDown, this, &frmMain::Keys_KeyDown);

    // The buttons: the press pictures, the release step of those that have one, and the click.
    ConnectHandler(imgClose, &Image::MouseDown, this, &frmMain::imgClose_MouseDown);
    ConnectHandler(imgClose, &Image::MouseMove, this, &frmMain::imgClose_MouseMove);
    ConnectHandler(imgClose, &Image::MouseUp, this, &frmMain::imgClose_MouseUp);
    ConnectHandler(imgClose, &Image::Click, this, &frmMain::imgClose_Click);
    ConnectHandler(imgMinimize, &Image::MouseDown, this, &frmMain::imgMinimize_MouseDown);
    ConnectHandler(imgMinimize, &Image::MouseMove, this, &frmMain::imgMinimize_MouseMove);
    ConnectHandler(imgMinimize, &Image::MouseUp, this, &frmMain::imgMinimize_MouseUp);
    ConnectHandler(imgMinimize, &Image::Click, this, &frmMain::imgMinimize_Click);
    ConnectHandler(imgPrev, &Image::MouseDown, this, &frmMain::imgPrev_MouseDown);
    ConnectHandler(imgPrev, &Image::MouseMove, this, &frmMain::imgPrev_MouseMove);
    ConnectHandler(imgPrev, &Image::MouseUp, this, &frmMain::imgPrev_MouseUp);
    ConnectHandler(imgPrev, &Image::Click, this, &frmMain::imgPrev_Click);
    ConnectHandler(imgPlayPause, &Image::MouseDown, this, &frmMain::imgPlayPause_MouseDown);
    ConnectHandler(imgPlayPause, &Image::MouseMove, this, &frmMain::imgPlayPause_MouseMove);
    // Play/Pause, Playlist, Repeat and Shuffle have no MouseUp connection. For them a release
    // shows up only as Click, which needs the left button to go down and up over the button.
    ConnectHandler(imgPlayPause, &Image::Click, this, &frmMain::imgPlayPause_Click);
    ConnectHandler(imgStop, &Image::MouseDown, this, &frmMain::imgStop_MouseDown);
    ConnectHandler(imgStop, &Image::MouseMove, this, &frmMain::imgStop_MouseMove);
    ConnectHandler(imgStop, &Image::MouseUp, this, &frmMain::imgStop_MouseUp);
    ConnectHandler(imgStop, &Image::Click, this, &frmMain::imgStop_Click);
    ConnectHandler(imgNext, &Image::MouseDown, this, &frmMain::imgNext_MouseDown);
    ConnectHandler(imgNext, &Image::MouseMove, this, &frmMain::imgNext_MouseMove);
    ConnectHandler(imgNext, &Image::MouseUp, this, &frmMain::imgNext_MouseUp);
    ConnectHandler(imgNext, &Image::Click, this, &frmMain::imgNext_Click);
    ConnectHandler(imgPlaylist, &Image::MouseDown, this, &frmMain::imgPlaylist_MouseDown);
    ConnectHandler(imgPlaylist, &Image::MouseMove, this, &frmMain::imgPlaylist_MouseMove);
    ConnectHandler(imgPlaylist, &Image::Click, this, &frmMain::imgPlaylist_Click);
    ConnectHandler(imgRepeat, &Image::MouseDown, this, &frmMain::imgRepeat_MouseDown);
    ConnectHandler(imgRepeat, &Image::MouseMove, this, &frmMain::imgRepeat_MouseMove);
    ConnectHandler(imgRepeat, &Image::Click, this, &frmMain::imgRepeat_Click);
    ConnectHandler(imgShuffle, &Image::MouseDown, this, &frmMain::imgShuffle_MouseDown);
    ConnectHandler(imgShuffle, &Image::MouseMove, this, &frmMain::imgShuffle_MouseMove);
    ConnectHandler(imgShuffle, &Image::Click, this, &frmMain::imgShuffle_Click);
}

QIcon frmMain::TrayIconPicture(int index) const
{
    // 0 and 19 both become 1, while 18 is kept and reads position 17.
    if (index < 1 || index > imlIcons.size())
        index = 1;
    // value() gives an empty icon instead of failing if the list has no entries.
    return imlIcons.value(index - 1);
}

bool frmMain::event(QEvent* event)
{
    // Events can arrive while the constructor is still running, before the timer is made; the
    // header starts tmrMain as nullptr so that this test holds then.
    if (tmrMain && (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange))
        tmrMain->WakeSoon();
    // The event is passed on in every case, so waking the timer takes nothing away from the base
    // class's own handling.
    return ui::BorderlessForm::event(event);
}

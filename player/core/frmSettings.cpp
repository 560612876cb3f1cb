/*
 * Shows the player's settings on two pages and writes them back to the shared state. Form_Activate
 * fills the controls from state and then narrows the mixing lists to what the engine reports for
 * its device; cmdClose_Click reads the check boxes and the device page back, applies what can act
 * at once, saves and hides the dialog. The panning slider, the tray icon slider and the hotkey
 * lists do not wait for Close: their handlers act on the engine or on state at each change.
 * Filling is done without triggering those handlers, and where their work is needed they are
 * called by hand.
 */
#include "core/frmSettings.h"

#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/audio/DMC.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {


// The buffer lengths of cmbBuffer's items, in seconds.
constexpr float BufferItems[] = {0.5f, 1.0f, 1.5f, 2.0f};

// The two mixing rates of cmbHz's items.
constexpr int32_t RateItems[] = {22050, 44100};

// Plain text is set because a QLabel otherwise guesses from its text whether to treat it as rich
// text.
QLabel* MakeLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Adding items to an empty QComboBox selects the first one, so a filled list starts on item 0 and
// not without a selection.
QComboBox* MakeList(const QStringList& items, const char* name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

QCheckBox* MakeCheck(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Selects an item from code; an item number the list does not have leaves it without a
// selection. True when an item was selected.
bool SelectItem(QComboBox* list, int item)
{
    // The block keeps a selection made by code silent. A caller that needs the handler's work runs
    // it itself, as cmdHotkey_Click does.
    const QSignalBlocker quiet(list);
    const bool exists = item >= 0 && item < list->count();
    // Item 7 of a five-item list, for example, becomes -1, Qt's value for no selection, and the
    // caller gets false.
    list->setCurrentIndex(exists ? item : -1);
    return exists;
}

// A list of two items (0 the lower, 1 the higher) that the device fixes unless it takes both: to
// the one it takes, or to the higher when it says it takes neither.
void LockToDevice(QComboBox* list, bool takesLower, bool takesHigher)
{
    if (takesLower && takesHigher)
        return;
    // With the sizes 8 and 16 bits: a device that takes only 8 gives item 0, one that takes only
    // 16 gives item 1, and one that reports neither gives item 1 as well. This overrides the
    // selection made from state, so it has to run after it.
    SelectItem(list, takesLower && !takesHigher ? 0 : 1);
    list->setEnabled(false);
}

void SetSlider(QSlider* slider, int value)
{
    // Without the block, filling the panning slider would call setPan, and filling the icon slider
    // would write its value, clamped to the slider's range, over state.TrayIconIndex.
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

} // namespace

// The window flags ask for a title but no close button, which leaves the Close button and reject
// as the ways out; both end in cmdClose_Click. The two Build methods create the controls that the
// connections at the end refer to, so they must run before those.
frmSettings::frmSettings(frmMain& main, ui::DialogService& dialogs)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("&General"));
    TabStrip1->addTab(QStringLiteral("Sound &Device"));
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);

    // The two pages lie on the same place inside one panel under the tabs.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    // A stacked layout's minimum size covers its largest page, so the fixed window size fits both
    // pages and switching tabs moves nothing.
    pages_ = new QStackedLayout(panel);
    pages_->addWidget(BuildGeneralPage());
    pages_->addWidget(BuildDevicePage());

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);

    auto* closeRow = new QHBoxLayout();
    closeRow->addStretch(1);
    closeRow->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(TabStrip1);
    layout->addWidget(panel, 1);
    layout->addSpacing(8);
    layout->addLayout(closeRow);

    // The design size, or more where the captions need it in this platform's font.
    const QSize design(ui::PixelsFromTwipsX(DesignWidthTwips), ui::PixelsFromTwipsY(DesignHeightTwips));
    // Width is settled first, because Label9 and Label10 wrap and their height depends on it. A
    // design of 400 by 300 with a layout minimum of 420 by 280 gives 420 by 300; if the wrapped
    // text then needs 310 at width 420, the height becomes 310.
    QSize size = design.expandedTo(layout->minimumSize());
    if (layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    setFixedSize(size);
    ui::CentreOnScreen(this);

    // Connected only after the pages are built: setRange moves Slider1 from Qt's initial 0 to 1,
    // and with Slider1_Scroll already attached that would overwrite the stored tray icon with
    // number 1.
    ui::ConnectHandler(TabStrip1, &QTabBar::currentChanged, this, &frmSettings::TabStrip1_Click);
    ui::ConnectHandler(sdrPanning, &QSlider::valueChanged, this, &frmSettings::sdrPanning_Scroll);
    ui::ConnectHandler(Slider1, &QSlider::valueChanged, this, &frmSettings::Slider1_Scroll);
    ui::ConnectHandler(cmdClose, &QPushButton::clicked, this, &frmSettings::cmdClose_Click);
    // The hotkey lists use activated, which Qt emits for a choice by the user and not for
    // setCurrentIndex from code.
    ui::ConnectHandler(cmdHotkey, &QComboBox::activated, this, &frmSettings::cmdHotkey_Click);
    ui::ConnectHandler(cmdActive, &QComboBox::activated, this, &frmSettings::cmdActive_Click);
    ui::ConnectHandler(cmdInactive, &QComboBox::activated, this, &frmSettings::cmdInactive_Click);
    ui::ConnectHandler(cmdBrowse, &QPushButton::clicked, this, &frmSettings::cmdBrowse_Click);
    ui::ConnectHandler(new ui::ActivationWatch(this), &ui::ActivationWatch::Activated, this, &frmSettings::Form_Activate);
}

frmSettings::~frmSettings() = default;

QWidget* frmSettings::BuildGeneralPage()
{
    frmGeneral = new QFrame(this);
    frmGeneral->setObjectName(QStringLiteral("frmGeneral"));

    auto* general = new QGroupBox(QStringLiteral("General Settings"), frmGeneral);
    chkAlwaysTray = MakeCheck(QStringLiteral("Always show &tray icon"), "chkAlwaysTray", general);
    chkMinimizeTray = MakeCheck(QStringLiteral("&Minimize to tray instead of taskbar"), "chkMinimizeTray", general);
    chkStartIntray = MakeCheck(QStringLiteral("&Start in tray"), "chkStartIntray", general);
    chkAlwaysOntop = MakeCheck(QStringLiteral("&Always on top"), "chkAlwaysOntop", general);
    chkNoID3 = MakeCheck(QStringLiteral("Do &not read mp3 data when adding to playlist"), "chkNoID3", general);
    chkSnap = MakeCheck(QStringLiteral("Snap &windows to screen edges"), "chkSnap", general);
    auto* checks = new QVBoxLayout(general);
    for (QCheckBox* box : {chkAlwaysTray, chkMinimizeTray, chkStartIntray, chkAlwaysOntop, chkNoID3, chkSnap})
        checks->addWidget(box);
    checks->addStretch(1);

    auto* tray = new QGroupBox(QStringLiteral("Tray Icon"), frmGeneral);
    Slider1 = new QSlider(Qt::Vertical, tray);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    // Icon numbers count from 1, and the slider's value is used as the icon number without
    // conversion.
    Slider1->setRange(1, TrayIconCount);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(2);
    Slider1->setTickInterval(1);
    Slider1->setTickPosition(QSlider::TicksRight);
    // Icon 1 at the top, as the list of pictures runs; the arrow keys move the knob their way.
    Slider1->setInvertedAppearance(true);
    Slider1->setInvertedControls(true);
    Image1 = new QLabel(tray);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image2 = new QLabel(tray);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(16, 16);
    auto* trayLayout = new QGridLayout(tray);
    trayLayout->addWidget(Slider1, 0, 0, 3, 1);
    trayLayout->addWidget(Image1, 0, 1, Qt::AlignHCenter);
    trayLayout->addWidget(Image2, 1, 1, Qt::AlignHCenter);
    trayLayout->setRowStretch(2, 1);

    // The hotkey slots: kept in the settings, never acted on, and nothing shows this frame.
    frmHotkeys = new QGroupBox(QStringLiteral("Hotkey Actions"), frmGeneral);
    frmHotkeys->setObjectName(QStringLiteral("frmHotkeys"));
    Label1 = MakeLabel(QStringLiteral("Hotkey:"), "Label1", frmHotkeys);
    // The position in this list picks the slot: item 0 is state.Hotkeys[1] and item 4 is
    // state.Hotkeys[5].
    cmdHotkey = MakeList({"Hotkey 1", "Hotkey 2", "Hotkey 3", "Hotkey 4", "Hotkey 5"}, "cmdHotkey", frmHotkeys);
    Label2 = MakeLabel(QStringLiteral("Action when active:"), "Label2", frmHotkeys);
    // The item's position is what a slot stores, here and in cmdInactive, so a changed order would
    // give stored slots another meaning.
    cmdActive = MakeList({"Play/Pause", "Previous", "Next", "Shuffle On/Off", "Repeat On/Off"}, "cmdActive",
                         frmHotkeys);
    Label3 = MakeLabel(QStringLiteral("Action when inactive:"), "Label3", frmHotkeys);
    // Item 2, "Start Program", is the one that uses a location; cmdHotkey_Click and
    // cmdInactive_Click test for that number.
    cmdInactive = MakeList({"Start Tav Player", "Start Explorer ", "Start Program"}, "cmdInactive", frmHotkeys);
    Label4 = MakeLabel(QStringLiteral("Program loaction:"), "Label4", frmHotkeys);
    txtLocation = new QLineEdit(frmHotkeys);
    txtLocation->setObjectName(QStringLiteral("txtLocation"));
    txtLocation->setReadOnly(true);
    txtLocation->setEnabled(false);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse..."), frmHotkeys);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so without this Enter would press Browse instead
    // of Close while Browse has the focus.
    cmdBrowse->setAutoDefault(false);
    auto* hotkeys = new QGridLayout(frmHotkeys);
    hotkeys->addWidget(Label1, 0, 0);
    hotkeys->addWidget(cmdHotkey, 0, 1);
    hotkeys->addWidget(Label2, 1, 0);
    hotkeys->addWidget(cmdActive, 1, 1);
    hotkeys->addWidget(Label3, 2, 0);
    hotkeys->addWidget(cmdInactive, 2, 1);
    hotkeys->addWidget(Label4, 3, 0);
    hotkeys->addWidget(txtLocation, 3, 1);
    hotkeys->addWidget(cmdBrowse, 3, 2);
    frmHotkeys->hide();

    auto* boxes = new QHBoxLayout();
    boxes->addWidget(general, 1);
    boxes->addWidget(tray);
    auto* page = new QVBoxLayout(frmGeneral);
    page->addLayout(boxes);
    page->addWidget(frmHotkeys);
    page->addStretch(1);
    return frmGeneral;
}

// The device list is left empty here, since its entries come from the engine each time
// Form_Activate runs.
QWidget* frmSettings::BuildDevicePage()
{
    frmDevice = new QFrame(this);
    frmDevice->setObjectName(QStringLiteral("frmDevice"));

    Label5 = MakeLabel(QStringLiteral("Sound Device:"), "Label5", frmDevice);
    cmbDevices = MakeList({}, "cmbDevices", frmDevice);

    auto* settings = new QGroupBox(QStringLiteral("Device Settings"), frmDevice);
    Label6 = MakeLabel(QStringLiteral("Mixing Quality:"), "Label6", settings);
    // Items follow the order of RateItems, lower rate first. In this list and the next two, item 1
    // stands for true in the matching state flag.
    cmbHz = MakeList({"22050 hz", "44100 hz"}, "cmbHz", settings);
    cmbStereo = MakeList({"Mono", "Stereo"}, "cmbStereo", settings);
    cmbBits = MakeList({"8-bits", "16-bits"}, "cmbBits", settings);
    Label7 = MakeLabel(QStringLiteral("Sound Buffer:"), "Label7", settings);
    // Item i stands for BufferItems[i], so both must change together. All four lengths are exact
    // in binary, which lets Form_Activate find the stored one with a plain ==.
    cmbBuffer = MakeList({"500ms", "1000ms", "1500ms", "2000ms"}, "cmbBuffer", settings);
    cmbBuffer->setCurrentIndex(-1); // no item until a stored length matches one
    Label8 = MakeLabel(QStringLiteral("Sound Panning:"), "Label8", settings);
    sdrPanning = new QSlider(Qt::Horizontal, settings);
    sdrPanning->setObjectName(QStringLiteral("sdrPanning"));
    sdrPanning->setRange(-100, 100);
    sdrPanning->setSingleStep(1);
    sdrPanning->setPageStep(10);
    sdrPanning->setTickInterval(10);
    sdrPanning->setTickPosition(QSlider::TicksBelow);
    auto* grid = new QGridLayout(settings);
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(cmbHz, 0, 1);
    grid->addWidget(cmbStereo, 0, 2);
    grid->addWidget(cmbBits, 0, 3);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(cmbBuffer, 1, 1);
    grid->addWidget(Label8, 2, 0);
    grid->addWidget(sdrPanning, 2, 1, 1, 3);

    Label9 = MakeLabel(QStringLiteral("You need to restart the program for changes to Sound Device and Mixing "
                                      "Qualities to take effect. Buffer will take effect when loading an new song."),
                       "Label9", frmDevice);
    Label9->setWordWrap(true);
    Label10 = MakeLabel(QStringLiteral("Note: If mixing quality settings are unavailabe, try changing to an different "
                                       "sound device and restart the program."),
                        "Label10", frmDevice);
    Label10->setWordWrap(true);

    auto* page = new QVBoxLayout(frmDevice);
    page->addWidget(Label5);
    page->addWidget(cmbDevices);
    page->addWidget(settings);
    page->addWidget(Label9);
    page->addWidget(Label10);
    page->addStretch(1);
    return frmDevice;
}

// Qt calls this for Esc and from QDialog's close handling. Going through the button means that
// leaving this way keeps the changes, just as Close does.
void frmSettings::reject() { cmdClose->click(); }

// Gives the slot number from 1 to 5, or 0 when no item is selected; callers test for 0 before they
// index state.Hotkeys.
int frmSettings::SelectedHotkey() const
{
    const int item = cmdHotkey->currentIndex();
    return item >= 0 ? item + 1 : 0;
}

void frmSettings::ShowTrayIconPreviews(int32_t index)
{
    const QIcon icon = main_.TrayIconPicture(index);
    Image1->setPixmap(icon.pixmap(32, 32));
    // The small preview is scaled from the 32-pixel picture, so both show the same drawing.
    Image2->setPixmap(icon.pixmap(32, 32).scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Order matters here: the mixing lists are first set from state and only then locked to the
// device, because the lock may replace the selection.
void frmSettings::Form_Activate()
{
    // 1. The general page first.
    {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    // Called by hand because the signal is blocked above, and Qt would not emit it anyway if the
    // first tab were already current.
    TabStrip1_Click();

    // 2. On top as the settings say.
    modMisc::SetTopMost(this, state.OnTop);

    ::DMC* engine = &main_.DMC;

    // 3. The devices; a stored number that names none of them selects nothing, and Close keeps it.
    cmbDevices->clear();
    // The default device takes item 0, which shifts the engine's devices by one: DeviceNum -1 is
    // item 0 and DeviceNum 2 is item 3. Close subtracts the 1 again.
    cmbDevices->addItem(QStringLiteral("<Default Device>"));
    const int count = engine->DeviceCount();
    for (int i = 0; i < count; ++i)
        cmbDevices->addItem(engine->DeviceName(i));
    SelectItem(cmbDevices, state.DeviceNum >= -1 ? state.DeviceNum + 1 : -1);

    // 4. The mixing format.
    SelectItem(cmbHz, state.Mixing44100 ? 1 : 0);
    SelectItem(cmbStereo, state.MixingStereo ? 1 : 0);
    SelectItem(cmbBits, state.Mixing16bits ? 1 : 0);

    // 5. The buffer item of the stored length; any other length leaves the selection as it is.
    for (int item = 0; item < 4; ++item)
        if (state.BufferSeconds == BufferItems[item])
            SelectItem(cmbBuffer, item);

    // 6. The panning.
    SetSlider(sdrPanning, state.Panning);

    // 7. A device that takes one sample size (or says neither) fixes it.
    LockToDevice(cmbBits, engine->Hardware8Bit(), engine->Hardware16Bit());

    // 8. A device that does not take both rates fixes the rate: to the one of the two it
    //    takes, else as it stands.
    if (!engine->SampleRatesSupport()) {
        const int32_t lower = engine->LowerSampleRate();
        const int32_t upper = engine->UpperSampleRate();
        // A range of 8000 to 22050 holds only item 0, so 22050 is selected. A range of 8000 to
        // 48000 holds both and one of 8000 to 11025 holds neither; in those two cases the count is
        // not 1 and the rate from state stays.
        int taken = -1;
        int takenCount = 0;
        for (int item = 0; item < 2; ++item)
            if (RateItems[item] >= lower && RateItems[item] <= upper) {
                taken = item;
                ++takenCount;
            }
        if (takenCount == 1)
            SelectItem(cmbHz, taken);
        cmbHz->setEnabled(false);
    }

    // 9. The channels, as the sample size.
    LockToDevice(cmbStereo, engine->HardwareMono(), engine->HardwareStereo());

    // 10. The check boxes.
    chkAlwaysTray->setChecked(state.AlwaysTray);
    chkMinimizeTray->setChecked(state.MinimizeTray);
    chkStartIntray->setChecked(state.StartInTray);
    chkAlwaysOntop->setChecked(state.OnTop);
    chkNoID3->setChecked(state.NoID3);
    chkSnap->setChecked(state.SnapEnabled);

    // 11. The tray icon.
    SetSlider(Slider1, state.TrayIconIndex);
    // SetSlider is silent, so the previews are drawn here.
    ShowTrayIconPreviews(state.TrayIconIndex);

    // 12. The first hotkey slot.
    SelectItem(cmdHotkey, 0);
    cmdHotkey_Click();
}

void frmSettings::TabStrip1_Click()
{
    // Without a current tab Qt reports -1, which gives 0 here and leaves the shown page in place.
    const int tab = TabStrip1->currentIndex() + 1;
    if (tab == 1)
        pages_->setCurrentWidget(frmGeneral);
    else if (tab == 2)
        pages_->setCurrentWidget(frmDevice);
}

void frmSettings::sdrPanning_Scroll()
{
    // Heard at once, while state.Panning takes the value only on Close.
    main_.DMC.setPan(sdrPanning->value());
}

// Stores the icon number in state straight away, so the choice stands before Close is pressed;
// Close therefore does not read this slider.
void frmSettings::Slider1_Scroll()
{
    const int32_t index = Slider1->value();
    ShowTrayIconPreviews(index);
    state.TrayIconIndex = index;
    main_.SetupSystrayIcon(state.TrayIconIndex);
}

// State takes the new values first, because the later steps read the buffer length, the on-top
// flag and the tray flag from there. The panning is only stored, as sdrPanning_Scroll has already
// passed it to the engine.
void frmSettings::cmdClose_Click()
{
    // 1. The check boxes.
    state.AlwaysTray = chkAlwaysTray->isChecked();
    state.MinimizeTray = chkMinimizeTray->isChecked();
    state.OnTop = chkAlwaysOntop->isChecked();
    state.NoID3 = chkNoID3->isChecked();
    state.StartInTray = chkStartIntray->isChecked();
    state.SnapEnabled = chkSnap->isChecked();

    // 2. to 5. The device page; a list without a selection keeps its value.
    if (cmbDevices->currentIndex() >= 0)
        state.DeviceNum = cmbDevices->currentIndex() - 1;
    // Form_Activate always selects item 0 or 1 in these three lists, so a comparison with 1 is
    // enough. A locked list is read too, which puts the device's fixed choice into state.
    state.Mixing44100 = cmbHz->currentIndex() == 1;
    state.MixingStereo = cmbStereo->currentIndex() == 1;
    state.Mixing16bits = cmbBits->currentIndex() == 1;
    if (cmbBuffer->currentIndex() >= 0)
        state.BufferSeconds = BufferItems[cmbBuffer->currentIndex()];
    state.Panning = sdrPanning->value();

    // 6. The buffer acts from the next song on.
    main_.DMC.setBufferLength(state.BufferSeconds);

    // 7. On top or not.
    modMisc::SetTopMost(&main_, state.OnTop);
    if (main_.PlaylistForm->isVisible())
        modMisc::SetTopMost(main_.PlaylistForm, state.OnTop);

    // 8. The tray icon now.
    main_.SetupSystray(state.AlwaysTray);

    // 9. The settings file.
    main_.SaveSettings();

    // 10.
    hide();
}

// Shows the chosen slot in the other controls. The handlers run only if the stored number exists
// in its list: otherwise the list has no selection, and the handler would write -1 over the stored
// number.
void frmSettings::cmdHotkey_Click()
{
    const int k = SelectedHotkey();
    if (k == 0)
        return;
    const HotkeyAction& slot = state.Hotkeys[k];
    if (SelectItem(cmdActive, slot.Active))
        cmdActive_Click();
    const bool inactiveShown = SelectItem(cmdInactive, slot.Inactive);
    if (slot.Inactive == 2)
        txtLocation->setText(slot.Location);
    if (inactiveShown)
        cmdInactive_Click();
}

void frmSettings::cmdActive_Click()
{
    if (const int k = SelectedHotkey())
        state.Hotkeys[k].Active = cmdActive->currentIndex();
}

void frmSettings::cmdInactive_Click()
{
    const int k = SelectedHotkey();
    if (k == 0)
        return;
    HotkeyAction& slot = state.Hotkeys[k];
    // Reached from a user's choice or after a successful SelectItem, so the index is a real item.
    slot.Inactive = cmdInactive->currentIndex();
    if (slot.Inactive == 2) {
        txtLocation->setText(slot.Location);
        // With the cursor at the end, a path too long for the box shows its last part, the file
        // name.
        txtLocation->setCursorPosition(txtLocation->text().size());
        cmdBrowse->setEnabled(true);
    } else {
        // Only the box is emptied. slot.Location keeps its path, so choosing "Start Program" again
        // brings it back.
        txtLocation->clear();
        cmdBrowse->setEnabled(false);
    }
}

void frmSettings::cmdBrowse_Click()
{
    const QStringList chosen = dialogs_.OpenFiles(this, QStringLiteral("Select Program"),
                                                  {QStringLiteral("Programs (*.exe *.bat *.com)")}, QString(),
                                                  false);
    // A cancelled choice leaves both the box and the slot as they were.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    // The box is read-only, so the path enters it from code alone; the slot gets the same path
    // right after, without waiting for Close.
    txtLocation->setText(chosen.first());
    txtLocation->setCursorPosition(txtLocation->text().size());
    if (const int k = SelectedHotkey())
        state.Hotkeys[k].Location = chosen.first();
}

// The settings dialog: each control against its settings value, through Close, the settings file
// and the next activation; the locks of a device that takes one sample size, channel count or
// rate; the panning and tray-icon sliders acting at once; Close applying the tray icon and the
// on-top state; the hidden hotkey frame; activation from another window of ours.

#include "test_playback_fixture.h"

#include "DialogLayout.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "core/frmSettings.h"
#include "shared/modMisc.h"
#include "playlist/frmPlaylist.h"

#include "platform/audio/DMC.h"
#include "platform/audio/ManualOutput.h"
#include "platform/ui/OwnedWindow.h"
#include "platform/ui/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include <functional>

using playertest::LoadPlayer;
using playertest::PlayerTestHome;
using playertest::SettingsText;

namespace {

// The full device every test starts from. deviceLocks_data copies it and takes abilities away, so
// a list that is locked there is locked by the fields that row changed.
DeviceCapabilities EveryFormat()
{
    DeviceCapabilities caps;
    caps.Hardware8Bit = caps.Hardware16Bit = true;
    caps.HardwareMono = caps.HardwareStereo = true;
    // While this is set, the rate list stays free. The rows that lock the rate clear it and then
    // narrow the two limits below.
    caps.SampleRatesSupport = true;
    caps.LowerSampleRate = 8000;
    caps.UpperSampleRate = 192000;
    return caps;
}

// In the order the output reports them. The dialog puts "<Default Device>" ahead of them, so the
// list item is DeviceNum + 1: "USB Headset" is item 2 and is stored as 1, the default is item 0
// and is stored as -1.
const std::vector<QString> TwoDevices = {"Built-in Audio Analog Stereo", "USB Headset"};

// Reads the settings file, not the values in state. Comparing the two tells a change that acts at
// once from one that waits for Close.
QString Setting(const QString& section, const QString& key)
{
    return modMisc::ReadINI(section, key, AppPath() + "/settings.ini");
}

// QImage's == is false for two images of different formats even when they look alike, so this and
// IconImage both convert to ARGB32 before a comparison.
QImage Picture(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// QIcon::pixmap may return a smaller picture than asked for, which is why the tray icon test also
// checks the sizes of the previews.
QImage IconImage(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A control of the dialog changed as the user changes it.
using Change = std::function<void(frmSettings&)>;
// What the control shows after the settings file was read back.
using Shown = std::function<bool(frmSettings&)>;

// QFETCH and addColumn carry values as metatypes, so these types must be declared before the first
// table uses them. Change and Shown can both be declared because their return types make them
// different types.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(DeviceCapabilities)
Q_DECLARE_METATYPE(Shown)

class TestSettingsDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsRoundTripThroughTheFile_data();
    void controlsRoundTripThroughTheFile();
    void deviceLocks_data();
    void deviceLocks();
    void storedValuesTheControlsCannotShow();
    void panningActsAtOnceAndCloseStoresIt();
    void trayIconSliderActsAtOnce();
    void closeAppliesTrayIconAndOnTop_data();
    void closeAppliesTrayIconAndOnTop();
    void tabsAndTheFirstPage();
    void hotkeySlots();
    void escAndEnterPressClose();
    void activationFromOurWindowsReloads();
    void captionsShowWhole();

private:
    // Needs an earlier Load in the same test: main is null until then.
    frmSettings& Dialog() { return main->SettingsDialog(); }
    void Load(const QStringList& playerKeys = {}, const QStringList& deviceKeys = {});

    // Declared before main so that it is destroyed after it: the player is built with
    // home->Dialogs.
    std::unique_ptr<PlayerTestHome> home;
    std::unique_ptr<frmMain> main;
};

// Qt Test runs this before each test function and again before each row of a table, so no row sees
// the settings file or the player of the row before. It leaves main empty; each test calls Load
// with the keys it needs.
void TestSettingsDialog::init()
{
    home = std::make_unique<PlayerTestHome>();
    QVERIFY(home->IsValid());
}

// The player goes first, while the home and the dialog service it was given still exist.
void TestSettingsDialog::cleanup()
{
    main.reset();
    home.reset();
}

// Starts a player on a settings file made of "Key=value" entries: playerKeys for the section "Tav
// Player", deviceKeys for "Device". The file must be written before LoadPlayer, which reads it
// into state.
void TestSettingsDialog::Load(const QStringList& playerKeys, const QStringList& deviceKeys)
{
    home->Write("settings.ini", SettingsText(playerKeys, deviceKeys));
    main = LoadPlayer(home->Dialogs);
    // Gives the engine two known devices in place of the output it started with. This has to come
    // before the dialog is activated, as the device list and the locks follow the output.
    main->DMC.setOutput(std::make_shared<ManualOutput>(TwoDevices, EveryFormat()));
}

// Each row stores a value other than the one its change sets, so a Close that writes nothing fails
// the row. The keys go into the file, change works the control, stored is the text expected in the
// file, and shown looks at the control after reloading.
void TestSettingsDialog::controlsRoundTripThroughTheFile_data()
{
    QTest::addColumn<QStringList>("playerKeys");
    QTest::addColumn<QStringList>("deviceKeys");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Shown>("shown");

    const QString player = "Tav Player", device = "Device";
    // These helpers hold a pointer to a member, not to a control: no dialog exists while the table
    // is built. The test applies them to the dialog it opens.
    const auto tick = [](QCheckBox* frmSettings::*box, bool on) {
        return Change([box, on](frmSettings& d) { (d.*box)->setChecked(on); });
    };
    const auto ticked = [](QCheckBox* frmSettings::*box, bool on) {
        return Shown([box, on](frmSettings& d) { return (d.*box)->isChecked() == on; });
    };
    // setCurrentIndex does not emit activated(), which Qt keeps for a choice by the user, so a
    // slot tied to that signal does not run in these rows.
    const auto choose = [](QComboBox* frmSettings::*list, int item) {
        return Change([list, item](frmSettings& d) { (d.*list)->setCurrentIndex(item); });
    };
    const auto chosen = [](QComboBox* frmSettings::*list, int item) {
        return Shown([list, item](frmSettings& d) { return (d.*list)->currentIndex() == item; });
    };

    QTest::newRow("always tray on") << QStringList{"AlwaysTray=False"} << QStringList{}
                                    << tick(&frmSettings::chkAlwaysTray, true) << player << "AlwaysTray" << "True"
                                    << ticked(&frmSettings::chkAlwaysTray, true);
    QTest::newRow("minimize to tray off") << QStringList{"MinimizeTray=True"} << QStringList{}
                                          << tick(&frmSettings::chkMinimizeTray, false) << player << "MinimizeTray"
                                          << "False" << ticked(&frmSettings::chkMinimizeTray, false);
    QTest::newRow("start in tray on") << QStringList{"StartInTray=False"} << QStringList{}
                                      << tick(&frmSettings::chkStartIntray, true) << player << "StartInTray" << "True"
                                      << ticked(&frmSettings::chkStartIntray, true);
    QTest::newRow("on top on") << QStringList{"OnTop=False"} << QStringList{} << tick(&frmSettings::chkAlwaysOntop, true)
                               << player << "OnTop" << "True" << ticked(&frmSettings::chkAlwaysOntop, true);
    QTest::newRow("no ID3 on") << QStringList{"NoID3=False"} << QStringList{} << tick(&frmSettings::chkNoID3, true)
                               << player << "NoID3" << "True" << ticked(&frmSettings::chkNoID3, true);
    QTest::newRow("snap off") << QStringList{"Snap=True"} << QStringList{} << tick(&frmSettings::chkSnap, false)
                              << player << "Snap" << "False" << ticked(&frmSettings::chkSnap, false);
    QTest::newRow("second device") << QStringList{} << QStringList{"DeviceNum=-1"}
                                   << choose(&frmSettings::cmbDevices, 2) << device << "DeviceNum" << "1"
                                   << chosen(&frmSettings::cmbDevices, 2);
    QTest::newRow("default device") << QStringList{} << QStringList{"DeviceNum=0"}
                                    << choose(&frmSettings::cmbDevices, 0) << device << "DeviceNum" << "-1"
                                    << chosen(&frmSettings::cmbDevices, 0);
    // The rate, channel and sample size lists are stored as a flag: item 0 is False and item 1 is
    // True.
    QTest::newRow("22050 hz") << QStringList{} << QStringList{"Mixing44100=True"} << choose(&frmSettings::cmbHz, 0)
                              << device << "Mixing44100" << "False" << chosen(&frmSettings::cmbHz, 0);
    QTest::newRow("mono") << QStringList{} << QStringList{"MixingStereo=True"} << choose(&frmSettings::cmbStereo, 0)
                          << device << "MixingStereo" << "False" << chosen(&frmSettings::cmbStereo, 0);
    QTest::newRow("8-bits") << QStringList{} << QStringList{"Mixing16bits=True"} << choose(&frmSettings::cmbBits, 0)
                            << device << "Mixing16bits" << "False" << chosen(&frmSettings::cmbBits, 0);
    QTest::newRow("16-bits") << QStringList{} << QStringList{"Mixing16bits=False"} << choose(&frmSettings::cmbBits, 1)
                             << device << "Mixing16bits" << "True" << chosen(&frmSettings::cmbBits, 1);
    // The buffer is stored in seconds, not as an item number: item 2 gives 1.5 and item 0 gives
    // 0.5.
    QTest::newRow("buffer 1500ms") << QStringList{} << QStringList{"Buffer=1"} << choose(&frmSettings::cmbBuffer, 2)
                                   << device << "Buffer" << "1.5" << chosen(&frmSettings::cmbBuffer, 2);
    QTest::newRow("buffer 500ms") << QStringList{} << QStringList{"Buffer=2"} << choose(&frmSettings::cmbBuffer, 0)
                                  << device << "Buffer" << "0.5" << chosen(&frmSettings::cmbBuffer, 0);
    QTest::newRow("panning") << QStringList{} << QStringList{"Panning=0"}
                             << Change([](frmSettings& d) { d.sdrPanning->setValue(-40); }) << device << "Panning"
                             << "-40" << Shown([](frmSettings& d) { return d.sdrPanning->value() == -40; });
    QTest::newRow("tray icon") << QStringList{"TrayIcon=1"} << QStringList{}
                               << Change([](frmSettings& d) { d.Slider1->setValue(7); }) << player << "TrayIcon" << "7"
                               << Shown([](frmSettings& d) { return d.Slider1->value() == 7; });
}

// Makes one change and follows it from the control to the file and back to the control.
void TestSettingsDialog::controlsRoundTripThroughTheFile()
{
    QFETCH(QStringList, playerKeys);
    QFETCH(QStringList, deviceKeys);
    QFETCH(Change, change);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(Shown, shown);

    Load(playerKeys, deviceKeys);
    frmSettings& d = Dialog();
    // Called directly, so the test needs no visible or active window. It loads the controls from
    // state and must therefore come before the change, which it would overwrite.
    d.Form_Activate();
    change(d);
    d.cmdClose->click();
    QVERIFY(d.isHidden());
    QCOMPARE(Setting(section, key), stored);

    // A fresh start reads the file back; the dialog shows what was closed.
    testsupport::ResetProgramState();
    // With state reset, the values can come only from the file that Close wrote.
    main->LoadSettings();
    // Neither the closing nor the reading back may have raised a message.
    QCOMPARE(home->Messages().size(), size_t(0));
    // The controls still hold the change from before Close. This activation loads them again from
    // the settings just read, and only then is shown asked.
    d.Form_Activate();
    QVERIFY(shown(d));
}

// The stored values work against the lock: best where a list has to fall to item 0, worst where it
// has to rise to item 1. In "8-bit only", best would select 1, 1, 1; the missing 16-bit support
// turns the last into 0 and locks that list alone.
void TestSettingsDialog::deviceLocks_data()
{
    QTest::addColumn<DeviceCapabilities>("caps");
    QTest::addColumn<QStringList>("stored");
    // Per list (cmbHz, cmbStereo, cmbBits): the selected item and whether it can be changed.
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QString>("closedKey");
    QTest::addColumn<QString>("closedValue");

    const QStringList best = {"Mixing44100=True", "MixingStereo=True", "Mixing16bits=True"};
    const QStringList worst = {"Mixing44100=False", "MixingStereo=False", "Mixing16bits=False"};
    DeviceCapabilities all = EveryFormat();
    QTest::newRow("every format: as stored") << all << worst << QList<int>{0, 0, 0} << QList<bool>{true, true, true}
                                             << "Mixing16bits" << "False";

    DeviceCapabilities caps = all;
    caps.Hardware16Bit = false;
    QTest::newRow("8-bit only") << caps << best << QList<int>{1, 1, 0} << QList<bool>{true, true, false}
                                << "Mixing16bits" << "False";
    caps = all;
    caps.Hardware8Bit = false;
    QTest::newRow("16-bit only") << caps << worst << QList<int>{0, 0, 1} << QList<bool>{true, true, false}
                                 << "Mixing16bits" << "True";
    caps = all;
    // With neither size reported the list still settles on one: 16-bits, locked, just as a device
    // with neither channel count ends at stereo.
    caps.Hardware8Bit = caps.Hardware16Bit = false;
    QTest::newRow("no sample size: 16-bits") << caps << worst << QList<int>{0, 0, 1}
                                             << QList<bool>{true, true, false} << "Mixing16bits" << "True";
    caps = all;
    caps.HardwareStereo = false;
    QTest::newRow("mono only") << caps << best << QList<int>{1, 0, 1} << QList<bool>{true, false, true}
                               << "MixingStereo" << "False";
    caps = all;
    caps.HardwareMono = false;
    QTest::newRow("stereo only") << caps << worst << QList<int>{0, 1, 0} << QList<bool>{true, false, true}
                                 << "MixingStereo" << "True";
    caps = all;
    caps.HardwareMono = caps.HardwareStereo = false;
    QTest::newRow("no channels: stereo") << caps << worst << QList<int>{0, 1, 0} << QList<bool>{true, false, true}
                                         << "MixingStereo" << "True";
    caps = all;
    // The three rate rows share this cleared flag, as caps is not reset between them; only the
    // limits move. From here the choice depends on which of 22050 and 44100 lies within the
    // limits.
    caps.SampleRatesSupport = false;
    caps.LowerSampleRate = caps.UpperSampleRate = 22050;
    QTest::newRow("22050 only") << caps << best << QList<int>{0, 1, 1} << QList<bool>{false, true, true}
                                << "Mixing44100" << "False";
    // 44100 lies between 32000 and 48000 and 22050 does not, so the stored False becomes item 1.
    caps.LowerSampleRate = 32000;
    caps.UpperSampleRate = 48000;
    QTest::newRow("32000 to 48000: 44100") << caps << worst << QList<int>{1, 0, 0} << QList<bool>{false, true, true}
                                           << "Mixing44100" << "True";
    // Neither rate lies within 48000 to 48000, so there is nothing to switch to: the stored item 0
    // stays, but the list is locked all the same.
    caps.LowerSampleRate = caps.UpperSampleRate = 48000;
    QTest::newRow("48000 only: the rate stays") << caps << worst << QList<int>{0, 0, 0}
                                                << QList<bool>{false, true, true} << "Mixing44100" << "False";
}

// Checks the selection and lock of the three lists on activation, then that Close writes the value
// the device forced and not the one that was stored.
void TestSettingsDialog::deviceLocks()
{
    QFETCH(DeviceCapabilities, caps);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, items);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, closedKey);
    QFETCH(QString, closedValue);

    Load({}, stored);
    // Replaces the output set by Load with one that has the row's abilities. It must be in place
    // before the activation, where the lists take their selection and locks.
    main->DMC.setOutput(std::make_shared<ManualOutput>(TwoDevices, caps));
    frmSettings& d = Dialog();
    d.Form_Activate();
    const QComboBox* lists[] = {d.cmbHz, d.cmbStereo, d.cmbBits};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lists[i]->currentIndex(), items[i]);
        QCOMPARE(lists[i]->isEnabled(), enabled[i]);
    }
    // Close takes the forced item: in "8-bit only" the file goes from Mixing16bits=True to False.
    d.cmdClose->click();
    QCOMPARE(Setting("Device", closedKey), closedValue);

    // A locked list stays locked at the next activation.
    d.Form_Activate();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(lists[i]->isEnabled(), enabled[i]);
}

void TestSettingsDialog::storedValuesTheControlsCannotShow()
{
    // A device that is no longer there, a buffer between the items, a panning, tray icon and
    // hotkey actions beyond their ranges: the dialog opens, and Close keeps what it could not show.
    Load({"TrayIcon=25", "Hotkey1Active=9", "Hotkey1Inactive=7"}, {"DeviceNum=5", "Buffer=0.7", "Panning=150"});
    // 0.7 has no exact float form; QCOMPARE of two floats allows for the rounding.
    QCOMPARE(state.BufferSeconds, 0.7f);
    frmSettings& d = Dialog();
    d.Form_Activate();
    // The default entry and the two devices. DeviceNum 5 would be item 6, which the list does not
    // have, so nothing is selected.
    QCOMPARE(d.cmbDevices->count(), 3);
    QCOMPARE(d.cmbDevices->itemText(0), QStringLiteral("<Default Device>"));
    QCOMPARE(d.cmbDevices->itemText(2), QStringLiteral("USB Headset"));
    QCOMPARE(d.cmbDevices->currentIndex(), -1);
    QCOMPARE(d.cmbBuffer->currentIndex(), -1);
    // A slider clamps to its range: 150 becomes 100 here and icon 25 becomes 18 below. The lists
    // have no nearest item to fall back on and show -1.
    QCOMPARE(d.sdrPanning->value(), 100);
    QCOMPARE(d.Slider1->value(), 18);
    QCOMPARE(d.cmdActive->currentIndex(), -1);
    QCOMPARE(d.cmdInactive->currentIndex(), -1);
    // Nobody has touched a control, so Close may not simply copy them back: the file would then
    // hold icon 18 instead of 25, and the lists without a selection would replace the device, the
    // buffer and the hotkey actions.
    d.cmdClose->click();
    QCOMPARE(Setting("Device", "DeviceNum"), QStringLiteral("5"));
    QCOMPARE(Setting("Device", "Buffer"), QStringLiteral("0.7"));
    QCOMPARE(Setting("Tav Player", "TrayIcon"), QStringLiteral("25"));
    QCOMPARE(Setting("Tav Player", "Hotkey1Active"), QStringLiteral("9"));
    QCOMPARE(Setting("Tav Player", "Hotkey1Inactive"), QStringLiteral("7"));
    // The engine's buffer follows the stored length.
    QCOMPARE(main->DMC.BufferLength(), 0.7f);
}

// Three values are kept apart here: the slider, the engine's pan and the stored setting. They
// agree after loading and again after Close, and may differ in between.
void TestSettingsDialog::panningActsAtOnceAndCloseStoresIt()
{
    Load({}, {"Panning=10"});
    QCOMPARE(main->DMC.Pan(), 10);
    frmSettings& d = Dialog();
    d.Form_Activate();
    QCOMPARE(d.sdrPanning->value(), 10);

    // Moving the slider pans the engine at once; the setting waits for Close.
    QTest::keyClick(d.sdrPanning, Qt::Key_PageDown);
    QCOMPARE(d.sdrPanning->value(), 0);
    QCOMPARE(main->DMC.Pan(), 0);
    d.sdrPanning->setValue(-75);
    QCOMPARE(main->DMC.Pan(), -75);
    QCOMPARE(state.Panning, 10);

    // Activated again before Close: the slider shows the stored panning, the engine keeps the moved one.
    d.Form_Activate();
    // Loading the slider moves it from -75 back to 10, yet that move must not pan the engine,
    // which only follows the user's own.
    QCOMPARE(d.sdrPanning->value(), 10);
    QCOMPARE(main->DMC.Pan(), -75);

    // The activation put the slider back to 10, so it has to be moved again. -30 differs from both
    // 10 and -75, so a leftover of either would show in the checks after Close.
    d.sdrPanning->setValue(-30);
    d.cmdClose->click();
    QCOMPARE(state.Panning, -30);
    QCOMPARE(main->DMC.Pan(), -30);
    QCOMPARE(Setting("Device", "Panning"), QStringLiteral("-30"));
}

// Unlike the panning, the tray icon changes its value in state with the slider; only the file
// waits for Close.
void TestSettingsDialog::trayIconSliderActsAtOnce()
{
    Load({"TrayIcon=3"});
    frmSettings& d = Dialog();
    d.Form_Activate();
    QCOMPARE(d.Slider1->minimum(), 1);
    QCOMPARE(d.Slider1->maximum(), 18);
    QCOMPARE(d.Image1->pixmap().size(), QSize(32, 32));
    QCOMPARE(d.Image2->pixmap().size(), QSize(16, 16));
    // The slider counts icons from 1 and imlIcons from 0: value 3 is imlIcons[2], and value 11
    // further down is imlIcons[10].
    QCOMPARE(Picture(d.Image1->pixmap()), IconImage(main->imlIcons[2], 32));

    // Icon 1 at the top: the down key moves on to the next icon.
    QTest::keyClick(d.Slider1, Qt::Key_Down);
    QCOMPARE(state.TrayIconIndex, 4);
    QVERIFY(d.Slider1->invertedAppearance());

    // The icon, both previews and the value change at once, before any Close.
    d.Slider1->setValue(11);
    QCOMPARE(state.TrayIconIndex, 11);
    QCOMPARE(IconImage(main->cTray.Icon(), 32), IconImage(main->imlIcons[10], 32));
    QCOMPARE(Picture(d.Image1->pixmap()), IconImage(main->imlIcons[10], 32));
    // Rules out that icons 3 and 11 look alike, in which case the checks above would pass without
    // any change.
    QVERIFY(Picture(d.Image1->pixmap()) != IconImage(main->imlIcons[2], 32));
    QCOMPARE(d.Image2->pixmap().size(), QSize(16, 16));
    QCOMPARE(Setting("Tav Player", "TrayIcon"), QStringLiteral("3")); // the file waits for Close
}

void TestSettingsDialog::closeAppliesTrayIconAndOnTop_data()
{
    QTest::addColumn<bool>("alwaysTray");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("icon shown, on top") << true << true;
    QTest::newRow("icon removed, not on top") << false << false;
}

// Starts with both settings opposite to the row's, so that what is seen after Close comes from
// Close.
void TestSettingsDialog::closeAppliesTrayIconAndOnTop()
{
    QFETCH(bool, alwaysTray);
    QFETCH(bool, onTop);
    // The file gets the inverse of the row: for alwaysTray true it says AlwaysTray=False.
    // PlaylistOn opens the playlist as well, since the on-top state is checked on both windows.
    Load({QString("AlwaysTray=%1").arg(alwaysTray ? "False" : "True"),
          QString("OnTop=%1").arg(onTop ? "False" : "True"), "PlaylistOn=True"});
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QVERIFY(main->PlaylistForm->isVisible());
    // The starting point: the tray icon is there exactly when the row wants it gone.
    QCOMPARE(main->cTray.InSysTray(), !alwaysTray);

    frmSettings& d = Dialog();
    d.Form_Activate();
    // Ticking the boxes is not checked to have any effect of its own; the tray and the windows are
    // looked at after Close.
    d.chkAlwaysTray->setChecked(alwaysTray);
    d.chkAlwaysOntop->setChecked(onTop);
    d.cmdClose->click();
    QCOMPARE(main->cTray.InSysTray(), alwaysTray);
    // The playlist is a window of its own and has to follow the main window, whether the state is
    // switched on or off.
    QCOMPARE(ui::IsWindowTopMost(main.get()), onTop);
    QCOMPARE(ui::IsWindowTopMost(main->PlaylistForm), onTop);
}

void TestSettingsDialog::tabsAndTheFirstPage()
{
    Load();
    frmSettings& d = Dialog();
    // The dialog must really be on the screen here: isVisible is false for a page while its window
    // is hidden, whichever tab is selected.
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.TabStrip1->count(), 2);
    QCOMPARE(d.TabStrip1->tabText(0), QStringLiteral("&General"));
    QCOMPARE(d.TabStrip1->tabText(1), QStringLiteral("Sound &Device"));
    QVERIFY(d.frmGeneral->isVisible());
    QVERIFY(!d.frmDevice->isVisible());
    // Kept from before the switch, to compare with the place of the device page.
    const QRect page = d.frmGeneral->geometry();

    // The device page takes the general page's place.
    QTest::mouseClick(d.TabStrip1, Qt::LeftButton, {}, d.TabStrip1->tabRect(1).center());
    QVERIFY(d.frmDevice->isVisible());
    QVERIFY(!d.frmGeneral->isVisible());
    QCOMPARE(d.frmDevice->geometry(), page);

    // Every activation starts on the general page.
    d.Form_Activate();
    QCOMPARE(d.TabStrip1->currentIndex(), 0);
    QVERIFY(d.frmGeneral->isVisible());
    QVERIFY(!d.frmDevice->isVisible());
}

// Works the hotkey controls although their frame is hidden. List item 0 is slot 1, so item 1 below
// edits state.Hotkeys[2].
void TestSettingsDialog::hotkeySlots()
{
    Load({"Hotkey2Active=3", "Hotkey2Inactive=2", "Hotkey2Location=/opt/tools/run"});
    frmSettings& d = Dialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The frame is kept hidden.
    QVERIFY(!d.frmHotkeys->isVisible());
    // The file gives actions and a program to slot 2 only, so the first slot comes up with an
    // empty box and Browse disabled.
    QCOMPARE(d.cmdHotkey->currentIndex(), 0);
    QVERIFY(!d.cmdBrowse->isEnabled());
    QCOMPARE(d.txtLocation->text(), QString());

    // Slot 2 shows its actions, its program and an enabled Browse.
    d.cmdHotkey->setCurrentIndex(1);
    emit d.cmdHotkey->activated(1);
    QCOMPARE(d.cmdActive->currentIndex(), 3);
    QCOMPARE(d.cmdInactive->currentIndex(), 2);
    QCOMPARE(d.txtLocation->text(), QStringLiteral("/opt/tools/run"));
    // "/opt/tools/run" has 14 characters, so the cursor stands at the end of the text.
    QCOMPARE(d.txtLocation->cursorPosition(), 14);
    QVERIFY(d.cmdBrowse->isEnabled());

    // Browse cancelled changes nothing; a chosen program is shown and stored at once.
    home->Dialogs.openAnswers.push_back({});
    // click() does nothing on a disabled button, so this relies on Browse having been enabled by
    // slot 2. The hidden frame does not stop it.
    d.cmdBrowse->click();
    QCOMPARE(state.Hotkeys[2].Location, QStringLiteral("/opt/tools/run"));
    home->Dialogs.openAnswers.push_back({"/usr/bin/xterm"});
    d.cmdBrowse->click();
    const auto opens = home->Dialogs.CallsOf(ui::FakeDialogService::Kind::OpenFiles);
    // Counts the cancelled call too, which shows that the first click did open the file dialog and
    // that the location survived it.
    QCOMPARE(opens.size(), size_t(2));
    QCOMPARE(opens.back().title, QStringLiteral("Select Program"));
    QCOMPARE(d.txtLocation->text(), QStringLiteral("/usr/bin/xterm"));
    QCOMPARE(state.Hotkeys[2].Location, QStringLiteral("/usr/bin/xterm"));

    // Another inactive action empties the box and disables Browse; the actions are stored at once.
    d.cmdInactive->setCurrentIndex(0);
    emit d.cmdInactive->activated(0);
    QCOMPARE(state.Hotkeys[2].Inactive, 0);
    QCOMPARE(d.txtLocation->text(), QString());
    QVERIFY(!d.cmdBrowse->isEnabled());
    d.cmdActive->setCurrentIndex(4);
    emit d.cmdActive->activated(4);
    QCOMPARE(state.Hotkeys[2].Active, 4);

    d.cmdClose->click();
    QCOMPARE(Setting("Tav Player", "Hotkey2Active"), QStringLiteral("4"));
    QCOMPARE(Setting("Tav Player", "Hotkey2Inactive"), QStringLiteral("0"));
    // The program is still in the file although the box was emptied: the inactive action 0 clears
    // what is shown, not the stored location.
    QCOMPARE(Setting("Tav Player", "Hotkey2Location"), QStringLiteral("/usr/bin/xterm"));
}

// Both keys must do all that a click on Close does: hide the dialog, take over the controls and
// write the file.
void TestSettingsDialog::escAndEnterPressClose()
{
    Load({"NoID3=False"});
    frmSettings& d = Dialog();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        ui::ShowOwned(&d, main.get());
        // The box may be changed only after the dialog has become active, as activation loads the
        // controls again.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Flips the current value, so both rounds have something to store: False becomes True with
        // Escape, and True becomes False with Return.
        d.chkNoID3->setChecked(!state.NoID3);
        const bool expected = d.chkNoID3->isChecked();
        // The key goes where the user's would, to the control with the focus, or to the dialog
        // itself if none has it.
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, key);
        QVERIFY(d.isHidden());
        QCOMPARE(state.NoID3, expected);
        QCOMPARE(Setting("Tav Player", "NoID3"), expected ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// Goes through real window activation where other tests call Form_Activate themselves, so it also
// covers the way from the window event to the loading.
void TestSettingsDialog::activationFromOurWindowsReloads()
{
    Load({"Snap=True"});
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    frmSettings& d = Dialog();
    QCOMPARE(d.chkSnap->isChecked(), false); // built, not yet activated

    // The first showing loads the controls.
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Retries, because the controls may be loaded a little after the window counts as active.
    QTRY_VERIFY(d.chkSnap->isChecked());

    // A change not closed is replaced when the dialog comes back from another window of ours.
    d.chkSnap->setChecked(false);
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QVERIFY(!d.chkSnap->isChecked()); // leaving it reloads nothing
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_VERIFY(d.chkSnap->isChecked());
}

// Looks for captions that are cut off, with the dialog at least as large as its design size, which
// is given in twips and converted to pixels for the comparison.
void TestSettingsDialog::captionsShowWhole()
{
    Load();
    frmSettings& d = Dialog();
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.width() >= ui::PixelsFromTwipsX(frmSettings::DesignWidthTwips));
    QVERIFY(d.height() >= ui::PixelsFromTwipsY(frmSettings::DesignHeightTwips));
    // Only one page is visible at a time, so each tab is selected before its captions are
    // measured.
    for (int tab : {0, 1}) {
        d.TabStrip1->setCurrentIndex(tab);
        const QStringList problems = testsupport::CaptionsThatDoNotFit(&d);
        // On failure the message lists the captions that do not fit, one to a line.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
}

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"

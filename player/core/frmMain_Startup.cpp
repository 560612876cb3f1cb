// Start-up and shut-down of the player. Form_Load brings everything up in a fixed order (tray,
// caption, DDE window, settings, skin, engine, the playlist of the last run, the command line,
// auto-play); Form_Unload saves the playlist and the settings, stops the engine and closes the
// other windows. The switch "-dev" writes a report on the output device to "device.txt".

#include "core/frmMain.h"

#include "core/WallClock.h"
#include "core/clsSysTray.h"
#include "core/frmAbout.h"
#include "core/frmDDE.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "core/frmSkin.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "shared/AppState.h"
#include "shared/modMisc.h"

#include "platform/audio/DMC.h"
#include "platform/fs/QtFileReplacement.h"
#include "platform/text/VbConvert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

#include <utility>
#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <limits>

namespace {

QString CurrentPlaylistFile() { return AppPath() + "/current.playlist"; }

// The engine's answers as the device report writes them.
QString YesNo(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The user's time format as a clock shows it: the locale's long form without the time zone.
QString UserTimeText(const QLocale& locale, const QTime& time)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

// Writes the report on the device the engine was set up on: 19 lines, each ending in CR LF,
// lines 3 and 18 a lone CR. The file is replaced only once it is complete; false when it cannot
// be written.
bool WriteDeviceReport(::DMC& engine, const QString& path)
{
    const QString lineEnd = QStringLiteral("\r\n");
    const QString header = QStringLiteral("Device output from Tav Player v%1.%2.%3, using DMC\u00B2 v1.03.")
                               .arg(AppMajor)
                               .arg(AppMinor)
                               .arg(AppRevision);
    // Asked of the engine each time: once for the line and once for the length of its rule.
    const auto deviceLine = [&engine] {
        if (state.DeviceNum == -1)
            return QStringLiteral("Sound Device: -1. Default / Autodetect");
        return "Sound Device: " + QString::number(state.DeviceNum) + ". " + engine.DeviceName(state.DeviceNum);
    };

    QString text;
    text += header + lineEnd;
    text += QString(header.size(), u'-') + lineEnd;
    text += u'\r' + lineEnd;
    text += deviceLine() + lineEnd;
    text += QString(deviceLine().size(), u'-') + lineEnd;
    text += "Certified: " + YesNo(engine.Certified()) + lineEnd;
    text += "Hardware Support: " + YesNo(engine.HardwareSupport()) + lineEnd;
    text += "Hardware 8-bit support: " + YesNo(engine.Hardware8Bit()) + lineEnd;
    text += "Hardware 16-bit support: " + YesNo(engine.Hardware16Bit()) + lineEnd;
    text += "Hardware Mono support: " + YesNo(engine.HardwareMono()) + lineEnd;
    text += "Hardware Stereo support: " + YesNo(engine.HardwareStereo()) + lineEnd;
    text += "Sample rates support: " + YesNo(engine.SampleRatesSupport()) + lineEnd;
    text += "Lower sample rate support: " + QString::number(engine.LowerSampleRate()) + lineEnd;
    text += "Upper sample rate support: " + QString::number(engine.UpperSampleRate()) + lineEnd;
    text += "Free sample slots: " + QString::number(engine.FreeSampleSlots()) + lineEnd;
    text += "Total Hardware memory: " + QString::number(engine.TotalHardwareMemory()) + lineEnd;
    text += "Free Hardware memory: " + QString::number(engine.FreeHardwareMemory()) + lineEnd;
    text += u'\r' + lineEnd;
    // The date and the time of one instant: a report written at midnight is not stamped a day off.
    const QDateTime now = WallClock::Now();
    const QLocale locale = QLocale::system();
    text += "Written: " + locale.toString(now.date(), QLocale::ShortFormat) + ", " +
            UserTimeText(locale, now.time()) + lineEnd;

    // The earlier report stays until the new one is complete on disk.
    return fsio::ReplaceFileContents(path, text.toUtf8());
}

// The list of the records just loaded: one row per record in record order, the total summed from
// 0, the totals shown, the scroll bar at the top and as long as the list.
void ShowLoadedList(frmPlaylist& pl, PlaylistModel::Rebuild&& list)
{
    pl.AppendRows(std::move(list.Rows));
    state.TotalSeconds = list.TotalSeconds;
    pl.ShowTotals(list.Totals);
    const int rows = pl.lvwList->Count();
    pl.Scroll->SetValue(1);
    if (rows > 1)
        pl.Scroll->SetMax(rows);
}

} // namespace

::DMC& frmMain::PlaceEngine(frmMain& window)
{
    return *new ::DMC(&window);
}

clsSysTray& frmMain::PlaceTray(frmMain& window)
{
    return *new clsSysTray(&window);
}

void frmMain::Form_Load()
{
    // The last run's playlist is read from here on beside the other steps; step 13 takes it.
    if (modMisc::FileExists(CurrentPlaylistFile()))
        LastPlaylist.Start(CurrentPlaylistFile());

    // 1. The tray object was made with the window, before anything else.

    // 2. The caption.
    const QString caption = "Tav Player " + QString::number(AppMajor) + "." + QString::number(AppMinor);
    setWindowTitle(caption);

    // 3. The DDE window: the link is open from here on.
    DDEForm = new frmDDE(*this, this);
    DDEForm->setObjectName(QStringLiteral("frmDDE"));

    // 4. The settings (they also place both windows and may show the playlist window).
    LoadSettings();

    // 5. One more start.
    if (state.StartCount < std::numeric_limits<int32_t>::max())
        ++state.StartCount;

    // 6. The volume slider; setting it from code raises no change, so the engine is not touched.
    Volume->SetValue(state.VolumeLevel);

    // 7. An empty playlist model: element 0 alone, which never holds an entry.
    state.PlaylistEntries.assign(1, PlaylistEntry());

    // 8. The desktop work area, right and bottom edges exclusive.
    const QRect area = ui::PrimaryWorkArea();
    state.WorkArea = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};

    // 9. The tray icon's window, picture and tip; shown at once only with AlwaysTray.
    cTray.setSourceWindow(this);
    cTray.setIcon(TrayIconPicture(state.TrayIconIndex));
    cTray.setToolTip(caption);
    cTray.setDefaultDblClk(false);
    if (state.AlwaysTray)
        cTray.IconInSysTray();

    // 10. The skin. When even the default skin fails, the loader has closed this window.
    LoadSkin(state.CurrentSkin);
    if (Unloaded())
        return;

    // 11. Start in the tray (or the taskbar), or on top.
    if (state.StartInTray)
        imgMinimize_Click();
    else if (state.OnTop)
        modMisc::SetTopMost(this, true);

    // 12. The audio engine, set up here only: changed device settings act at the next start.
    DMC.setOutputDevice(state.DeviceNum);
    DMC.Init(static_cast<quintptr>(winId()), state.Mixing44100 ? 44100 : 22050, !state.MixingStereo, !state.Mixing16bits);
    DMC.setBufferLength(state.BufferSeconds);
    DMC.setPan(state.Panning);

    // 13. The playlist of the last run.
    const QString current = CurrentPlaylistFile();
    if (modMisc::FileExists(current)) {
        PlaylistForm->Menus(); // the list's menus are attached to the list from here on
        PlaylistPrefetch::Result last = LastPlaylist.Take(current);
        if (last.Loaded) {
            state.PlaylistEntries.swap(last.Entries);
            state.BasePath = last.BasePath;
            ShowLoadedList(*PlaylistForm, std::move(last.List));
        }
    }

    // 14. The command line: "-dev" alone writes the device report.
    if (vb::Trim(Command) == QLatin1String("-dev")) {
        if (WriteDeviceReport(DMC, AppPath() + "/device.txt"))
            dialogs_.MessageBox(this, "Device info for currently selected device written to device.txt",
                                "Device info written", ui::MsgIcon::Information, ui::MsgButtons::Ok);
    }

    // 15. Auto-play of the row saved as current (0 lets Play pick the first one).
    if (PlaylistForm->lvwList->Count() > 0)
        Play();
}

void frmMain::Form_Unload()
{
    // 1. The playlist of this run, only when it holds entries; an empty list leaves the file of
    //    the last save as it is.
    if (PlaylistUpperBound() > 0 && PlaylistForm->Menus().SavePlaylist(CurrentPlaylistFile()))
        QCoreApplication::processEvents();

    // 2. The engine stops before the settings are written.
    if (DMC.IsPlaying())
        DMC.Stop();

    // 3. The settings.
    SaveSettings();

    // 4. The tray icon.
    cTray.RemoveFromSysTray();

    // 5. The engine goes.
    DMC.Shutdown();

    // 6. The other windows, in this order.
    UnloadPitchDialog();
    aboutDialog_.Unload();
    delete DDEForm;
    DDEForm = nullptr;
    PlaylistForm->UnloadFindDialog();
    PlaylistForm->UnloadId3Dialog();
    PlaylistForm->UnloadInfoDialog();
    PlaylistForm->UnloadMenus();
    PlaylistForm->close();
    settingsDialog_.Unload();
    skinDialog_.Unload();
}

void frmMain::Form_GotFocus()
{
    Keys->setFocus();
}

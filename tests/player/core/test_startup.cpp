// Start-up and shut-down of the main window: the first start without any file, the order of the
// steps, the playlist of the last run (good and damaged), the command line and the device
// report, the end when not even the default skin can be applied, and what shut-down saves.

#include "test_playback_fixture.h"
#include "ManualEngine.h"

#include "ReplacementFaults.h"

#include "shared/AppState.h"
#include "core/WallClock.h"
#include "core/clsSysTray.h"
#include "core/frmDDE.h"
#include "core/frmMain.h"
#include "shared/modMisc.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"

#include "platform/audio/DMC.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTest>

using namespace playertest;

namespace {

// The fake's message box, remembering what the engine was doing when each one showed.
class WatchingDialogs : public ui::FakeDialogService {
public:
    std::function<bool()> playing;
    std::vector<bool> playingAtMessage;
    ui::MsgResult MessageBox(QWidget* owner, const QString& text, const QString& title, ui::MsgIcon icon,
                             ui::MsgButtons buttons) override
    {
        playingAtMessage.push_back(playing && playing());
        return FakeDialogService::MessageBox(owner, text, title, icon, buttons);
    }
};

QStringList Titles(const std::vector<ui::FakeDialogService::Call>& calls)
{
    QStringList titles;
    for (const auto& call : calls)
        titles << call.title;
    return titles;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void firstStartWithoutFiles();
    void stepsRunInOrder();
    void lastRunPlaylistRebuildsTheList_data();
    void lastRunPlaylistRebuildsTheList();
    void longLastRunPlaylist();
    void damagedPlaylistsLeaveAnEmptyListAndTheFile_data();
    void damagedPlaylistsLeaveAnEmptyListAndTheFile();
    void rowsThatCannotPlay_data();
    void rowsThatCannotPlay();
    void commandLineSwitch_data();
    void commandLineSwitch();
    void deviceReportByteForByte();
    void deviceReportOfANumberedDevice();
    void deviceReportThatCannotBeWrittenIsSkipped();
    void defaultSkinFailingEndsStartUp();
    void shutDownSavesListAndSettings();
    void shutDownWithEmptyListKeepsTheLastSave();
    void shutDownOnAFullDiskKeepsBothFiles_data();
    void shutDownOnAFullDiskKeepsBothFiles();
    void gotFocusGoesToTheKeyBox();
    void startInTrayOrOnTop();
    void ddeRequestsReachTheCommands();
};

void TestStartup::firstStartWithoutFiles()
{
    PlayerTestHome home;
    auto form = LoadPlayer(home.Dialogs);
    frmPlaylist& pl = *form->PlaylistForm;

    const auto messages = home.Messages();
    QCOMPARE(messages.size(), size_t(1));
    QCOMPARE(messages[0].title, QString("Load Error"));
    QCOMPARE(messages[0].text, "There was an error when trying to load settings from " + home.Path() +
                                   "/settings.ini. Default will be used.");
    QCOMPARE(messages[0].icon, ui::MsgIcon::Exclamation);

    QCOMPARE(form->windowTitle(), QString("Tav Player 2.2"));
    QCOMPARE(state.CurrentSkin, QString("Platinum"));
    QVERIFY(!form->Unloaded());
    QCOMPARE(state.StartCount, 1);
    QCOMPARE(form->Volume->Value(), 100);
    QCOMPARE(pl.lvwList->Count(), 0);
    QCOMPARE(PlaylistUpperBound(), 0);
    QCOMPARE(pl.lblTotalTime->Caption(), QString("00:00"));
    QCOMPARE(pl.lblTotalNum->Caption(), QString("0 files."));
    QVERIFY(!form->DMC.IsPlaying());
    QCOMPARE(form->DMC.Length(), int64_t(-1));
    QCOMPARE(form->DMC.OutputName(), QString("null")); // the engine was set up
    QVERIFY(!QFile::exists(home.File("device.txt")));

    // The tray object, its tip and the DDE window.
    QCOMPARE(form->cTray.SourceWindow(), form.get());
    QCOMPARE(form->cTray.ToolTip(), QString("Tav Player 2.2"));
    QVERIFY(!form->cTray.DefaultDblClk());
    QVERIFY(!form->cTray.InSysTray());
    QVERIFY(form->DDEForm);
    QCOMPARE(form->DDEForm->windowTitle(), QString("Tav Player DDE 010"));
    QVERIFY(!form->DDEForm->isVisible());

    const QRect area = ui::PrimaryWorkArea();
    QCOMPARE(state.WorkArea.Left, area.left());
    QCOMPARE(state.WorkArea.Top, area.top());
    QCOMPARE(state.WorkArea.Right, area.left() + area.width());
    QCOMPARE(state.WorkArea.Bottom, area.top() + area.height());

    form->close();
    QVERIFY(QFile::exists(home.File("settings.ini")));
    QVERIFY(!QFile::exists(home.File("current.playlist")));
    QCOMPARE(modMisc::ReadINI("Tav Player", "TotalStart", home.File("settings.ini")), QString("1"));
}

void TestStartup::stepsRunInOrder()
{
    PlayerTestHome home;
    WatchingDialogs dialogs;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    // A skin that does not exist: its error comes after the settings were read.
    home.Write("settings.ini", SettingsText({"Skin=Nowhere", "Volume=37", "TotalStart=41", "Playing=1",
                                            "AlwaysTray=True", "TrayIcon=5"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "T", "A", "", ""}}));

    ResetProgramState();
    auto form = std::make_unique<frmMain>(dialogs);
    testsupport::UseManualOutput(form->DMC);
    form->tmrMain->stop();
    form->tmrCounter->stop();
    dialogs.playing = [&] { return form->DMC.IsPlaying(); };
    form->Command = "-dev";
    form->Form_Load();

    QCOMPARE(Titles(dialogs.CallsOf(ui::FakeDialogService::Kind::MessageBox)),
             QStringList({"Skin Error", "Device info written"}));
    // The report's message shows before auto-play starts the saved row.
    QCOMPARE(dialogs.playingAtMessage, std::vector<bool>({false, false}));
    QVERIFY(form->DMC.IsPlaying());
    QCOMPARE(state.CurrentSkin, QString("Platinum"));
    QCOMPARE(state.StartCount, 42);
    QCOMPARE(form->Volume->Value(), 37);
    QCOMPARE(PlaylistUpperBound(), 1);
    QVERIFY(form->cTray.InSysTray());
    QCOMPARE(form->cTray.Icon().cacheKey(), form->TrayIconPicture(5).cacheKey());
    // Playing sets the tip to the song (a file without tags: its name).
    QCOMPARE(form->cTray.ToolTip(), QString("a"));
    form->close();
}

void TestStartup::lastRunPlaylistRebuildsTheList_data()
{
    QTest::addColumn<std::vector<int>>("seconds");
    QTest::addColumn<int>("playing");
    QTest::addColumn<QString>("totalTime");
    QTest::addColumn<int>("scrollMax");
    QTest::newRow("three, one without length") << std::vector<int>{200, 0, 3700} << 2 << "1:05:00+" << 3;
    QTest::newRow("all without length") << std::vector<int>{0, 0} << 1 << "??:??+" << 2;
    QTest::newRow("all with length") << std::vector<int>{61, 59} << 2 << "02:00" << 2;
    QTest::newRow("one row: the scroll bar keeps its Max") << std::vector<int>{5} << 0 << "00:05" << 2;
}

void TestStartup::lastRunPlaylistRebuildsTheList()
{
    QFETCH(std::vector<int>, seconds);
    QFETCH(int, playing);
    QFETCH(QString, totalTime);
    QFETCH(int, scrollMax);

    PlayerTestHome home;
    std::vector<ListEntry> entries;
    for (size_t i = 0; i < seconds.size(); ++i) {
        const QString name = QString("song%1.mp3").arg(i + 1);
        QVERIFY(MakeMp3(home.File(name), 44100, false, 128, 1.0));
        ListEntry e{name, seconds[i], "", "", "Album " + QString::number(i + 1), "Genre"};
        if (i == 0) {
            e.Title = "Title";
            e.Artist = "Artist";
        }
        entries.push_back(e);
    }
    home.Write("settings.ini", SettingsText({"Playing=" + QString::number(playing)}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", entries));

    auto form = LoadPlayer(home.Dialogs);
    frmPlaylist& pl = *form->PlaylistForm;
    ui::ListView& list = *pl.lvwList;
    QCOMPARE(list.Count(), int(seconds.size()));
    QCOMPARE(state.BasePath, home.Path() + "/");
    for (int r = 1; r <= list.Count(); ++r) {
        QCOMPARE(list.Row(r).Tag, QString::number(r));
        QCOMPARE(list.Row(r).Text, r == 1 ? QString("Artist - Title") : QString("song%1.mp3").arg(r));
        QCOMPARE(list.Row(r).SubItems[1], "Album " + QString::number(r));
        QCOMPARE(list.Row(r).SubItems[4], home.File(QString("song%1.mp3").arg(r)));
    }
    // The totals as loaded; the song that plays does not change the label.
    QCOMPARE(pl.lblTotalTime->Caption(), totalTime);
    QCOMPARE(pl.lblTotalNum->Caption(), QString::number(seconds.size()) + " files.");
    QCOMPARE(pl.lblTotalTime->ForeColor(), SkinColorOf("PlaylistTotalTimeEnabledText"));
    QCOMPARE(pl.lblTotalNum->ForeColor(), SkinColorOf("PlaylistTotalNumEnabledText"));
    QCOMPARE(pl.Scroll->Max(), scrollMax);

    // Auto-play: the saved row (row 1 for 0), bold, its length from the engine, and the
    // running total following the stored length.
    const int row = playing == 0 ? 1 : playing;
    QCOMPARE(state.CurrentIndex, row);
    QVERIFY(form->DMC.IsPlaying());
    QCOMPARE(form->DMC.LengthSeconds(), 1);
    for (int r = 1; r <= list.Count(); ++r)
        QCOMPARE(list.Row(r).Bold, r == row);
    QCOMPARE(pl.Scroll->Value(), row);
    QCOMPARE(list.Row(row).SubItems[3], QString("00:01"));
    QCOMPARE(state.PlaylistEntries[size_t(row)].Seconds, 1);
    int sum = 0;
    for (int r = 1; r <= PlaylistUpperBound(); ++r)
        sum += state.PlaylistEntries[size_t(r)].Seconds;
    QCOMPARE(state.TotalSeconds, sum);
    form->close();
}

void TestStartup::longLastRunPlaylist()
{
    // Many thousand entries, read while the rest of start-up runs: the same list, in record order.
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("song1.mp3"), 44100, false, 128, 1.0));
    std::vector<ListEntry> entries;
    for (int i = 1; i <= 9000; ++i)
        entries.push_back({QString("song%1.mp3").arg(i), i % 10 ? 60 : 0, i % 2 ? QString("Title %1").arg(i) : "",
                           "Artist", QString("Album %1").arg(i % 7), "Genre"});
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", entries));

    auto form = LoadPlayer(home.Dialogs);
    frmPlaylist& pl = *form->PlaylistForm;
    ui::ListView& list = *pl.lvwList;
    QCOMPARE(list.Count(), 9000);
    QCOMPARE(PlaylistUpperBound(), 9000);
    QCOMPARE(state.BasePath, home.Path() + "/");
    for (int r : {1, 2, 4096, 4097, 8191, 8192, 8193, 9000}) {
        QCOMPARE(list.Row(r).Tag, QString::number(r));
        QCOMPARE(list.Row(r).Text, r % 2 ? QString("Artist - Title %1").arg(r) : QString("song%1.mp3").arg(r));
        QCOMPARE(list.Row(r).SubItems[1], QString("Album %1").arg(r % 7));
        QCOMPARE(list.Row(r).SubItems[4], home.File(QString("song%1.mp3").arg(r)));
        QCOMPARE(state.PlaylistEntries[size_t(r)].Path, home.File(QString("song%1.mp3").arg(r)));
    }
    QCOMPARE(list.Row(9000).SubItems[3], QString("??:??"));
    // 8100 lengths of a minute, 900 unknown.
    QCOMPARE(pl.lblTotalTime->Caption(), QString("135:00:00+"));
    QCOMPARE(pl.lblTotalNum->Caption(), QString("9000 files."));
    QCOMPARE(pl.Scroll->Max(), 9000);
    QVERIFY(form->DMC.IsPlaying());
    QCOMPARE(state.CurrentIndex, 1);
    form->close();
}

void TestStartup::damagedPlaylistsLeaveAnEmptyListAndTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("totalTime");
    QTest::newRow("empty file") << QByteArray() << "00:00";
    QTest::newRow("foreign") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << "00:00";
    QTest::newRow("lower-case magic") << QByteArray("sampext\0\0\0\0\0", 12) << "00:00";
    QTest::newRow("millions of entries") << PlaylistBytes("/x/", {{"a.mp3", 1, "", "", "", ""}}, 0x0FFFFFFF)
                                         << "00:00";
    // A list of no entries loads: the rebuild shows the counted total of nothing.
    QTest::newRow("no entries") << PlaylistBytes("", {}) << "??:??";
}

void TestStartup::damagedPlaylistsLeaveAnEmptyListAndTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, totalTime);
    PlayerTestHome home;
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", bytes);

    // Records left in the model before the start are dropped before the load is tried.
    auto form = LoadPlayer(home.Dialogs, QString(), [] { state.PlaylistEntries.resize(4); });
    frmPlaylist& pl = *form->PlaylistForm;
    QCOMPARE(pl.lvwList->Count(), 0);
    QCOMPARE(PlaylistUpperBound(), 0);
    QCOMPARE(pl.lblTotalTime->Caption(), totalTime);
    QCOMPARE(pl.lblTotalNum->Caption(), QString("0 files."));
    QVERIFY(!form->DMC.IsPlaying());
    form->close();
    // Nothing is written over the file with an empty list.
    QCOMPARE(home.Read("current.playlist"), bytes);
}

void TestStartup::rowsThatCannotPlay_data()
{
    QTest::addColumn<QString>("content"); // the file a.mp3: "" none, "mp3" a song, else these bytes
    QTest::addColumn<int>("playing");
    QTest::addColumn<int>("count");       // entries the file claims (2 are written)
    QTest::addColumn<int>("current");     // CurrentIndex once the engine's events have come
    QTest::addColumn<int64_t>("length");  // of the engine: -1 when nothing was opened
    QTest::newRow("missing song") << "" << 1 << 2 << 1 << int64_t(-1);
    // An existing file that does not decode ends at once, and the player moves on to row 2,
    // whose file is missing.
    QTest::newRow("not audio") << "just some text, no frames" << 1 << 2 << 2 << int64_t(0);
    QTest::newRow("settings row beyond the list") << "mp3" << 7 << 2 << 7 << int64_t(-1);
    QTest::newRow("negative settings row") << "mp3" << -3 << 2 << -3 << int64_t(-1);
    // The third record's path is the base path, a folder: it ends at once, the last row.
    QTest::newRow("file ends before the third entry") << "mp3" << 3 << 3 << 3 << int64_t(0);
}

void TestStartup::rowsThatCannotPlay()
{
    QFETCH(QString, content);
    QFETCH(int, playing);
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int64_t, length);
    PlayerTestHome home;
    if (content == "mp3")
        QVERIFY(MakeMp3(home.File("a.mp3")));
    else if (!content.isEmpty())
        home.Write("a.mp3", content.toUtf8());
    home.Write("settings.ini", SettingsText({"Playing=" + QString::number(playing)}));
    home.Write("current.playlist",
               PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 0, "", "", "", ""}}, count));

    auto form = LoadPlayer(home.Dialogs);
    ui::ListView& rows = *form->PlaylistForm->lvwList;
    QCOMPARE(rows.Count(), count);
    QCoreApplication::processEvents();
    QVERIFY(!form->DMC.IsPlaying());
    QCOMPARE(form->DMC.Length(), length);
    QCOMPARE(form->DMC.Position(), length);
    QCOMPARE(state.CurrentIndex, current);
    if (QTest::currentDataTag() == QByteArray("not audio")) {
        // The file exists, so Play ran: nothing decodes and the row shows no length.
        QVERIFY(rows.Row(1).Bold);
        QCOMPARE(form->lblInfo->Caption(), QString("0 kbps 0 khz"));
        QCOMPARE(rows.Row(1).SubItems[3], QString("??:??"));
    } else if (count == 2) {
        for (int r = 1; r <= rows.Count(); ++r)
            QVERIFY(!rows.Row(r).Bold);
    }
    form->close();
    // The list is saved again, so it is not lost.
    QVERIFY(home.Read("current.playlist").startsWith(QByteArray("SAMPEXT\0\0\0", 10) + char(count)));
}

void TestStartup::commandLineSwitch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("report");
    QTest::newRow("-dev") << "-dev" << true;
    QTest::newRow("blanks around") << "   -dev  " << true;
    QTest::newRow("upper case") << "-DEV" << false;
    QTest::newRow("with more") << "-dev x" << false;
    QTest::newRow("slash") << "/dev" << false;
    QTest::newRow("tab after") << "-dev\t" << false;
    QTest::newRow("empty") << "" << false;
}

void TestStartup::commandLineSwitch()
{
    QFETCH(QString, command);
    QFETCH(bool, report);
    PlayerTestHome home;
    home.Write("settings.ini", SettingsText());
    auto form = LoadPlayer(home.Dialogs, command);
    QCOMPARE(QFile::exists(home.File("device.txt")), report);
    const auto messages = home.Messages();
    QCOMPARE(messages.size(), size_t(report ? 1 : 0));
    if (report) {
        QCOMPARE(messages[0].title, QString("Device info written"));
        QCOMPARE(messages[0].text, QString("Device info for currently selected device written to device.txt"));
        QCOMPARE(messages[0].icon, ui::MsgIcon::Information);
        QCOMPARE(messages[0].buttons, ui::MsgButtons::Ok);
    }
    form->close();
}

void TestStartup::deviceReportByteForByte()
{
    PlayerTestHome home;
    home.Write("settings.ini", SettingsText({}, {"DeviceNum=-1"}));
    home.Write("device.txt", "an older report that is longer than the new one will be ..........................");
    // A fixed instant, written in the user's formats: those of LC_ALL=en_US.UTF-8, set by CMake.
    QVERIFY2(QLocale::system().name() == "en_US", "run with LC_ALL=en_US.UTF-8");
    WallClock::Now = [] { return QDateTime(QDate(2024, 3, 9), QTime(23, 59, 58)); };
    const auto systemClock = qScopeGuard([] { WallClock::Now = &QDateTime::currentDateTime; });
    auto form = LoadPlayer(home.Dialogs, "-dev");
    const QByteArray bytes = home.Read("device.txt");

    const QString header = QString::fromUtf8("Device output from Tav Player v2.2.0, using DMC\u00B2 v1.03.");
    QCOMPARE(header.size(), 55);
    const QString device = "Sound Device: -1. Default / Autodetect";
    QCOMPARE(device.size(), 38);
    const QByteArray expected = (header + "\r\n" + QString(55, '-') + "\r\n" + "\r\r\n" + device + "\r\n" +
                                 QString(38, '-') + "\r\n" +
                                 "Certified: False\r\n"
                                 "Hardware Support: False\r\n"
                                 "Hardware 8-bit support: True\r\n"
                                 "Hardware 16-bit support: True\r\n"
                                 "Hardware Mono support: True\r\n"
                                 "Hardware Stereo support: True\r\n"
                                 "Sample rates support: True\r\n"
                                 "Lower sample rate support: 8000\r\n"
                                 "Upper sample rate support: 192000\r\n"
                                 "Free sample slots: 0\r\n"
                                 "Total Hardware memory: 0\r\n"
                                 "Free Hardware memory: 0\r\n"
                                 "\r\r\n"
                                 "Written: ")
                                    .toUtf8();
    QVERIFY2(bytes.startsWith(expected), bytes.constData());
    // The superscript two is one character of two bytes in UTF-8.
    QVERIFY(bytes.startsWith("Device output from Tav Player v2.2.0, using DMC\xC2\xB2 v1.03.\r\n"));
    // The locale's short date, then its long time without the time zone; the file ends there.
    QCOMPARE(bytes.mid(expected.size()), QByteArray("3/9/24, 11:59:58 PM\r\n"));
    form->close();
}

void TestStartup::deviceReportOfANumberedDevice()
{
    PlayerTestHome home;
    // A number no device has: the engine gives no name, and the rule is as long as the line.
    home.Write("settings.ini", SettingsText({}, {"DeviceNum=999"}));
    auto form = LoadPlayer(home.Dialogs, "-dev");
    const QList<QByteArray> lines = home.Read("device.txt").split('\n');
    QCOMPARE(lines.value(3), QByteArray("Sound Device: 999. \r"));
    QCOMPARE(lines.value(4), QByteArray(19, '-') + "\r");
    form->close();
}

void TestStartup::deviceReportThatCannotBeWrittenIsSkipped()
{
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "", "", "", ""}}));
    QVERIFY(QDir(home.Path()).mkdir("device.txt")); // no file can take that name
    auto form = LoadPlayer(home.Dialogs, "-dev");
    QVERIFY(home.Messages().empty());
    QVERIFY(QFileInfo(home.File("device.txt")).isDir());
    // Start-up goes on to auto-play.
    QVERIFY(form->DMC.IsPlaying());
    form->close();
}

void TestStartup::defaultSkinFailingEndsStartUp()
{
    PlayerTestHome home;
    QFile::remove(home.File("skins")); // no skins at all
    QVERIFY(QDir(home.Path()).mkdir("skins"));
    QVERIFY(MakeMp3(home.File("a.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "", "", "", ""}}));

    auto form = LoadPlayer(home.Dialogs, "-dev");
    QVERIFY(form->Unloaded());
    QCOMPARE(Titles(home.Messages()), QStringList({"Skin Error"}));
    // Nothing after the skin ran: no engine, no list, no report, no auto-play.
    QCOMPARE(form->DMC.OutputName(), QString());
    QCOMPARE(form->PlaylistForm->lvwList->Count(), 0);
    QVERIFY(!QFile::exists(home.File("device.txt")));
    QVERIFY(!form->DMC.IsPlaying());
    // The unload ran: the other windows are gone, and the last run's playlist is kept.
    QVERIFY(!form->DDEForm);
    QVERIFY(!form->PlaylistForm->MenusIfLoaded());
    QCOMPARE(home.Read("current.playlist"),
             PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "", "", "", ""}}));
}

void TestStartup::shutDownSavesListAndSettings()
{
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    QVERIFY(MakeMp3(home.File("b.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=2", "TotalStart=9", "PlaylistOn=True"}));
    const QByteArray saved = PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 7, "", "", "", ""}});
    home.Write("current.playlist", saved);

    auto form = LoadPlayer(home.Dialogs);
    QVERIFY(form->DMC.IsPlaying());
    form->show();
    QVERIFY(form->PlaylistForm->isVisible());
    form->PlaylistForm->FindDialog().ShowOwned(form.get());
    QVERIFY(form->PlaylistForm->FindDialogIfLoaded() && form->PlaylistForm->FindDialogIfLoaded()->isVisible());
    form->close();

    QVERIFY(!form->DMC.IsPlaying());
    QCOMPARE(form->DMC.OutputName(), QString()); // shut down
    // Every other window is gone.
    QVERIFY(!form->DDEForm);
    QVERIFY(!form->PlaylistForm->MenusIfLoaded());
    QVERIFY(!form->PlaylistForm->FindDialogIfLoaded());
    QVERIFY(!form->PlaylistForm->isVisible());
    QVERIFY(form->PlaylistForm->Unloaded());
    const QString ini = home.File("settings.ini");
    QCOMPARE(modMisc::ReadINI("Tav Player", "Playing", ini), QString("2"));
    QCOMPARE(modMisc::ReadINI("Tav Player", "TotalStart", ini), QString("10"));
    // The settings were written while the playlist window was still open.
    QCOMPARE(modMisc::ReadINI("Tav Player", "PlaylistOn", ini), QString("True"));
    // The played song's length went into its record, and the list was saved in record order.
    QCOMPARE(home.Read("current.playlist"),
             PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 2, "", "", "", ""}}));
}

void TestStartup::shutDownWithEmptyListKeepsTheLastSave()
{
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    home.Write("settings.ini", SettingsText({"Playing=1"}));
    const QByteArray saved = PlaylistBytes(home.Path() + "/", {{"a.mp3", 2, "", "", "", ""}});
    home.Write("current.playlist", saved);
    {
        auto form = LoadPlayer(home.Dialogs);
        QCOMPARE(form->PlaylistForm->lvwList->Count(), 1);
        // The user empties the list.
        form->PlaylistForm->lvwList->Clear();
        state.PlaylistEntries.assign(1, PlaylistEntry());
        form->close();
    }
    QCOMPARE(home.Read("current.playlist"), saved);
    // The next start loads it again.
    auto again = LoadPlayer(home.Dialogs);
    QCOMPARE(again->PlaylistForm->lvwList->Count(), 1);
    again->close();
}

void TestStartup::shutDownOnAFullDiskKeepsBothFiles_data()
{
    QTest::addColumn<int>("fromWrite");
    QTest::addColumn<bool>("listSaved");
    QTest::addColumn<QString>("starts");
    // The disk is full from the start, or fills up after the list (the first replacement), so
    // that the settings, written by one replacement, cannot be written.
    QTest::newRow("full from the first write") << 1 << false << "9";
    QTest::newRow("full after the list") << 2 << true << "9";
}

// Shut-down on a full disk: each file is whole, the old one or a complete new one; no key of the
// settings is lost and nothing is left beside them.
void TestStartup::shutDownOnAFullDiskKeepsBothFiles()
{
    QFETCH(int, fromWrite);
    QFETCH(bool, listSaved);
    QFETCH(QString, starts);
    PlayerTestHome home;
    QVERIFY(MakeMp3(home.File("a.mp3")));
    QVERIFY(MakeMp3(home.File("b.mp3")));
    const QByteArray settings = SettingsText({"Playing=2", "TotalStart=9", "Volume=40"});
    home.Write("settings.ini", settings);
    const QByteArray saved = PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 7, "", "", "", ""}});
    home.Write("current.playlist", saved);

    auto form = LoadPlayer(home.Dialogs);
    QVERIFY(form->DMC.IsPlaying());
    testsupport::FaultyCalls disk = testsupport::FaultyCalls::FullDisk(fromWrite);
    {
        testsupport::ScopedReplacementCalls use(disk);
        form->close();
    }
    QVERIFY(disk.Fired());
    QCOMPARE(form->DMC.OutputName(), QString()); // the unload ran to its end

    // The played song's length is in the new list.
    QCOMPARE(home.Read("current.playlist"),
             listSaved ? PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""}, {"b.mp3", 2, "", "", "", ""}})
                       : saved);
    if (fromWrite <= 2)
        QCOMPARE(home.Read("settings.ini"), settings);
    const QString ini = home.File("settings.ini");
    QCOMPARE(modMisc::ReadINI("Tav Player", "TotalStart", ini), starts);
    const auto keys = [](const QByteArray& text) {
        QList<QByteArray> names;
        for (const QByteArray& line : text.split('\n'))
            names << line.left(line.indexOf('=')).trimmed();
        return names;
    };
    QCOMPARE(keys(home.Read("settings.ini")), keys(settings));
    QCOMPARE(modMisc::ReadINI("Tav Player", "Volume", ini), QString("40"));
    QCOMPARE(testsupport::StrayNewFiles(home.Path()), QStringList());
}

void TestStartup::gotFocusGoesToTheKeyBox()
{
    PlayerTestHome home;
    home.Write("settings.ini", SettingsText());
    auto form = LoadPlayer(home.Dialogs);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The focus left on the window itself, then another window comes to the front.
    form->setFocus();
    QCOMPARE(QApplication::focusWidget(), form.get());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    // Coming back to the main window puts the focus in the key box.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Keys);
    form->close();
}

void TestStartup::startInTrayOrOnTop()
{
    {
        // Without a tray (offscreen) the start in the tray goes to the taskbar; the playlist
        // window that was open is marked to come back with the main window.
        PlayerTestHome home;
        home.Write("settings.ini", SettingsText({"StartInTray=True", "PlaylistOn=True", "OnTop=True"}));
        auto form = LoadPlayer(home.Dialogs);
        QVERIFY(form->isMinimized());
        QVERIFY(!form->PlaylistForm->isVisible());
        QCOMPARE(form->PlaylistForm->Tag, QString("1"));
        QVERIFY(!ui::IsWindowTopMost(form.get()));
        form->close();
    }
    {
        PlayerTestHome home;
        home.Write("settings.ini", SettingsText({"OnTop=True"}));
        auto form = LoadPlayer(home.Dialogs);
        QVERIFY(form->isVisible());
        QVERIFY(ui::IsWindowTopMost(form.get()));
        form->close();
    }
}

void TestStartup::ddeRequestsReachTheCommands()
{
    PlayerTestHome home;
    for (const char* name : {"a.mp3", "b.mp3"})
        QVERIFY(MakeMp3(home.File(name)));
    home.Write("settings.ini", SettingsText({"Playing=1", "Repeat=False", "Shuffle=False"}));
    home.Write("current.playlist", PlaylistBytes(home.Path() + "/", {{"a.mp3", 0, "", "", "", ""},
                                                                     {"b.mp3", 0, "", "", "", ""}}));
    auto form = LoadPlayer(home.Dialogs);
    QVERIFY(form->DDEForm->LinkOpen());
    form->DDEForm->Form_LinkExecute("2");
    QCOMPARE(form->lblArtistTitle->Caption(), QString("b"));
    form->DDEForm->Form_LinkExecute("1 and more");
    QCOMPARE(form->lblArtistTitle->Caption(), QString("a"));
    form->DDEForm->Form_LinkExecute("");
    QVERIFY(form->DMC.IsPaused());
    form->DDEForm->Form_LinkExecute("3");
    QVERIFY(state.ShuffleEnabled);
    form->DDEForm->Form_LinkExecute("4");
    QVERIFY(state.RepeatEnabled);
    form->close();
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

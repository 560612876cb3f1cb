// The settings file: every key written in its order and form and read back, the defaults and the
// message when the file is missing or a value cannot be read, and the values' edge cases.

#include "PlayerTestHome.h"
#include "ReplacementFaults.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/frmPlaylist.h"

#include "platform/ui/Screen.h"

#include <QFile>
#include <QtTest>

namespace {

// A complete settings file in the writer's order, as key=value lines per section.
struct SettingsFile {
    // The window edges are in twips, 15 to a pixel: 1200, 300, 2400 and 450 stand for 80, 20, 160
    // and 30 pixels. The names are crossed: Windowx and Playlistx hold the vertical position,
    // WindowY and PlaylistY the horizontal one. Hotkeys 2 to 4 have no Location line, because an
    // empty location is not written.
    std::vector<std::pair<QString, QString>> tavPlayer{
        {"TotalStart", "12"}, {"TotalTime", "100"}, {"Skin", "Blue"}, {"Repeat", "False"}, {"Shuffle", "True"},
        {"Volume", "42"}, {"Subdirs", "True"}, {"Windowx", "1200"}, {"WindowY", "300"}, {"Playlistx", "2400"},
        {"PlaylistY", "450"}, {"Spectrum", "3"}, {"AlwaysTray", "True"}, {"MinimizeTray", "False"},
        {"TrayIcon", "7"}, {"OnTop", "False"}, {"NoID3", "True"}, {"StartInTray", "False"}, {"Snap", "True"},
        {"PlaylistOn", "False"},
        {"Hotkey1Inactive", "3"}, {"Hotkey1Active", "4"}, {"Hotkey1Location", "/music/a"},
        {"Hotkey2Inactive", "0"}, {"Hotkey2Active", "0"},
        {"Hotkey3Inactive", "0"}, {"Hotkey3Active", "0"},
        {"Hotkey4Inactive", "0"}, {"Hotkey4Active", "0"},
        {"Hotkey5Inactive", "-2"}, {"Hotkey5Active", "9"}, {"Hotkey5Location", "x y"},
        {"Playing", "4"}};
    std::vector<std::pair<QString, QString>> device{{"DeviceNum", "-1"}, {"Mixing44100", "True"},
                                                    {"MixingStereo", "False"}, {"Mixing16bits", "True"},
                                                    {"Buffer", "0.5"}, {"Panning", "-20"}};

    // Replaces the value in place, so the key keeps its position in the order. Both sections are
    // searched without naming one, which works because no key occurs twice. An unknown key fails
    // the running test, so a misspelt name cannot pass as an unchanged file.
    void Set(const QString& key, const QString& value)
    {
        for (auto* part : {&tavPlayer, &device})
            for (auto& kv : *part)
                if (kv.first == key) {
                    kv.second = value;
                    return;
                }
        QFAIL(qPrintable("no key " + key));
    }
    // Unlike Set, this accepts a key that is not there and changes nothing.
    void Remove(const QString& key)
    {
        for (auto* part : {&tavPlayer, &device})
            std::erase_if(*part, [&](const auto& kv) { return kv.first == key; });
    }
    // The section headers and keys without line ends or blank lines, the same form FileLines
    // gives, so the two lists compare directly.
    QStringList Lines() const
    {
        QStringList lines{"[Tav Player]"};
        for (const auto& [k, v] : tavPlayer)
            lines << k + "=" + v;
        lines << "[Device]";
        for (const auto& [k, v] : device)
            lines << k + "=" + v;
        return lines;
    }
    // Replaces the whole file. The local QFile closes at the end of the function, so the bytes are
    // written out before the caller loads or saves.
    void Write(const QString& path) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Lines().join("\r\n").toUtf8() + "\r\n");
    }
};

// Trimming removes the carriage return left by the split at the line feed, and also any spaces
// around a line, so a comparison through this function does not see those. A file that cannot be
// opened gives an empty list, which then fails the caller's comparison.
QStringList FileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

} // namespace

// The program's state is global, so the tests share it along with the home folder and its settings
// file. init() puts all of them back before each test and each data row; a test may therefore set
// only the values it is about.
class TestSettings : public QObject {
    Q_OBJECT

    testsupport::PlayerTestHome home_{testsupport::PlayerTestHome::Skins::None};
    // Declared after home_ so that it is destroyed first: the window is constructed with
    // home_.Dialogs.
    std::unique_ptr<frmMain> main_;

    QString File() const { return home_.File("settings.ini"); }
    std::vector<ui::FakeDialogService::Call> Messages() const { return home_.Messages(); }
    QString LoadErrorText() const
    {
        return "There was an error when trying to load settings from " + home_.Path() +
               "/settings.ini. Default will be used.";
    }
    // Checks the values that a failed load sets itself, whatever was read before the failure.
    // Shuffle, Subdirs, AlwaysTray, OnTop and NoID3 are left out because a failed load leaves them
    // as they were; the tests check those on their own.
    void CheckDefaultsTaken()
    {
        QCOMPARE(state.DeviceNum, -1);
        QVERIFY(state.Mixing44100 && state.MixingStereo && state.Mixing16bits);
        QCOMPARE(state.BufferSeconds, 1.0f);
        QCOMPARE(state.CurrentSkin, QString("Platinum"));
        QVERIFY(state.RepeatEnabled);
        QCOMPARE(state.VolumeLevel, 100);
        QCOMPARE(state.SpectrumMode, 1);
        QVERIFY(state.MinimizeTray);
        QCOMPARE(state.TrayIconIndex, 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.IsValid());
        // "Buffer" carries the user's decimal separator; this test runs under the C locale (its
        // environment), test_settings_locale under a comma locale.
        QVERIFY2(QLocale::system().decimalPoint() == ".", "run with LC_ALL=C.UTF-8");
    }

    // The order matters: the old file and state are gone before the new main window is
    // constructed, and the message list is empty, so a test can count messages from zero.
    void init()
    {
        // The result is ignored because the file is often not there, as before the first test.
        QFile::remove(File());
        testsupport::ResetProgramState();
        home_.Dialogs.Clear();
        main_ = std::make_unique<frmMain>(home_.Dialogs);
    }

    void cleanup() { main_.reset(); }

    void writtenInOrderAndReadBack()
    {
        const SettingsFile expected;
        state.StartCount = 12;
        // The saved total is the earlier minutes plus the whole minutes of this run: 97 + 239 / 60
        // = 97 + 3 = 100, the TotalTime of the expected file. The remaining 59 seconds are
        // dropped, not rounded up.
        state.PlayMinutes = 97;
        state.RunSeconds = 3 * 60 + 59; // three whole minutes more
        state.CurrentSkin = "Blue";
        state.ShuffleEnabled = state.SubdirsEnabled = state.AlwaysTray = state.NoID3 = state.SnapEnabled = true;
        state.VolumeLevel = 42;
        state.SpectrumMode = 3;
        state.TrayIconIndex = 7;
        // The initializer puts Active before Inactive, the reverse of the file's order: {4, 3} is
        // written as Hotkey1Inactive=3 and Hotkey1Active=4.
        state.Hotkeys[1] = {4, 3, "/music/a"};
        state.Hotkeys[5] = {9, -2, "x y"};
        state.CurrentIndex = 4;
        state.DeviceNum = -1;
        state.Mixing44100 = state.Mixing16bits = true;
        state.BufferSeconds = 0.5f;
        state.Panning = -20;
        // Saved as Windowx = 80 * 15 = 1200 and WindowY = 20 * 15 = 300. The two coordinates
        // differ so that swapping them would show.
        main_->move(20, 80);
        main_->PlaylistForm->move(30, 160);
        main_->SaveSettings();
        QCOMPARE(FileLines(File()), expected.Lines());
        // Saving computes the total without storing it back. If it changed PlayMinutes and kept
        // RunSeconds, a second save in the same run would count the three minutes twice.
        QCOMPARE(state.RunSeconds, 239);
        QCOMPARE(state.PlayMinutes, 97);

        // State and positions are cleared so that the values checked below can come only from the
        // file.
        testsupport::ResetProgramState();
        main_->move(0, 0);
        main_->PlaylistForm->move(0, 0);
        main_->LoadSettings();
        QCOMPARE(Messages().size(), size_t(0));
        QCOMPARE(state.StartCount, 12);
        QCOMPARE(state.PlayMinutes, 100);
        QCOMPARE(state.CurrentSkin, QString("Blue"));
        QVERIFY(!state.RepeatEnabled && state.ShuffleEnabled && state.SubdirsEnabled && state.AlwaysTray && !state.MinimizeTray);
        QVERIFY(!state.OnTop && state.NoID3 && !state.StartInTray && state.SnapEnabled);
        QCOMPARE(state.VolumeLevel, 42);
        QCOMPARE(state.SpectrumMode, 3);
        QCOMPARE(state.TrayIconIndex, 7);
        QCOMPARE(main_->pos(), QPoint(20, 80));
        QCOMPARE(main_->PlaylistForm->pos(), QPoint(30, 160));
        QVERIFY(!main_->PlaylistForm->isVisible());
        QCOMPARE(state.Hotkeys[1].Inactive, 3);
        QCOMPARE(state.Hotkeys[1].Active, 4);
        QCOMPARE(state.Hotkeys[1].Location, QString("/music/a"));
        QCOMPARE(state.Hotkeys[5].Inactive, -2);
        // An empty location therefore does not survive the round trip: it is left out of the file
        // and comes back as "1".
        QCOMPARE(state.Hotkeys[2].Location, QString("1")); // a missing key reads "1"
        QCOMPARE(state.CurrentIndex, 4);
        QCOMPARE(state.DeviceNum, -1);
        QVERIFY(state.Mixing44100 && !state.MixingStereo && state.Mixing16bits);
        QCOMPARE(state.BufferSeconds, 0.5f);
        QCOMPARE(state.Panning, -20);
    }

    void missingFileGivesTheDefaults()
    {
        // Set beforehand to show below that the defaults do not touch Shuffle.
        state.ShuffleEnabled = false;
        main_->LoadSettings();
        const auto messages = Messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, LoadErrorText());
        QCOMPARE(messages[0].title, QString("Load Error"));
        QVERIFY(messages[0].icon == ui::MsgIcon::Exclamation);
        QVERIFY(messages[0].buttons == ui::MsgButtons::Ok);
        CheckDefaultsTaken();
        QVERIFY(!state.ShuffleEnabled);
        QVERIFY(!main_->PlaylistForm->isVisible());
        // The windows stay at their design places: the playlist window below the main window, so
        // that showing it hides nothing.
        QCOMPARE(main_->LeftTwips(), double(frmMain::DesignLeftTwips));
        QCOMPARE(main_->TopTwips(), double(frmMain::DesignTopTwips));
        QCOMPARE(main_->PlaylistForm->LeftTwips(), double(frmMain::DesignLeftTwips));
        QVERIFY(main_->PlaylistForm->TopTwips() >= main_->TopTwips() + frmMain::DesignHeightTwips);
        // At exit a complete file is written in the writer's order.
        main_->SaveSettings();
        // Only the keys and their order are compared. A section header has no '=', so section()
        // returns it whole and the headers are checked too.
        QStringList keys;
        for (const QString& line : FileLines(File()))
            keys << line.section('=', 0, 0);
        QStringList expected;
        // No hotkey has a location in this run, so the writer leaves out the two Location lines
        // that the sample file has.
        for (const QString& line : SettingsFile().Lines())
            if (!line.startsWith("Hotkey1Location") && !line.startsWith("Hotkey5Location"))
                expected << line.section('=', 0, 0);
        QCOMPARE(keys, expected);
    }

    // A key missing from an existing file is no error: it reads as "1", which gives true for a
    // boolean, 1 for a number and the name "1" for the skin. The defaults are not used; Volume,
    // for example, becomes 1 and not 100.
    void missingKeysReadOne()
    {
        SettingsFile file;
        for (const char* key : {"OnTop", "NoID3", "StartInTray", "Shuffle", "DeviceNum", "Volume", "Skin"})
            file.Remove(key);
        file.Write(File());
        main_->LoadSettings();
        QCOMPARE(Messages().size(), size_t(0));
        QVERIFY(state.OnTop && state.NoID3 && state.StartInTray && state.ShuffleEnabled);
        QCOMPARE(state.DeviceNum, 1);
        QCOMPARE(state.VolumeLevel, 1);
        QCOMPARE(state.CurrentSkin, QString("1"));
    }

    // A key that is present but empty differs from a missing one: as a boolean it cannot be read,
    // and the load ends there with the message and the defaults.
    void emptySnapStopsTheReading()
    {
        SettingsFile file;
        file.Set("Snap", "");
        file.Set("Shuffle", "True");
        // OnTop and PlaylistOn are False in the sample file. Set to True, they tell the two cases
        // apart: OnTop is read before the failure and stays on, PlaylistOn is not reached and the
        // window stays hidden.
        file.Set("OnTop", "True");
        file.Set("PlaylistOn", "True");
        file.Write(File());
        main_->LoadSettings();
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages()[0].text, LoadErrorText());
        CheckDefaultsTaken();
        // What came before the failing key stays; what comes after is not read.
        QVERIFY(state.ShuffleEnabled && state.SubdirsEnabled && state.AlwaysTray && state.OnTop && state.NoID3 && !state.StartInTray);
        QCOMPARE(main_->pos(), QPoint(20, 80));
        QCOMPARE(state.CurrentIndex, 0);
        // TotalStart and TotalTime are the first keys in the file, yet they are still 0 here: the
        // loader's order is not the file's order, and it reads them after Snap.
        QCOMPARE(state.StartCount, 0);
        QCOMPARE(state.PlayMinutes, 0);
        QVERIFY(!main_->PlaylistForm->isVisible());
        QCOMPARE(state.Hotkeys[1].Location, QString());
    }

    // "refused" means that the load fails with one message and takes the defaults. A value can
    // also be replaced without being refused, so both the message count and the result are
    // checked. "what" names the state that valueForms compares.
    void valueForms_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        // Both ends of the range, 0.3 and 2 seconds, are accepted. A number outside it, as in the
        // 0.29 and 2.5 rows, becomes 1 without a message, while text that is no number fails the
        // whole load.
        QTest::newRow("buffer 0.3 stays") << "Buffer" << "0.3" << false << "buffer" << "0.3";
        QTest::newRow("buffer 2 stays") << "Buffer" << "2" << false << "buffer" << "2";
        QTest::newRow("buffer 0.29") << "Buffer" << "0.29" << false << "buffer" << "1";
        QTest::newRow("buffer 2.5") << "Buffer" << "2.5" << false << "buffer" << "1";
        QTest::newRow("buffer word") << "Buffer" << "long" << true << "buffer" << "1";
        // Halves round to the even neighbour: 50.5 gives 50 and 51.5 gives 52. Rounding halves up
        // would give 51 for the first.
        QTest::newRow("volume 50.5") << "Volume" << "50.5" << false << "volume" << "50";
        QTest::newRow("volume 51.5") << "Volume" << "51.5" << false << "volume" << "52";
        // The loader does not limit the volume to 100.
        QTest::newRow("volume 150") << "Volume" << "150" << false << "volume" << "150";
        // Volume is read more leniently than Buffer: a word counts as 0 and the load goes on. Only
        // a number too large for 32 bits, as in the next row, is refused, and then the default 100
        // applies.
        QTest::newRow("volume word") << "Volume" << "loud" << false << "volume" << "0";
        QTest::newRow("volume beyond 32 bits") << "Volume" << "1e20" << true << "volume" << "100";
        // The leading number counts and the letters after it are ignored: 1200 / 15 = 80, checked
        // as the top edge because Windowx is the vertical position.
        QTest::newRow("edge with letters") << "Windowx" << "1200abc" << false << "top" << "80";
        QTest::newRow("edge negative") << "WindowY" << "-150" << false << "left" << "-10";
        // Refused although 1e9 would fit in 32 bits. The window keeps the top edge 0 that
        // valueForms gave it before loading.
        QTest::newRow("edge out of range") << "Windowx" << "1e9" << true << "top" << "0";
        QTest::newRow("boolean any case") << "Repeat" << "tRUE" << false << "repeat" << "1";
        QTest::newRow("boolean number") << "Repeat" << "0" << false << "repeat" << "0";
        QTest::newRow("boolean word") << "Repeat" << "maybe" << true << "repeat" << "1";
        // An empty skin name is replaced by the default skin alone; the other values are still
        // taken from the file.
        QTest::newRow("empty skin") << "Skin" << "" << false << "skin" << "Platinum";
        QTest::newRow("device beyond 32 bits") << "DeviceNum" << "99999999999" << true << "device" << "-1";
    }

    // Changes one key of the sample file per row. If "what" matches no branch, the result stays
    // empty and the comparison fails, since no row expects an empty text.
    void valueForms()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        SettingsFile file;
        file.Set(key, value);
        file.Write(File());
        // A known start position, so that a refused edge shows as an unmoved window.
        main_->move(0, 0);
        main_->LoadSettings();
        QCOMPARE(Messages().size(), size_t(refused ? 1 : 0));
        QString got;
        // number() prints six significant digits, so the float nearest to 0.3 gives "0.3" and 1.0f
        // gives "1".
        if (what == "buffer")
            got = QString::number(state.BufferSeconds);
        else if (what == "volume")
            got = QString::number(state.VolumeLevel);
        else if (what == "top")
            got = QString::number(main_->y());
        else if (what == "left")
            got = QString::number(main_->x());
        else if (what == "repeat")
            got = QString::number(state.RepeatEnabled);
        else if (what == "skin")
            got = state.CurrentSkin;
        else if (what == "device")
            got = QString::number(state.DeviceNum);
        QCOMPARE(got, expected);
    }

    // PlaylistOn is True in each row; StartInTray and OnTop decide whether the window is shown and
    // whether it stays above others.
    void playlistWindowAtStart_data()
    {
        QTest::addColumn<bool>("startInTray");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("topMost");
        QTest::addColumn<QString>("tag");
        QTest::newRow("shown") << false << false << true << false << "";
        QTest::newRow("shown on top") << false << true << true << true << "";
        // The window stays hidden, and Tag "1" records that it counts as on. SaveSettings relies
        // on this mark, as savedPlaylistStateAndHotkeyLocations shows.
        QTest::newRow("marked for the tray") << true << false << false << false << "1";
    }

    void playlistWindowAtStart()
    {
        QFETCH(bool, startInTray);
        QFETCH(bool, onTop);
        QFETCH(bool, visible);
        QFETCH(bool, topMost);
        QFETCH(QString, tag);
        SettingsFile file;
        file.Set("PlaylistOn", "True");
        file.Set("StartInTray", startInTray ? "True" : "False");
        file.Set("OnTop", onTop ? "True" : "False");
        file.Write(File());
        main_->LoadSettings();
        QCOMPARE(main_->PlaylistForm->isVisible(), visible);
        QCOMPARE(ui::IsWindowTopMost(main_->PlaylistForm), topMost);
        QCOMPARE(main_->PlaylistForm->Tag, tag);
    }

    // Saving over an existing file: PlaylistOn follows the Tag mark while the window is hidden,
    // and a key the save does not write keeps its old line.
    void savedPlaylistStateAndHotkeyLocations()
    {
        SettingsFile file;
        file.Write(File());
        main_->PlaylistForm->Tag = "1"; // hidden with the minimized main window
        state.Hotkeys[1].Location.clear();    // an empty location leaves the key as it was
        state.Hotkeys[2].Location.clear();
        main_->SaveSettings();
        const QStringList lines = FileLines(File());
        QVERIFY(lines.contains("PlaylistOn=True"));
        QVERIFY(lines.contains("Hotkey1Location=/music/a"));
        QVERIFY(std::none_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("Hotkey2Location"); }));
        // Still hidden but no longer marked, the window now counts as switched off.
        main_->PlaylistForm->Tag.clear();
        main_->SaveSettings();
        QVERIFY(FileLines(File()).contains("PlaylistOn=False"));
    }

    // The save killed at any call of its file replacement (as kill -9 or a power cut would end
    // it there) leaves the whole file of the last save, or the whole new one: never some keys of
    // this run beside others of the last.
    void killedSaveLeavesAWholeFile()
    {
        // The old file is also an input of the save: Hotkey5Location is not set in this run, so
        // its line is carried over into the new file.
        SettingsFile before;
        before.Write(File());
        QFile old(File());
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray oldBytes = old.readAll();
        old.close();
        state.StartCount = 13;
        state.PlayMinutes = 101;
        state.CurrentSkin = "Dark";
        state.RepeatEnabled = true;
        state.VolumeLevel = 43;
        state.Hotkeys[1] = {1, 2, "/music/b"};
        state.CurrentIndex = 2;
        state.DeviceNum = 3;
        state.Panning = 10;

        // A complete save is run first, to count the calls of each replacement step and to get the
        // bytes of the new file. The inner block ends the counting before the kills begin.
        testsupport::FaultyCalls counted;
        {
            testsupport::ScopedReplacementCalls use(counted);
            main_->SaveSettings();
        }
        QFile saved(File());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray newBytes = saved.readAll();
        saved.close();
        // With equal contents, the checks below could not tell the old file from the new one.
        QVERIFY(newBytes != oldBytes);

        int kills = 0;
        // One round for each call counted: a step called twice is killed once at its first call
        // and once at its second.
        for (testsupport::ReplacementStep step : testsupport::AllReplacementSteps)
            for (int nth = 1; nth <= counted.Count(step); ++nth) {
                // Each round must start from the old file, because a kill after the rename leaves
                // the new one. The state does not change between rounds, so newBytes stays the
                // right result for all of them.
                before.Write(File());
                const QByteArray where = QByteArray(testsupport::StepName(step)) + ' ' + QByteArray::number(nth);
                QVERIFY2(testsupport::KilledAt(step, nth, [&] { main_->SaveSettings(); }), where.constData());
                ++kills;
                QFile left(File());
                QVERIFY(left.open(QIODevice::ReadOnly));
                const QByteArray bytes = left.readAll();
                // Only the folder's flush comes after the rename.
                const bool renamed = step == testsupport::ReplacementStep::SyncFolder;
                QVERIFY2(bytes == (renamed ? newBytes : oldBytes), where.constData());
            }
        // If no calls had been counted, the loops would not run and the test would pass without
        // checking anything.
        QVERIFY(kills > 0);
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"

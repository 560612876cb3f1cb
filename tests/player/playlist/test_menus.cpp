// The pop-up menus as a user works them: the row menu by a right press in the playlist, its four
// submenus by the playlist window's buttons, the main menu by a right press on the main window and
// the tray menu by a right click on the tray icon (the tray object's icon, with no tray on the
// desktop). An item is chosen by its access key or by the pointer, and the table says what each
// item does. Exit from either menu unloads the player once the menu has closed, saving the list
// and the settings.

#include "../core/test_playback_fixture.h"

#include "PlaylistRecords.h"
#include "PopupDriver.h"

#include "shared/AppState.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/frmPitch.h"
#include "core/frmSettings.h"
#include "media/frmId3.h"
#include "media/frmInfo.h"
#include "platform/audio/DMC.h"
#include "playlist/frmFind.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "core/frmSkin.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using playertest::ListEntry;
using playertest::PlaylistBytes;
using playertest::SettingsText;
using testsupport::PopupDriver;

namespace {

// How a menu is popped up.
enum class Opener {
    RowMenu,      // a right press in the playlist's list: on the first selected row, else below the rows
    AddButton,    // a click on imgAdd, imgRem, imgSelect or imgList
    RemoveButton,
    SelectButton,
    ListButton,
    Background,   // a right press on the main window's background (imgDropdown2 covers it)
    SongText,     // a right press on the main window's song-text area (imgDropdown)
    Tray,         // a right click on the tray icon
};

// One thing a user does in the open menu: press a key, or click an item or a submenu's item.
struct Pick {
    Qt::Key Key = Qt::Key_unknown;
    QAction* frmMenus::*Item = nullptr;
    QMenu* frmMenus::*Submenu = nullptr;
};
Pick K(Qt::Key key) { return Pick{key, nullptr, nullptr}; }
Pick C(QAction* frmMenus::*item) { return Pick{Qt::Key_unknown, item, nullptr}; }
Pick C(QMenu* frmMenus::*submenu) { return Pick{Qt::Key_unknown, nullptr, submenu}; }

// The songs of the list: files made by lame (no tags), records with the texts below.
//   row 1  b.mp3  10 s  "Crew - Zulu"   Beta   Rock
//   row 2  a.mp3  30 s  "Band - Alpha"  Gamma  Jazz
//   row 3  c.mp3  20 s  "c.mp3"         Alpha  Blues
std::vector<ListEntry> Songs()
{
    return {{"b.mp3", 10, "Zulu", "Crew", "Beta", "Rock"},
            {"a.mp3", 30, "Alpha", "Band", "Gamma", "Jazz"},
            {"c.mp3", 20, "", "", "Alpha", "Blues"}};
}

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

public:
    playertest::PlayerTestHome home;
    std::unique_ptr<frmMain> form;

    frmPlaylist& Pl() { return *form->PlaylistForm; }
    ui::ListView& List() { return *form->PlaylistForm->lvwList; }
    frmMenus& Menus() { return Pl().Menus(); }

    // The files of the rows, in row order, without their folder ("b a c").
    QString Rows()
    {
        QStringList names;
        for (int row = 1; row <= List().Count(); ++row)
            names << List().Row(row).SubItems[4].section('/', -1).chopped(4);
        return names.join(' ');
    }
    // The selected rows ("1 3").
    QString Selected()
    {
        QStringList rows;
        for (int row = 1; row <= List().Count(); ++row)
            if (List().Row(row).Selected)
                rows << QString::number(row);
        return rows.join(' ');
    }
    // The current row, the bold rows, the engine's state and the song shown.
    QString Playing()
    {
        QStringList bold;
        for (int row : testsupport::BoldRows(List()))
            bold << QString::number(row);
        const QString engine = form->DMC.IsPaused() ? "paused" : form->DMC.IsPlaying() ? "playing" : "stopped";
        return QString("row %1, bold %2, %3 %4")
            .arg(state.CurrentIndex)
            .arg(bold.join(' '), engine, form->lblArtistTitle->Caption());
    }
    void Select(const QList<int>& rows)
    {
        for (int row = 1; row <= List().Count(); ++row)
            List().SetRowSelected(row, rows.contains(row));
    }
    void PlayRow(int row)
    {
        state.CurrentIndex = row;
        form->Play();
    }
    // The main window and the playlist window hidden in the tray, the icon there.
    void ToTray()
    {
        form->cTray.SetTrayAvailableForTests(true);
        form->imgMinimize_Click();
    }

    // Pops the menu up as `opener` says and takes the picks in it; the menu that opened.
    QMenu* Choose(Opener opener, const std::vector<Pick>& picks);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuTrees();
    void ampersandCaption();
    void items_data();
    void items();
    void exitFromAMenu_data();
    void exitFromAMenu();
    void clicksOnTheIconWhileTheTrayMenuIsOpen();
};

void TestMenus::initTestCase()
{
    QVERIFY(home.IsValid());
    // No tag library: the songs carry no tags, and the user's registration stays untouched.
    qputenv("TAV_COM_REGISTRY", QFile::encodeName(home.File("registry.txt")));
    QDir().mkpath(home.File("new"));
    for (const QString name : {"a.mp3", "b.mp3", "c.mp3", "new/d.mp3", "new/e.mp3"})
        QVERIFY(testsupport::MakeMp3(home.File(name)));
}

void TestMenus::init()
{
    home.Dialogs.Clear();
    QVERIFY(home.Write("settings.ini", SettingsText({"Playing=1", "Spectrum=1", "MinimizeTray=True"})));
    QVERIFY(home.Write("current.playlist", PlaylistBytes(home.Path() + "/", Songs())));
    QFile::remove(home.File("saved.playlist"));
    form = playertest::LoadPlayer(home.Dialogs);
    QVERIFY(form && !form->Unloaded());
    form->show();
    Pl().show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(QTest::qWaitForWindowExposed(&Pl()));
    QCOMPARE(Rows(), QString("b a c"));
    QCOMPARE(Playing(), QString("row 1, bold 1, playing b"));
}

void TestMenus::cleanup()
{
    if (form && !form->Unloaded())
        form->close();
    form.reset();
}

QMenu* TestMenus::Choose(Opener opener, const std::vector<Pick>& picks)
{
    frmMenus& menus = Menus();
    std::vector<PopupDriver::Step> steps;

    // The right button goes up again while the menu shows.
    QWidget* pressed = nullptr;
    QPoint at;
    switch (opener) {
    case Opener::RowMenu: {
        pressed = List().viewport();
        const QStringList rows = Selected().split(' ', Qt::SkipEmptyParts);
        const int row = rows.isEmpty() ? 0 : rows.first().toInt();
        const QModelIndex index = List().model()->index(row - 1, 0);
        at = row ? List().visualRect(index).center()
                 : List().visualRect(List().model()->index(List().Count() - 1, 0)).bottomLeft() + QPoint(20, 30);
        break;
    }
    case Opener::Background:
        pressed = form->imgDropdown2;
        at = QPoint(3, form->imgDropdown2->height() - 3);
        break;
    case Opener::SongText:
        pressed = form->imgDropdown;
        at = QPoint(5, 5);
        break;
    default:
        break;
    }
    if (pressed)
        steps.push_back(PopupDriver::Release(pressed, Qt::RightButton, at));
    for (const Pick& pick : picks) {
        if (pick.Item)
            steps.push_back(PopupDriver::Click(menus.*pick.Item));
        else if (pick.Submenu)
            steps.push_back(PopupDriver::Click((menus.*pick.Submenu)->menuAction()));
        else
            steps.push_back(PopupDriver::Key(pick.Key));
    }

    PopupDriver hand(std::move(steps));
    switch (opener) {
    case Opener::RowMenu:
    case Opener::Background:
    case Opener::SongText:
        QTest::mousePress(pressed, Qt::RightButton, {}, at);
        break;
    case Opener::AddButton: QTest::mouseClick(Pl().imgAdd, Qt::LeftButton, {}, QPoint(3, 3)); break;
    case Opener::RemoveButton: QTest::mouseClick(Pl().imgRem, Qt::LeftButton, {}, QPoint(3, 3)); break;
    case Opener::SelectButton: QTest::mouseClick(Pl().imgSelect, Qt::LeftButton, {}, QPoint(3, 3)); break;
    case Opener::ListButton: QTest::mouseClick(Pl().imgList, Qt::LeftButton, {}, QPoint(3, 3)); break;
    case Opener::Tray: {
        auto* icon = form->cTray.findChild<QSystemTrayIcon*>();
        if (!icon)
            return nullptr;
        emit icon->activated(QSystemTrayIcon::Context);
        break;
    }
    }
    // Once the pop-up has closed, the chosen item's handler has run.
    if (!hand.Finish() || QApplication::activePopupWidget() || hand.Seen.isEmpty())
        return nullptr;
    return hand.Seen.first();
}

// Every tree in display order: item names and captions, separators, submenus.
void TestMenus::menuTrees()
{
    const std::function<QStringList(QMenu*, const QString&)> tree = [&](QMenu* menu, const QString& indent) {
        QStringList lines;
        for (QAction* item : menu->actions()) {
            lines << indent + item->objectName() + " " + (item->isSeparator() ? "-" : item->text());
            // Plain items: no shortcut, no check mark, visible, enabled.
            if (!item->shortcut().isEmpty() || item->isCheckable() || !item->isVisible())
                lines << indent + "  (not a plain item)";
            if (!item->isSeparator() && !item->isEnabled())
                lines << indent + "  (disabled)";
            if (item->menu())
                lines << tree(item->menu(), indent + "  ");
        }
        return lines;
    };
    frmMenus& m = Menus();
    QCOMPARE(m.menRClick->title(), QString("RClickMenu"));
    QCOMPARE(m.menMain->title(), QString("MainMenu"));
    QCOMPARE(m.menSystray->title(), QString("SystrayMenu"));
    QCOMPARE(tree(m.menRClick, ""), (QStringList{
        "menPlay &Play Item",
        "menID3 &Edit ID3...",
        "menFileInfo &File Info...",
        "menAdd &Add",
        "  menAddDir &Dir...",
        "  menAddFile &File...",
        "menDel &Delete",
        "  menDeleteFile &File(s)",
        "  menDeleteAll &All",
        "  menCrop &Crop",
        "menSelect &Select",
        "  menSelectAll &All",
        "  menSelectNone &None",
        "  menSelectInvert &Invert",
        "menList &List",
        "  menListLoad &Load...",
        "  menListSave &Save...",
        "  menSort Sort",
        "    menSortArtistTitle Sort list by Artist && &Title",
        "    menSortAlbum Sort list by &Album",
        "    menSortGenre Sort list by &Genre",
        "    menSortTime Sort list by &Time",
        "    menSortFilename Sort list by &Filename",
        "    op -",
        "    menReverse &Reverse list",
    }));
    QCOMPARE(tree(m.menMain, ""), (QStringList{
        "menAbout &About Tav Player...",
        "line3 -",
        "menSettings &Settings...",
        "menSkin &Change Skin...",
        "menScope S&witch Scope",
        "menPitch P&itch Control...",
        "menline -",
        "menPrev &Previous",
        "menPlayPause P&lay/Pause",
        "menStop S&top",
        "menNext &Next",
        "menline2 -",
        "menExit &Exit",
    }));
    QCOMPARE(tree(m.menSystray, ""), (QStringList{
        "menSysOpen &Open",
        "menSysline -",
        "menSysPrev &Previous",
        "menSysPlayPause P&lay/Pause",
        "menSysStop S&top",
        "menSysNext &Next",
        "menSysline2 -",
        "menSysExit &Exit",
    }));
    // The four buttons pop up the row menu's own submenus.
    QCOMPARE(Choose(Opener::AddButton, {K(Qt::Key_Escape)}), m.menAdd);
    QCOMPARE(Choose(Opener::RemoveButton, {K(Qt::Key_Escape)}), m.menDel);
    QCOMPARE(Choose(Opener::SelectButton, {K(Qt::Key_Escape)}), m.menSelect);
    QCOMPARE(Choose(Opener::ListButton, {K(Qt::Key_Escape)}), m.menList);
    QCOMPARE(Choose(Opener::RowMenu, {K(Qt::Key_Escape)}), m.menRClick);
    QCOMPARE(Choose(Opener::Background, {K(Qt::Key_Escape)}), m.menMain);
    QCOMPARE(Choose(Opener::SongText, {K(Qt::Key_Escape)}), m.menMain);
    form->cTray.IconInSysTray();
    QCOMPARE(Choose(Opener::Tray, {K(Qt::Key_Escape)}), m.menSystray);
    // Nothing was chosen: the list and the song are as they were.
    QCOMPARE(Rows(), QString("b a c"));
    QCOMPARE(Playing(), QString("row 1, bold 1, playing b"));
}

// "Sort list by Artist && &Title" shows one "&" and has T as its access key; the second "T" of
// the submenu (Time) shares it, so T picks the first of the two and Enter runs it.
void TestMenus::ampersandCaption()
{
    frmMenus& m = Menus();
    QAccessibleInterface* sort = QAccessible::queryAccessibleInterface(m.menSort);
    QVERIFY(sort);
    QAccessibleInterface* first = sort->child(0);
    QVERIFY(first);
    QCOMPARE(first->text(QAccessible::Name), QString("Sort list by Artist & Title"));
    QCOMPARE(first->text(QAccessible::Accelerator), QString("Alt+T"));
    QCOMPARE(QKeySequence::mnemonic(m.menSortArtistTitle->text()), QKeySequence(Qt::ALT | Qt::Key_T));

    // T picks "Artist & Title" and Enter sorts by it; the "&&" is no access key for "&".
    QCOMPARE(Choose(Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_T), K(Qt::Key_Return)}), m.menList);
    QCOMPARE(Rows(), QString("a c b"));
    // A second T moves on to "Time".
    QCOMPARE(Choose(Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_T), K(Qt::Key_T), K(Qt::Key_Return)}),
             m.menList);
    QCOMPARE(Rows(), QString("b c a"));
    // A is "Album" alone and runs at once.
    QCOMPARE(Choose(Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_A)}), m.menList);
    QCOMPARE(Rows(), QString("c b a"));
}

// ---- Items and their effects ----------------------------------------------------------------

namespace {

struct ItemCase {
    const char* name;
    Opener opener;
    std::vector<Pick> picks;
    std::function<void(TestMenus&)> arrange;
    std::function<QString(TestMenus&)> observe;
    QString effect;
};

QString RowsOf(TestMenus& t) { return t.Rows(); }
QString SelectedOf(TestMenus& t) { return t.Selected(); }
QString PlayingOf(TestMenus& t) { return t.Playing(); }
QString PlaylistState(TestMenus& t) { return t.Pl().isEnabled() ? "playlist enabled" : "playlist disabled"; }
QString EditorOf(TestMenus& t)
{
    const frmId3* editor = t.Pl().Id3DialogIfLoaded();
    if (!editor || !editor->isVisible())
        return "no editor, " + PlaylistState(t);
    return QString("editor on %1 rows, ").arg(editor->SelectedCount()) + PlaylistState(t);
}
QString InfoOf(TestMenus& t)
{
    const frmInfo* info = t.Pl().InfoDialogIfLoaded();
    if (!info || !info->isVisible())
        return "no info, " + PlaylistState(t);
    return "info on " + info->txtLocation->text().section('/', -1) + ", " + PlaylistState(t);
}

// A dialog of the main menu: closed, or shown, owned by the main window and active (once the
// window system has handed it the focus).
QString DialogOf(TestMenus& t, QWidget* dialog)
{
    if (!dialog || !dialog->isVisible())
        return "closed";
    const bool active =
        QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }, 2000);
    const QWindow* window = dialog->windowHandle();
    const bool owned = window && window->transientParent() == t.form->windowHandle();
    return QString("shown%1%2").arg(owned ? ", owned by the main window" : "", active ? ", active" : "");
}

// The skin chooser's selected entry, once it is active and has run its activation.
QString ChooserSelectionOf(TestMenus& t)
{
    frmSkin* chooser = t.form->SkinDialogIfLoaded();
    if (!chooser)
        return "no chooser";
    if (!QTest::qWaitFor([chooser] { return QGuiApplication::focusWindow() == chooser->windowHandle(); }, 2000))
        return "not active";
    QCoreApplication::processEvents();
    const QList<QListWidgetItem*> selected = chooser->lstSkins->selectedItems();
    return selected.isEmpty() ? "none" : selected.first()->text();
}

// The magic and the record count of a playlist file.
QString PlaylistFileOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no file";
    const QByteArray bytes = file.read(11);
    uint32_t count = 0;
    for (int k = 7; k < bytes.size(); ++k)
        count = (count << 7) | uint8_t(bytes[k]);
    return QString::fromLatin1(bytes.left(7)) + " " + QString::number(count);
}

const std::vector<ItemCase>& ItemCases()
{
    static const std::vector<ItemCase> cases = {
        // The row menu and its submenus.
        {"menPlay: the first selected row plays", Opener::RowMenu, {K(Qt::Key_P)},
         [](TestMenus& t) { t.Select({3}); }, PlayingOf, "row 3, bold 3, playing c"},
        {"menPlay: by the pointer", Opener::RowMenu, {C(&frmMenus::menPlay)},
         [](TestMenus& t) { t.Select({2, 3}); }, PlayingOf, "row 2, bold 2, playing a"},
        {"menAddDir: the folder's files are appended", Opener::AddButton, {K(Qt::Key_D)},
         [](TestMenus& t) { t.home.Dialogs.folderAnswers.push_back(t.home.File("new")); }, RowsOf, "b a c d e"},
        {"menAddFile: one file is appended", Opener::RowMenu, {K(Qt::Key_A), K(Qt::Key_F)},
         [](TestMenus& t) { t.home.Dialogs.openAnswers.push_back({t.home.File("new/e.mp3")}); }, RowsOf,
         "b a c e"},
        {"menAddFile: by the pointer", Opener::AddButton, {C(&frmMenus::menAddFile)},
         [](TestMenus& t) { t.home.Dialogs.openAnswers.push_back({t.home.File("new/d.mp3")}); }, RowsOf,
         "b a c d"},
        {"menDeleteFile: the selected rows go", Opener::RowMenu, {K(Qt::Key_D), K(Qt::Key_F)},
         [](TestMenus& t) { t.Select({2}); }, RowsOf, "b c"},
        {"menDeleteFile: by the pointer", Opener::RemoveButton, {C(&frmMenus::menDeleteFile)},
         [](TestMenus& t) { t.Select({1, 3}); }, RowsOf, "a"},
        {"menDeleteAll: every row goes", Opener::RemoveButton, {K(Qt::Key_A)}, nullptr, RowsOf, ""},
        {"menCrop: the rows not selected go", Opener::RowMenu, {C(&frmMenus::menDel), C(&frmMenus::menCrop)},
         [](TestMenus& t) { t.Select({2}); }, RowsOf, "a"},
        {"menSelectAll", Opener::SelectButton, {K(Qt::Key_A)}, nullptr, SelectedOf, "1 2 3"},
        {"menSelectNone", Opener::RowMenu, {K(Qt::Key_S), K(Qt::Key_N)},
         [](TestMenus& t) { t.Select({1, 2}); }, SelectedOf, ""},
        {"menSelectInvert", Opener::RowMenu, {C(&frmMenus::menSelect), C(&frmMenus::menSelectInvert)},
         [](TestMenus& t) { t.Select({1}); }, SelectedOf, "2 3"},
        {"menListLoad: the chosen playlist replaces the list", Opener::ListButton, {K(Qt::Key_L)},
         [](TestMenus& t) {
             t.home.Write("other.playlist", PlaylistBytes(t.home.File("new/"), {{"e.mp3", 2, "", "", "", ""}, {"d.mp3", 2, "", "", "", ""}}));
             t.home.Dialogs.saveAnswers.push_back(t.home.File("other"));
         },
         RowsOf, "e d"},
        {"menListSave: the list goes to the chosen file", Opener::RowMenu, {K(Qt::Key_L), K(Qt::Key_S)},
         [](TestMenus& t) { t.home.Dialogs.saveAnswers.push_back(t.home.File("saved")); },
         [](TestMenus& t) { return PlaylistFileOf(t.home.File("saved.playlist")); }, "SAMPEXT 3"},
        {"menSortArtistTitle", Opener::RowMenu, {K(Qt::Key_L), C(&frmMenus::menSort), K(Qt::Key_T), K(Qt::Key_Return)},
         nullptr, RowsOf, "a c b"},
        {"menSortAlbum", Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_A)}, nullptr, RowsOf, "c b a"},
        {"menSortGenre", Opener::RowMenu, {C(&frmMenus::menList), C(&frmMenus::menSort), C(&frmMenus::menSortGenre)},
         nullptr, RowsOf, "c a b"},
        {"menSortTime", Opener::ListButton, {C(&frmMenus::menSort), C(&frmMenus::menSortTime)}, nullptr, RowsOf,
         "b c a"},
        {"menSortFilename", Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_F)}, nullptr, RowsOf, "a b c"},
        {"menReverse: the last sort in the other order", Opener::ListButton, {C(&frmMenus::menSort), K(Qt::Key_R)},
         [](TestMenus& t) { t.Menus().menSortAlbum_Click(); }, RowsOf, "a b c"},
        {"menID3: the tag editor on the selected rows, the playlist window held", Opener::RowMenu,
         {K(Qt::Key_E)}, [](TestMenus& t) { t.Select({2, 3}); }, EditorOf, "editor on 2 rows, playlist disabled"},
        {"menID3: by the pointer", Opener::RowMenu, {C(&frmMenus::menID3)}, [](TestMenus& t) { t.Select({1}); },
         EditorOf, "editor on 1 rows, playlist disabled"},
        {"menFileInfo: the selected row's file, the playlist window usable", Opener::RowMenu, {K(Qt::Key_F)},
         [](TestMenus& t) { t.Select({3}); }, InfoOf, "info on c.mp3, playlist enabled"},
        {"menFileInfo: by the pointer", Opener::RowMenu, {C(&frmMenus::menFileInfo)},
         [](TestMenus& t) { t.Select({2}); }, InfoOf, "info on a.mp3, playlist enabled"},
        // The main menu.
        {"menScope: the next scope mode", Opener::Background, {K(Qt::Key_W)}, nullptr,
         [](TestMenus&) { return QString::number(state.SpectrumMode); }, "2"},
        {"menPrev", Opener::SongText, {K(Qt::Key_P)}, [](TestMenus& t) { t.PlayRow(2); }, PlayingOf,
         "row 1, bold 1, playing b"},
        {"menPlayPause: pauses the song", Opener::Background, {K(Qt::Key_L)}, nullptr, PlayingOf,
         "row 1, bold 1, paused b"},
        {"menStop", Opener::Background, {C(&frmMenus::menStop)}, nullptr,
         [](TestMenus& t) { return t.Playing() + " " + t.form->lblTime->Caption(); }, "row 1, bold 1, stopped b 00:00"},
        {"menNext", Opener::SongText, {K(Qt::Key_N)}, nullptr, PlayingOf, "row 2, bold 2, playing a"},
        {"menAbout: the about dialog", Opener::Background, {K(Qt::Key_A)}, nullptr,
         [](TestMenus& t) { return DialogOf(t, t.form->AboutDialogIfLoaded()); }, "shown, owned by the main window, active"},
        {"menSettings: the settings dialog", Opener::SongText, {C(&frmMenus::menSettings)}, nullptr,
         [](TestMenus& t) { return DialogOf(t, t.form->SettingsDialogIfLoaded()); }, "shown, owned by the main window, active"},
        {"menSkin: the skin chooser", Opener::Background, {K(Qt::Key_C)}, nullptr,
         [](TestMenus& t) { return DialogOf(t, t.form->SkinDialogIfLoaded()); }, "shown, owned by the main window, active"},
        {"menPitch: the pitch dialog", Opener::Background, {K(Qt::Key_I)}, nullptr,
         [](TestMenus& t) { return DialogOf(t, t.form->PitchDialogIfLoaded()); }, "shown, owned by the main window, active"},
        {"menSkin: an open chooser comes back and lists anew", Opener::Background, {C(&frmMenus::menSkin)},
         [](TestMenus& t) {
             // Open, with another skin chosen and not loaded; then the user goes back to the main window.
             t.Menus().menSkin_Click();
             QCOMPARE(ChooserSelectionOf(t), QString("Platinum"));
             t.form->SkinDialogIfLoaded()->lstSkins->setCurrentRow(0);
             t.form->activateWindow();
             QVERIFY(QTest::qWaitFor([&t] { return QGuiApplication::focusWindow() == t.form->windowHandle(); }));
         },
         ChooserSelectionOf, "Platinum"},
        // The tray menu, with the windows in the tray.
        {"menSysOpen: the windows come back", Opener::Tray, {K(Qt::Key_O)}, [](TestMenus& t) { t.ToTray(); },
         [](TestMenus& t) {
             return QString("main %1, playlist %2, icon %3")
                 .arg(t.form->isVisible() ? "shown" : "hidden", t.Pl().isVisible() ? "shown" : "hidden",
                      t.form->cTray.InSysTray() ? "there" : "gone");
         },
         "main shown, playlist shown, icon gone"},
        {"menSysPrev", Opener::Tray, {K(Qt::Key_P)}, [](TestMenus& t) { t.PlayRow(3); t.ToTray(); }, PlayingOf,
         "row 2, bold 2, playing a"},
        {"menSysPlayPause: as the Play/Pause button", Opener::Tray, {K(Qt::Key_L)},
         [](TestMenus& t) { t.ToTray(); }, PlayingOf, "row 1, bold 1, paused b"},
        {"menSysPlayPause: resumes a paused song", Opener::Tray, {C(&frmMenus::menSysPlayPause)},
         [](TestMenus& t) { t.form->imgPlayPause_Click(); t.ToTray(); }, PlayingOf, "row 1, bold 1, playing b"},
        {"menSysStop", Opener::Tray, {K(Qt::Key_T)}, [](TestMenus& t) { t.ToTray(); }, PlayingOf,
         "row 1, bold 1, stopped b"},
        {"menSysNext", Opener::Tray, {C(&frmMenus::menSysNext)}, [](TestMenus& t) { t.ToTray(); }, PlayingOf,
         "row 2, bold 2, playing a"},
    };
    return cases;
}

} // namespace

void TestMenus::items_data()
{
    QTest::addColumn<int>("index");
    const std::vector<ItemCase>& cases = ItemCases();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << int(i);
}

void TestMenus::items()
{
    QFETCH(int, index);
    const ItemCase& c = ItemCases()[size_t(index)];
    if (c.arrange)
        c.arrange(*this);
    const QString before = c.observe(*this);
    QVERIFY2(before != c.effect, "the effect is there before the item is chosen");
    QVERIFY(Choose(c.opener, c.picks));
    QCOMPARE(c.observe(*this), c.effect);
}

// ---- Exit ---------------------------------------------------------------------------------------

void TestMenus::exitFromAMenu_data()
{
    QTest::addColumn<int>("opener");
    QTest::addColumn<int>("pick");
    QTest::newRow("main menu, access key") << int(Opener::Background) << 0;
    QTest::newRow("main menu, pointer") << int(Opener::SongText) << 1;
    QTest::newRow("tray menu, access key") << int(Opener::Tray) << 0;
    QTest::newRow("tray menu, pointer") << int(Opener::Tray) << 1;
}

void TestMenus::exitFromAMenu()
{
    QFETCH(int, opener);
    QFETCH(int, pick);
    const bool tray = Opener(opener) == Opener::Tray;
    if (tray)
        ToTray();
    // Something to save: a row fewer, a new volume and scope mode.
    Select({2});
    Menus().menDeleteFile_Click();
    state.VolumeLevel = 33;
    state.SpectrumMode = 4;

    // What the unload finds when it runs.
    bool popupOpen = true;
    int unloads = 0;
    connect(form.get(), &ui::BorderlessForm::Unload, this, [&] {
        ++unloads;
        popupOpen = QApplication::activePopupWidget() != nullptr || (form->PlaylistForm->MenusIfLoaded() && form->PlaylistForm->MenusIfLoaded()->PopupOpen());
    });

    const std::vector<Pick> picks = pick == 0 ? std::vector<Pick>{K(Qt::Key_E)}
                                    : tray    ? std::vector<Pick>{C(&frmMenus::menSysExit)}
                                              : std::vector<Pick>{C(&frmMenus::menExit)};
    QVERIFY(Choose(Opener(opener), picks));
    // Not while the menu's code ran: the unload comes from the event loop.
    QCOMPARE(unloads, 0);
    QVERIFY(!form->Unloaded());
    QTRY_VERIFY(form->Unloaded());
    QCOMPARE(unloads, 1);
    QVERIFY(!popupOpen);

    // The shut-down ran in full: list and settings saved, the other windows gone.
    QVERIFY(!form->PlaylistForm->MenusIfLoaded());
    QVERIFY(!form->cTray.InSysTray());
    QCOMPARE(PlaylistFileOf(home.File("current.playlist")), QString("SAMPEXT 2"));
    const QString settings = QString::fromUtf8(home.Read("settings.ini"));
    QVERIFY2(settings.contains("Volume=33"), qPrintable(settings));
    QVERIFY2(settings.contains("Spectrum=4"), qPrintable(settings));
    QVERIFY2(settings.contains("TotalStart=5"), qPrintable(settings));
}

// While the tray menu waits for the user, clicks on the icon pop up no second menu.
void TestMenus::clicksOnTheIconWhileTheTrayMenuIsOpen()
{
    ToTray();
    auto* icon = form->cTray.findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    int clicks = 0;
    QList<QWidget*> popups;
    QTimer hand;
    connect(&hand, &QTimer::timeout, this, [&] {
        QWidget* open = QApplication::activePopupWidget();
        if (!open)
            return;
        if (!popups.contains(open))
            popups << open;
        if (clicks < 3) {
            ++clicks;
            emit icon->activated(QSystemTrayIcon::Context);
            emit icon->activated(QSystemTrayIcon::Trigger);
            emit icon->activated(QSystemTrayIcon::DoubleClick);
        } else {
            QTest::keyClick(open, Qt::Key_Escape);
        }
    });
    hand.start(10);
    emit icon->activated(QSystemTrayIcon::Context);
    hand.stop();
    QCOMPARE(clicks, 3);
    QCOMPARE(popups, QList<QWidget*>{Menus().menSystray});
    QVERIFY(!QApplication::activePopupWidget());
    // The double-clicks on the icon were dropped too: the windows stay in the tray.
    QVERIFY(!form->isVisible());
    QVERIFY(form->cTray.InSysTray());
}

QTEST_MAIN(TestMenus)
#include "test_menus.moc"

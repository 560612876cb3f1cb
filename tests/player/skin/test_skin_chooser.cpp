// The skin chooser: the two real skins and a broken third skin file listed by their names, the
// author and readme of the selected one, Load of each repainting both windows, the broken one
// reported and replaced by the default skin, and the chooser's own list of skin files.

#include "PlayerTestHome.h"
#include "DialogLayout.h"

#include "shared/AppState.h"
#include "core/frmMain.h"
#include "playlist/colFiles.h"
#include "playlist/frmMenus.h"
#include "playlist/frmPlaylist.h"
#include "core/frmSkin.h"

#include "platform/ui/OwnedWindow.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QTest>

namespace {

const QString Source = QStringLiteral(TAV_SOURCE_DIR "/skins");

const QString PlatinumReadme = QStringLiteral(
    "Platinum - the default skin of Tav Player.\n\n"
    "Light brushed metal with a dark inset display for the song, the times\n"
    "and the scope; bevelled buttons, thin grooved sliders and a light playlist.\n"
    "Drawn by tools/skingen from its parameter table.\n");

// A window as the screen shows it now.
QImage OnScreen(QWidget* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of a control as the screen shows its window.
QImage ControlOnScreen(QWidget* control)
{
    const QImage window = OnScreen(control->window());
    return window.copy(QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size()));
}

} // namespace

class TestSkinChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheSkinFiles();
    void loadRepaintsBothWindows();
    void brokenSkinIsReportedAndReplaced();
    void loadWithNothingSelectedDoesNothing();
    void readmes_data();
    void readmes();
    void longReadmeLineShowsAtOnce_data();
    void longReadmeLineShowsAtOnce();
    void ownListSurvivesAFolderSearch();
    void activationRefillsTheList();
    void okEnterAndEsc();
    void captionsShowWhole();

private:
    frmSkin& Dialog() { return main->SkinDialog(); }
    void Activate();

    std::unique_ptr<testsupport::PlayerTestHome> home;
    std::unique_ptr<frmMain> main;
};

void TestSkinChooser::initTestCase() { QVERIFY(QDir(Source).exists()); }

void TestSkinChooser::init()
{
    home = std::make_unique<testsupport::PlayerTestHome>(testsupport::PlayerTestHome::Skins::None);
    QVERIFY(home->IsValid());
    QVERIFY(QDir(home->Path()).mkdir("skins"));
    for (const QString name : {"Platinum", "Midnight"}) {
        QVERIFY(QFile::link(Source + "/" + name + ".ini", home->File("skins/" + name + ".ini")));
        QVERIFY(QFile::link(Source + "/" + name, home->File("skins/" + name)));
    }
    // A skin file with its Info and a readme, and nothing a skin needs.
    QVERIFY(home->Write("skins/Broken.ini", "[Info]\r\nName=Broken Skin\r\nAuthor=Nobody\r\nReadme=broken.txt\r\n"));
    QVERIFY(home->Write("skins/broken.txt", "abc"));

    testsupport::ResetProgramState();
    state.CurrentSkin = "Platinum";
    state.SpectrumMode = 1;
    main = testsupport::SkinnedMainWindow(home->Dialogs);
    QCOMPARE(home->Messages().size(), size_t(0));
}

void TestSkinChooser::cleanup()
{
    main.reset();
    home.reset();
}

void TestSkinChooser::Activate()
{
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    ui::ShowOwned(&Dialog(), main.get());
    QVERIFY(QTest::qWaitForWindowActive(&Dialog()));
    QTRY_VERIFY(Dialog().lstSkins->count() > 0);
}

void TestSkinChooser::listsTheSkinFiles()
{
    Activate();
    frmSkin& d = Dialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Select Skin"));
    // In the folder's order, by their names; the current skin selected with its author and readme.
    QCOMPARE(d.lstSkins->count(), 3);
    QCOMPARE(d.lstSkins->item(0)->text(), QStringLiteral("Broken Skin"));
    QCOMPARE(d.lstSkins->item(1)->text(), QStringLiteral("Midnight"));
    QCOMPARE(d.lstSkins->item(2)->text(), QStringLiteral("Platinum"));
    QCOMPARE(d.lstSkins->currentRow(), 2);
    QVERIFY(d.lstSkins->item(2)->isSelected());
    QCOMPARE(d.lblAuthor->text(), QStringLiteral("Tav Player developers"));
    QCOMPARE(d.txtReadme->toPlainText(), PlatinumReadme);
    QVERIFY(d.txtReadme->isReadOnly());
    QVERIFY(d.lstSkins->hasFocus());

    // Selecting another entry shows its author and readme.
    QTest::mouseClick(d.lstSkins->viewport(), Qt::LeftButton, {},
                      d.lstSkins->visualItemRect(d.lstSkins->item(0)).center());
    QCOMPARE(d.lblAuthor->text(), QStringLiteral("Nobody"));
    QCOMPARE(d.txtReadme->toPlainText(), QStringLiteral("abc"));
    QTest::keyClick(d.lstSkins, Qt::Key_Down);
    QCOMPARE(d.lblAuthor->text(), QStringLiteral("Tav Player developers"));
    QVERIFY(d.txtReadme->toPlainText().startsWith(QStringLiteral("Midnight")));
    QCOMPARE(state.CurrentSkin, QStringLiteral("Platinum")); // nothing loaded yet
}

void TestSkinChooser::loadRepaintsBothWindows()
{
    main->PlaylistForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(main->PlaylistForm));
    Activate();
    frmSkin& d = Dialog();
    QTRY_VERIFY(!ControlOnScreen(main->imgPlayPause).isNull());
    const QImage platinumButton = ControlOnScreen(main->imgPlayPause);
    const QImage platinumAdd = ControlOnScreen(main->PlaylistForm->imgAdd);

    d.lstSkins->setCurrentRow(1);
    d.cmdLoad->click();
    QCOMPARE(state.CurrentSkin, QStringLiteral("Midnight"));
    QCOMPARE(home->Messages().size(), size_t(0));
    QVERIFY(d.isVisible()); // the chooser stays open, its list as it was
    QCOMPARE(d.lstSkins->currentRow(), 1);
    QCOMPARE(d.lstSkins->count(), 3);
    // Both windows show the dark skin: the button plates are dark now, the metal was light.
    QTRY_VERIFY(ControlOnScreen(main->imgPlayPause) != platinumButton);
    QTRY_VERIFY(ControlOnScreen(main->PlaylistForm->imgAdd) != platinumAdd);
    const QImage midnightButton = ControlOnScreen(main->imgPlayPause);
    QVERIFY(qGray(platinumButton.pixel(2, 2)) > 150);
    QVERIFY(qGray(midnightButton.pixel(2, 2)) < 100);

    // And back: the first picture again.
    d.lstSkins->setCurrentRow(2);
    d.cmdLoad->click();
    QCOMPARE(state.CurrentSkin, QStringLiteral("Platinum"));
    QTRY_COMPARE(ControlOnScreen(main->imgPlayPause), platinumButton);
    QTRY_COMPARE(ControlOnScreen(main->PlaylistForm->imgAdd), platinumAdd);
}

void TestSkinChooser::brokenSkinIsReportedAndReplaced()
{
    Activate();
    frmSkin& d = Dialog();
    const QImage platinumButton = ControlOnScreen(main->imgPlayPause);
    d.lstSkins->setCurrentRow(1);
    d.cmdLoad->click();
    QCOMPARE(state.CurrentSkin, QStringLiteral("Midnight"));
    QTRY_VERIFY(ControlOnScreen(main->imgPlayPause) != platinumButton);
    const QImage midnightButton = ControlOnScreen(main->imgPlayPause);

    d.lstSkins->setCurrentRow(0);
    d.cmdLoad->click();
    const auto messages = home->Messages();
    QCOMPARE(messages.size(), size_t(1));
    QCOMPARE(messages[0].title, QStringLiteral("Skin Error"));
    QCOMPARE(messages[0].icon, ui::MsgIcon::Critical);
    QVERIFY2(messages[0].text.startsWith("There was an error when loading the skin 'Broken', at sector [Images]. "),
             qPrintable(messages[0].text));
    QVERIFY(messages[0].text.endsWith("The Default skin, 'Platinum' will be loaded."));
    // The default skin took its place; the chooser keeps the chosen entry.
    QCOMPARE(state.CurrentSkin, QStringLiteral("Platinum"));
    QVERIFY(!main->Unloaded());
    QCOMPARE(d.lstSkins->currentRow(), 0);
    QTRY_VERIFY(ControlOnScreen(main->imgPlayPause) != midnightButton);
    QCOMPARE(main->imgPlayPause->Picture(), testsupport::SkinImage("PauseUp"));
}

void TestSkinChooser::loadWithNothingSelectedDoesNothing()
{
    // The current skin spelt in other letter case matches no file: nothing is selected.
    state.CurrentSkin = "platinum";
    Activate();
    frmSkin& d = Dialog();
    QCOMPARE(d.lstSkins->count(), 3);
    QCOMPARE(d.lstSkins->selectedItems().size(), 0);
    QCOMPARE(d.lblAuthor->text(), QString());
    d.cmdLoad->click();
    QCOMPARE(state.CurrentSkin, QStringLiteral("platinum"));
    QCOMPARE(home->Messages().size(), size_t(0));
}

void TestSkinChooser::readmes_data()
{
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("readme");
    // A megabyte of lines of 63 letters.
    QString mib;
    for (int i = 0; i < 1024 * 1024 / 64; ++i)
        mib += QString(63, 'y') + '\n';
    QTest::newRow("three bytes") << QByteArray("Author=A\r\nReadme=three.txt") << "A" << "abc";
    QTest::newRow("path as a skin file writes it") << QByteArray("Author=B\r\nReadme=Extra\\THREE.TXT") << "B"
                                                   << "abc";
    QTest::newRow("no readme key: file 1 is missing") << QByteArray("Author=C") << "C" << "";
    QTest::newRow("no author key") << QByteArray("Readme=three.txt") << "1" << "abc";
    QTest::newRow("missing file") << QByteArray("Author=D\r\nReadme=gone.txt") << "D" << "";
    QTest::newRow("a folder") << QByteArray("Author=E\r\nReadme=extra") << "E" << "";
    QTest::newRow("empty value names the skins folder") << QByteArray("Author=F\r\nReadme=") << "F" << "";
    QTest::newRow("over 1 MiB") << QByteArray("Author=G\r\nReadme=big.txt") << "G" << "";
    QTest::newRow("exactly 1 MiB") << QByteArray("Author=H\r\nReadme=mib.txt") << "H"
                                   << mib;
    QTest::newRow("Windows-1252 text") << QByteArray("Author=I\r\nReadme=ansi.txt") << "I"
                                       << QString::fromUtf8("caf\u00E9 \u2013 ok");
}

void TestSkinChooser::readmes()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, author);
    QFETCH(QString, readme);
    QVERIFY(QDir(home->File("skins")).mkdir("extra"));
    QVERIFY(home->Write("skins/extra/three.txt", "abc"));
    QVERIFY(home->Write("skins/three.txt", "abc"));
    QByteArray mib;
    for (int i = 0; i < 1024 * 1024 / 64; ++i)
        mib += QByteArray(63, 'y') + '\n';
    QVERIFY(home->Write("skins/big.txt", mib + 'x'));
    QVERIFY(home->Write("skins/mib.txt", mib));
    QVERIFY(home->Write("skins/ansi.txt", "caf\xE9 \x96 ok"));
    QVERIFY(home->Write("skins/Aaa.ini", "[Info]\r\nName=Test\r\n" + info + "\r\n"));
    Activate();
    frmSkin& d = Dialog();
    QCOMPARE(d.lstSkins->item(0)->text(), QStringLiteral("Test"));
    d.lstSkins->setCurrentRow(0);
    QCOMPARE(d.lblAuthor->text(), author);
    QCOMPARE(d.txtReadme->toPlainText(), readme);
}

void TestSkinChooser::longReadmeLineShowsAtOnce_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("1 MiB of letters") << QByteArray(1024 * 1024, 'y');
    QByteArray words;
    while (words.size() < 1024 * 1024 - 6)
        words += "words ";
    QTest::newRow("1 MiB of words") << words;
    QTest::newRow("1 MiB of letters and a line end") << QByteArray(1024 * 1024 - 1, 'y') + '\n';
}

// A readme of one long line, up to the chooser's cap, is in the box, drawn, scrolled through to
// its end and the dialog answers a key, all within a second.
void TestSkinChooser::longReadmeLineShowsAtOnce()
{
    QFETCH(QByteArray, line);
    QVERIFY(home->Write("skins/long.txt", line));
    QVERIFY(home->Write("skins/Aaa.ini", "[Info]\r\nName=Long\r\nAuthor=L\r\nReadme=long.txt\r\n"));
    Activate();
    frmSkin& d = Dialog();
    QCOMPARE(d.lstSkins->item(0)->text(), QStringLiteral("Long"));

    QElapsedTimer answered;
    answered.start();
    d.lstSkins->setCurrentRow(0);
    d.repaint();
    QScrollBar* bar = d.txtReadme->verticalScrollBar();
    bar->setValue(bar->maximum());
    d.txtReadme->viewport()->repaint();
    QTest::keyClick(d.lstSkins, Qt::Key_Up);
    QCoreApplication::processEvents();
    const qint64 ms = answered.elapsed();

    QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(d.lblAuthor->text(), QStringLiteral("L"));
    QCOMPARE(d.txtReadme->toPlainText(), QString::fromLatin1(line));
}

void TestSkinChooser::ownListSurvivesAFolderSearch()
{
    Activate();
    frmSkin& d = Dialog();
    d.lstSkins->setCurrentRow(1);
    // The playlist's folder search refills the shared file list meanwhile.
    QVERIFY(home->Write("song.mp3", "x"));
    QCOMPARE(main->PlaylistForm->Menus().AddedFiles.LoadFiles(home->Path() + "/*.mp3", false), 1);
    d.cmdLoad->click();
    QCOMPARE(state.CurrentSkin, QStringLiteral("Midnight"));
    QCOMPARE(home->Messages().size(), size_t(0));
}

void TestSkinChooser::activationRefillsTheList()
{
    Activate();
    frmSkin& d = Dialog();
    d.lstSkins->setCurrentRow(0); // chosen, not loaded
    QVERIFY(home->Write("skins/Zed.ini", "[Info]\r\nName=Zed\r\n"));

    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QCOMPARE(d.lstSkins->count(), 3); // leaving it changes nothing
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.lstSkins->count(), 4);
    QCOMPARE(d.lstSkins->item(3)->text(), QStringLiteral("Zed"));
    QCOMPARE(d.lstSkins->currentRow(), 2); // back on the current skin

    // Shown again from the menu while open: it comes to the front and lists anew.
    QVERIFY(QFile::remove(home->File("skins/Zed.ini")));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    ui::ShowOwned(&d, main.get());
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTRY_COMPARE(d.lstSkins->count(), 3);
}

void TestSkinChooser::okEnterAndEsc()
{
    Activate();
    frmSkin& d = Dialog();
    // Esc hides it wherever the focus is.
    d.txtReadme->setFocus();
    QTest::keyClick(d.txtReadme, Qt::Key_Escape);
    QVERIFY(d.isHidden());
    QCOMPARE(main->SkinDialogIfLoaded(), &d);

    // Enter in the list hides it without loading the selected skin.
    Activate();
    d.lstSkins->setFocus();
    d.lstSkins->setCurrentRow(1);
    QTest::keyClick(d.lstSkins, Qt::Key_Return);
    QVERIFY(d.isHidden());
    QCOMPARE(state.CurrentSkin, QStringLiteral("Platinum"));

    // Enter on Load presses Load; Ok hides.
    Activate();
    d.lstSkins->setCurrentRow(1);
    d.cmdLoad->setFocus();
    QTest::keyClick(d.cmdLoad, Qt::Key_Return);
    QCOMPARE(state.CurrentSkin, QStringLiteral("Midnight"));
    QVERIFY(d.isVisible());
    d.cmdOk->click();
    QVERIFY(d.isHidden());
}

void TestSkinChooser::captionsShowWhole()
{
    Activate();
    frmSkin& d = Dialog();
    QCOMPARE(d.size(), QSize(407, 200));
    const QStringList problems = testsupport::CaptionsThatDoNotFit(&d);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    QVERIFY(d.Label2->font().bold());
}

QTEST_MAIN(TestSkinChooser)
#include "test_skin_chooser.moc"

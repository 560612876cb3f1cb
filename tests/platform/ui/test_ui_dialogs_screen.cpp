// The dialog service (the fake that tests use, and the real message box's answers) and the screen
// helpers.

#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

#include <QtTest>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

using namespace ui;

namespace {
// A window that knows whether a modal dialog blocks it.
struct BlockWatch : QWidget {
    // Follows the latest event, so it tells whether the window is blocked now, not whether it once
    // was. A test has to read it while the dialog is still open.
    bool blocked = false;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            blocked = true;
        else if (e->type() == QEvent::WindowUnblocked)
            blocked = false;
        // The override only listens. The event still goes to QWidget, which needs it for showing,
        // painting and closing.
        return QWidget::event(e);
    }
};
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row and reads it with QFETCH.
class TestUiDialogsScreen : public QObject {
    Q_OBJECT
private slots:
    void fakeRecordsCallsAndAnswersInOrder();
    void caseInsensitiveFilters_data();
    void caseInsensitiveFilters();
    void realMessageBoxAnswers_data();
    void realMessageBoxAnswers();
    void realFileDialogsBlockOnlyTheirOwner_data();
    void realFileDialogsBlockOnlyTheirOwner();
    void twipsToPixels_data();
    void twipsToPixels();
    void topMostKeepsTheShownWindow();
    void topMostBeforeCreation();
    void showWithoutActivating();
    void workArea();
};

void TestUiDialogsScreen::fakeRecordsCallsAndAnswersInOrder()
{
    FakeDialogService fake;
    // The calls go through a reference to the base class, so they reach the fake only by virtual
    // dispatch.
    DialogService& dialogs = fake; // as a window holds it
    QWidget owner;
    // Each kind of dialog has its own list of answers, used from the front. There are two answers
    // here for three message boxes, so the third call below shows what an empty list gives: Ok for
    // a box with only an Ok button.
    fake.messageAnswers = {MsgResult::Yes, MsgResult::Cancel};
    fake.openAnswers = {QStringList{"/a.mp3", "/b.mp3"}};
    fake.saveAnswers = {"/list.playlist"};
    fake.folderAnswers = {"/music"};

    QCOMPARE(dialogs.MessageBox(&owner, "Really?", "Ask", MsgIcon::Question, MsgButtons::YesNo), MsgResult::Yes);
    QCOMPARE(dialogs.MessageBox(nullptr, "Retry?", "Err", MsgIcon::Critical, MsgButtons::RetryCancel),
             MsgResult::Cancel);
    QCOMPARE(dialogs.MessageBox(nullptr, "Done", "Info", MsgIcon::Information, MsgButtons::Ok), MsgResult::Ok);
    QCOMPARE(dialogs.OpenFiles(&owner, "Open", {"MPEG (*.mp3)"}, "/start", true), (QStringList{"/a.mp3", "/b.mp3"}));
    // The single prepared list went to the call before. With none left the fake answers as a
    // cancelled dialog would, with an empty list; the second SaveFile and BrowseFolder calls give
    // an empty string in the same way.
    QCOMPARE(dialogs.OpenFiles(&owner, "Open", {}, "", false), QStringList());
    QCOMPARE(dialogs.SaveFile(&owner, "Save", {"Playlist (*.playlist)"}, "/home", "playlist"),
             QStringLiteral("/list.playlist"));
    QCOMPARE(dialogs.SaveFile(&owner, "Save", {}, "", ""), QString());
    QCOMPARE(dialogs.BrowseFolder(&owner, "Pick", "/root"), QStringLiteral("/music"));
    QCOMPARE(dialogs.BrowseFolder(&owner, "Pick", ""), QString());

    // Three message boxes, two opens, two saves and two folder calls make nine. Calls that found
    // no prepared answer are recorded too.
    QCOMPARE(int(fake.calls.size()), 9);
    const auto boxes = fake.CallsOf(FakeDialogService::Kind::MessageBox);
    QCOMPARE(int(boxes.size()), 3);
    QCOMPARE(boxes[0].owner, &owner);
    QCOMPARE(boxes[0].text, QStringLiteral("Really?"));
    QCOMPARE(boxes[0].title, QStringLiteral("Ask"));
    QCOMPARE(boxes[0].icon, MsgIcon::Question);
    QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
    QCOMPARE(boxes[1].icon, MsgIcon::Critical);
    QCOMPARE(boxes[1].buttons, MsgButtons::RetryCancel);
    const auto opens = fake.CallsOf(FakeDialogService::Kind::OpenFiles);
    QCOMPARE(opens[0].nameFilters, QStringList{"MPEG (*.mp3)"});
    QCOMPARE(opens[0].initialDir, QStringLiteral("/start"));
    QVERIFY(opens[0].multi);
    QVERIFY(!opens[1].multi);
    QCOMPARE(fake.CallsOf(FakeDialogService::Kind::SaveFile)[0].defaultSuffix, QStringLiteral("playlist"));
    QCOMPARE(fake.CallsOf(FakeDialogService::Kind::BrowseFolder)[0].initialDir, QStringLiteral("/root"));
    // Index 3 is the first call after the three message boxes, so the kinds share one list in the
    // order of the calls.
    QCOMPARE(fake.calls[3].kind, FakeDialogService::Kind::OpenFiles); // calls kept in order

    fake.Clear();
    QVERIFY(fake.calls.empty());
}

void TestUiDialogsScreen::caseInsensitiveFilters_data()
{
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("out");
    // Each letter becomes a set of both cases, while the digit 3 has no case and stays as it is.
    // The description before the parenthesis is left alone.
    QTest::newRow("one pattern") << QStringList{"MP3 Files (*.mp3)"} << QStringList{"MP3 Files (*.[mM][pP]3)"};
    // Semicolons and spaces both separate patterns in the input; the result has spaces only.
    QTest::newRow("several patterns, semicolons")
        << QStringList{"MPEG Audio (*.mp3;*.mp2 *.mp1)"}
        << QStringList{"MPEG Audio (*.[mM][pP]3 *.[mM][pP]2 *.[mM][pP]1)"};
    // As a glob, *.* would leave out names without a dot, so it turns into a plain star.
    QTest::newRow("all files") << QStringList{"All Files (*.*)"} << QStringList{"All Files (*)"};
    // Without parentheses the whole text is taken as the pattern.
    QTest::newRow("bare pattern") << QStringList{"*.ini"} << QStringList{"*.[iI][nN][iI]"};
    QTest::newRow("several filters") << QStringList{"A (*.a)", "B (*.b)"} << QStringList{"A (*.[aA])", "B (*.[bB])"};
}

void TestUiDialogsScreen::caseInsensitiveFilters()
{
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    QCOMPARE(CaseInsensitiveFilters(in), out);
}

void TestUiDialogsScreen::realMessageBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");   // standard button to click; 0 presses Escape
    QTest::addColumn<int>("result");
    QTest::newRow("Yes") << int(MsgButtons::YesNoCancel) << int(QMessageBox::Yes) << int(MsgResult::Yes);
    QTest::newRow("No") << int(MsgButtons::YesNoCancel) << int(QMessageBox::No) << int(MsgResult::No);
    QTest::newRow("Escape is Cancel") << int(MsgButtons::OkCancel) << 0 << int(MsgResult::Cancel);
    QTest::newRow("Escape without Cancel is the first") << int(MsgButtons::Ok) << 0 << int(MsgResult::Ok);
    QTest::newRow("Ignore") << int(MsgButtons::AbortRetryIgnore) << int(QMessageBox::Ignore) << int(MsgResult::Ignore);
}

void TestUiDialogsScreen::realMessageBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, result);
    QString shownText;
    bool plain = false;
    // MessageBox returns only once the box is answered, so the answer has to be queued before the
    // call. The timer fires inside the event loop that the box runs.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a box shownText stays empty and plain stays false, so the comparisons after the
        // call fail.
        if (!box)
            return;
        shownText = box->text();
        // text() gives back the source string in either format, so the text alone would not show
        // whether the tags are drawn as typed or taken as bold. The format has to be checked as
        // well.
        plain = box->textFormat() == Qt::PlainText;
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(press))->click();
    });
    // Should the box not come up the test must not hang.
    QTimer::singleShot(5000, this, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    DialogService real;
    const MsgResult r = real.MessageBox(nullptr, "<b>x</b>", "T", MsgIcon::Exclamation, MsgButtons(buttons));
    QCOMPARE(shownText, QStringLiteral("<b>x</b>"));
    QVERIFY(plain);
    QCOMPARE(int(r), result);
}

void TestUiDialogsScreen::realFileDialogsBlockOnlyTheirOwner_data()
{
    QTest::addColumn<int>("kind"); // 0 open, 1 save asking before overwriting, 2 save without, 3 folder
    // Compared for the two save kinds only; in the open and folder rows the value has no effect on
    // the outcome.
    QTest::addColumn<bool>("confirmsOverwrite");
    QTest::newRow("open") << 0 << true;
    QTest::newRow("save") << 1 << true;
    QTest::newRow("save, no overwrite prompt") << 2 << false;
    QTest::newRow("folder") << 3 << true;
}

// While a file dialog is open the player's other windows keep working: the dialog is modal to its
// owner window only.
void TestUiDialogsScreen::realFileDialogsBlockOnlyTheirOwner()
{
    QFETCH(int, kind);
    QFETCH(bool, confirmsOverwrite);
    QWidget owner;
    BlockWatch other;
    owner.show();
    other.show();
    // The four values start as the opposite of what is expected at the end. Should the timer find
    // no dialog, the checks fail instead of passing on untouched defaults.
    bool seen = false;
    Qt::WindowModality modality = Qt::NonModal;
    bool otherBlocked = true;
    bool confirms = !confirmsOverwrite;
    QTimer::singleShot(0, this, [&] {
        // Searches the visible top-level windows for the file dialog, so it finds one of any
        // modality and the modality itself can be checked afterwards.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            seen = true;
            modality = dialog->windowModality();
            // Has to be read before reject(): closing the dialog would unblock the window and wipe
            // out the evidence.
            otherBlocked = other.blocked;
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            dialog->reject();
        }
    });
    QTimer::singleShot(5000, this, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog*>(w) && w->isVisible())
                w->close();
    });
    DialogService real;
    // Each call returns after the timer has rejected its dialog, so the empty result also checks
    // that a cancelled dialog gives no path.
    switch (kind) {
    case 0: QVERIFY(real.OpenFiles(&owner, "Open", {"Songs (*.mp3)"}, QString(), false).isEmpty()); break;
    case 1: QVERIFY(real.SaveFile(&owner, "Save", {}, QString(), QString(), true).isEmpty()); break;
    case 2: QVERIFY(real.SaveFile(&owner, "Save", {}, QString(), QString(), false).isEmpty()); break;
    default: QVERIFY(real.BrowseFolder(&owner, "Folder", QString()).isEmpty()); break;
    }
    QVERIFY(seen);
    QCOMPARE(modality, Qt::WindowModal);
    QVERIFY(!otherBlocked);
    if (kind == 1 || kind == 2)
        QCOMPARE(confirms, confirmsOverwrite);
}

void TestUiDialogsScreen::twipsToPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    // There are 15 twips to a pixel, so 4680 / 15 = 312 without a remainder.
    QTest::newRow("exact") << 4680.0 << 312;
    QTest::newRow("half rounds to even down") << 37.5 << 2;  // 2.5 px
    QTest::newRow("half rounds to even up") << 52.5 << 4;    // 3.5 px
    // 22 / 15 is about 1.47, which rounds down to 1.
    QTest::newRow("below half") << 22.0 << 1;
    // -37.5 / 15 = -2.5, halfway between -3 and -2; the even one is -2, so the sign does not
    // change the rule.
    QTest::newRow("negative half") << -37.5 << -2;
    QTest::newRow("zero") << 0.0 << 0;
}

void TestUiDialogsScreen::twipsToPixels()
{
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(PixelsFromTwipsX(twips), pixels);
    QCOMPARE(PixelsFromTwipsY(twips), pixels);
    // Checked by the compiler, which also proves that the way back from pixels can be used in
    // constant expressions.
    static_assert(TwipsFromPixelsX(312) == 4680 && TwipsFromPixelsY(1) == 15);
}

void TestUiDialogsScreen::topMostKeepsTheShownWindow()
{
    QWidget w;
    w.setGeometry(40, 50, 120, 80);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Setting window flags on a shown QWidget hides it and may replace its native window. The id
    // and the handle are kept here to prove that the switch to topmost and back does neither.
    const WId id = w.winId();
    QWindow* handle = w.windowHandle();
    SetWindowTopMost(&w, true);
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), id);
    QCOMPARE(w.windowHandle(), handle);
    QVERIFY(IsWindowTopMost(&w));
    QVERIFY(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    SetWindowTopMost(&w, true); // no change: nothing happens
    SetWindowTopMost(&w, false);
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), id);
    QVERIFY(!IsWindowTopMost(&w));
    // A null window is accepted and ignored; the test only has to get past this call.
    SetWindowTopMost(nullptr, true);
}

void TestUiDialogsScreen::topMostBeforeCreation()
{
    QWidget w;
    // No native window exists yet, so the wish has to be kept on the widget and reach the QWindow
    // that show() creates.
    SetWindowTopMost(&w, true);
    QVERIFY(!w.isVisible());
    QVERIFY(IsWindowTopMost(&w));
    w.show();
    QVERIFY(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestUiDialogsScreen::showWithoutActivating()
{
    QWidget w;
    // The attribute is needed only during the show. Left set, it would keep later shows of the
    // same window from activating it.
    ShowWithoutActivating(&w);
    QVERIFY(w.isVisible());
    QVERIFY(!w.testAttribute(Qt::WA_ShowWithoutActivating)); // the attribute is restored
    ShowWithoutActivating(&w); // already shown: stays so
    QVERIFY(w.isVisible());
}

void TestUiDialogsScreen::workArea()
{
    const QRect area = PrimaryWorkArea();
    QVERIFY(area.isValid());
    QVERIFY(area.width() > 0 && area.height() > 0);
}

QTEST_MAIN(TestUiDialogsScreen)
#include "test_ui_dialogs_screen.moc"

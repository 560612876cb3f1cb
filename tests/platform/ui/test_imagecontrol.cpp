// The window controls in the handlers' form: picture controls that take their picture's size and
// keep the mouse from press to release, picture boxes with a persistent image, plain-text labels
// that let the mouse through, and handlers connected to their controls' events.

#include "platform/ui/BorderlessForm.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PictureBox.h"

#include <QElapsedTimer>
#include <QScreen>
#include "platform/ui/SkinLabel.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// RGB32 has no transparency, so a pixel read back later compares equal to the opaque colour. A new
// QImage is uninitialised until it is filled.
QImage Solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// A window whose constructor connects its controls' events to its handlers.
class HandlerWindow : public ui::BorderlessForm {
    Q_OBJECT
public:
    // The control and the timer are children of the window, which deletes them. They must exist
    // before ConnectHandler is given their pointers.
    HandlerWindow() : ui::BorderlessForm(false)
    {
        imgA = new ui::ImageControl(this);
        imgA->setGeometry(10, 10, 20, 20);
        tmrA = new QTimer(this);
        resize(100, 60);
        ui::ConnectHandler(imgA, &ui::ImageControl::Click, this, &HandlerWindow::imgA_Click);
        ui::ConnectHandler(imgA, &ui::ImageControl::MouseDown, this, &HandlerWindow::imgA_MouseDown);
        ui::ConnectHandler(imgA, &ui::ImageControl::MouseUp, this, &HandlerWindow::imgA_MouseUp);
        ui::ConnectHandler(tmrA, &QTimer::timeout, this, &HandlerWindow::tmrA_Timer);
        ui::ConnectHandler(this, &ui::BorderlessForm::MouseDown, this, &HandlerWindow::Form_MouseDown);
        ui::ConnectHandler(this, &ui::BorderlessForm::Unload, this, &HandlerWindow::Form_Unload);
    }
    ui::ImageControl* imgA;
    QTimer* tmrA;
    // Every connected handler appends its name, some with their arguments, so a test can compare
    // both which handlers ran and in what order.
    QStringList calls;

    void imgA_Click() { calls << "imgA_Click"; }
    void imgA_MouseDown(int Button, int Shift, float X, float Y)
    {
        calls << QString("imgA_MouseDown %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
    void imgA_MouseUp(int Button, int, float, float) { calls << QString("imgA_MouseUp %1").arg(Button); }
    void tmrA_Timer() { calls << "tmrA_Timer"; }
    void Form_MouseDown(int Button, int, float X, float Y) { calls << QString("Form_MouseDown %1 %2 %3").arg(Button).arg(X).arg(Y); }
    void Form_Unload() { calls << "Form_Unload"; }

    // Handlers that do not fit a mouse event: some of its arguments, other ones, more of them.
    void ButtonOnly(int) {}
    // This and the two handlers below are never connected. They serve only the compile-time checks
    // after the class.
    void ButtonAndName(int, QString) {}
    void WholeNumbers(int, int, int, int) {}
    void OneMore(int, int, float, float, int) {}
};

// A handler takes exactly its event's arguments, or none; anything else does not build.
static_assert(ui::HandlerFits<&ui::ImageControl::MouseDown, &HandlerWindow::imgA_MouseDown>);
// The second allowed form: a handler without parameters fits an event that has four.
static_assert(ui::HandlerFits<&ui::ImageControl::MouseUp, &HandlerWindow::imgA_Click>);
static_assert(ui::HandlerFits<&QTimer::timeout, &HandlerWindow::tmrA_Timer>);
static_assert(!ui::HandlerFits<&ui::ImageControl::MouseDown, &HandlerWindow::ButtonOnly>);
static_assert(!ui::HandlerFits<&ui::ImageControl::MouseDown, &HandlerWindow::ButtonAndName>);
// Qt's own connect would convert float to int and would also drop trailing arguments. HandlerFits
// refuses both, so a handler cannot lose the fraction of X and Y unnoticed.
static_assert(!ui::HandlerFits<&ui::ImageControl::MouseDown, &HandlerWindow::WholeNumbers>);
static_assert(!ui::HandlerFits<&ui::ImageControl::MouseDown, &HandlerWindow::OneMore>);
static_assert(!ui::HandlerFits<&ui::ImageControl::Click, &HandlerWindow::ButtonOnly>);

class TestImageControl : public QObject {
    Q_OBJECT

private slots:
    void imageTakesThePicturesSize()
    {
        ui::ImageControl image;
        image.resize(50, 50);
        image.SetPicture(Solid(QSize(17, 9), Qt::red));
        QCOMPARE(image.size(), QSize(17, 9));
        // An empty picture does not shrink the control to nothing; it keeps the last size.
        image.SetPicture(QImage());
        QCOMPARE(image.size(), QSize(17, 9));
    }

    void mouseStaysWithTheControlThatGotThePress()
    {
        QWidget window;
        window.resize(200, 100);
        auto* image = new ui::ImageControl(&window);
        image->setGeometry(20, 20, 30, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy downs(image, &ui::ImageControl::MouseDown);
        QSignalSpy moves(image, &ui::ImageControl::MouseMove);
        QSignalSpy ups(image, &ui::ImageControl::MouseUp);
        QSignalSpy clicks(image, &ui::ImageControl::Click);

        QTest::mousePress(image, Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, QPoint(30, 20));
        QCOMPARE(downs.count(), 1);
        // The arguments are button, shift state, X and Y. Left is 1, and the shift state adds
        // Shift as 1 and Alt as 4, giving 5. The position is in the control's own pixels.
        QCOMPARE(downs.at(0), (QList<QVariant>{1, 5, 30.0f, 20.0f}));
        // Off the control with the button held: the control still gets the move and the release.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 70), image->mapToGlobal(QPointF(120, 70)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(image, &move);
        QCOMPARE(moves.count(), 1);
        // A move has no button of its own (Qt::NoButton), so the 1 reported here comes from the
        // buttons held down.
        QCOMPARE(moves.at(0), (QList<QVariant>{1, 0, 120.0f, 70.0f}));
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(120, 70));
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0).at(0).toInt(), 1);
        // The release at (120, 70) lies outside the 30x20 control, so it gives MouseUp but no
        // Click.
        QCOMPARE(clicks.count(), 0);

        // Down and up over it: Click, after MouseUp. Only the left button clicks.
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(image, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        // The right button is 2 and Ctrl is 2 in the shift state. The middle button, below, is 4.
        QCOMPARE(downs.last(), (QList<QVariant>{2, 2, 5.0f, 5.0f}));
        QTest::mouseClick(image, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(downs.last().at(0).toInt(), 4);

        // With no button held a move reports 0.
        QTest::mouseMove(image, QPoint(6, 6));
        QCOMPARE(moves.last().at(0).toInt(), 0);
    }

    void pictureBoxKeepsWhatWasDrawn()
    {
        ui::PictureBox box;
        box.resize(40, 20);
        // The scale is in twips, 15 to a pixel: 40 * 15 = 600 and 20 * 15 = 300.
        QCOMPARE(box.ScaleWidth(), 600);
        QCOMPARE(box.ScaleHeight(), 300);
        box.SetBackColor(Qt::blue);
        box.SetPicture(Solid(QSize(10, 10), Qt::green));
        QCOMPARE(box.size(), QSize(40, 20)); // no AutoSize: keeps its size
        // The 10x10 picture lies unscaled at the top left. (5, 5) falls inside it, while (30, 15)
        // shows the back colour.
        QCOMPARE(box.Image().pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(box.Image().pixelColor(30, 15), QColor(Qt::blue));
        // Image() gives access to the box's own image, so the white pixel is a lasting drawing.
        // Growing the box keeps it and fills only the new area with the back colour.
        box.Image().setPixelColor(30, 15, Qt::white);
        box.resize(60, 30);
        QCOMPARE(box.Image().pixelColor(30, 15), QColor(Qt::white));
        QCOMPARE(box.Image().pixelColor(55, 25), QColor(Qt::blue));
        box.Cls();
        QCOMPARE(box.Image().pixelColor(30, 15), QColor(Qt::blue));
        // Turning AutoSize on fits the box to the picture already set, at once: 10 pixels, or 150
        // twips.
        box.SetAutoSize(true);
        QCOMPARE(box.size(), QSize(10, 10));
        QCOMPARE(box.ScaleWidth(), 150);
    }

    void clearFollowsPictureColourAndSize()
    {
        // Each clear shows the picture, back colour and size of that moment, however often the
        // box was cleared before.
        ui::PictureBox box;
        box.resize(20, 10);
        box.SetBackColor(Qt::blue);
        box.SetPicture(Solid(QSize(10, 10), Qt::green));
        box.Cls();
        QCOMPARE(box.Image().pixelColor(15, 5), QColor(Qt::blue));
        // Setting the back colour redraws the image without a Cls. Only the part beside the
        // 10-pixel-wide picture turns red.
        box.SetBackColor(Qt::red);
        QCOMPARE(box.Image().pixelColor(15, 5), QColor(Qt::red));
        QCOMPARE(box.Image().pixelColor(5, 5), QColor(Qt::green));
        // A new picture also redraws at once, and this one covers the whole box.
        box.SetPicture(Solid(QSize(20, 10), Qt::white));
        QCOMPARE(box.Image().pixelColor(15, 5), QColor(Qt::white));
        box.Image().setPixelColor(3, 3, Qt::black);
        box.resize(30, 10);
        // The clear wipes the black pixel back to the picture's white. The box is now 30 wide and
        // the picture 20, so x = 25 shows the red back colour.
        box.Cls();
        QCOMPARE(box.Image().pixelColor(3, 3), QColor(Qt::white));
        QCOMPARE(box.Image().pixelColor(25, 5), QColor(Qt::red));
        QCOMPARE(box.ClearedImage(), box.Image());
    }

    void drawingsFasterThanTheScreenShowTheLatest()
    {
        // Drawn every 10 ms, as the scope is: about every second drawing reaches a 60 Hz screen,
        // a drawing after a pause shows at once, and the last one always shows.
        struct PaintWatch : QObject {
            ui::PictureBox* box = nullptr;
            int paints = 0;
            QColor shown;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // The filter sees the paint before the box handles it, so it records what the
                // image holds at that moment. Returning false lets the box paint as usual.
                if (event->type() == QEvent::Paint) {
                    ++paints;
                    shown = box->Image().pixelColor(0, 0);
                }
                return false;
            }
        } watch;
        ui::PictureBox box;
        watch.box = &box;
        box.resize(20, 10);
        box.installEventFilter(&watch);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const double rate = box.screen()->refreshRate();
        // The paint limits below are worked out for a screen near 60 Hz, so another rate fails
        // here with its value instead of giving a puzzling count later.
        QVERIFY2(rate >= 50 && rate <= 75, qPrintable(QString::number(rate)));
        // This lets the paints from showing the window pass and leaves a pause longer than one
        // refresh, 20 ms at 50 Hz.
        QTest::qWait(50);

        // After a pause a drawing shows at the next turn of the event loop.
        const int before = watch.paints;
        box.Image().fill(QColor(0, 0, 200));
        box.Refresh();
        // This delivers posted events only and does not wait for timers, so a drawing that was put
        // off to a later refresh would fail the count.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(watch.paints, before + 1);
        QCOMPARE(watch.shown, QColor(0, 0, 200));

        const int start = watch.paints;
        QElapsedTimer clock;
        clock.start();
        // The step number is the red value, so the colour seen tells which drawing was painted.
        for (int i = 1; i <= 40; ++i) {
            box.Image().fill(QColor(i, 0, 0));
            box.Refresh();
            QTest::qWait(10);
        }
        const double elapsed = double(clock.elapsed());
        // With 400 ms at 60 Hz the upper limit is 24 + 2 = 26 paints for 40 drawings. At least 10
        // must still get through.
        const int paints = watch.paints - start;
        // No more than one paint per refresh (and one over for the edges), and not starved.
        QVERIFY2(paints <= int(elapsed * rate / 1000) + 2, qPrintable(QString("%1 paints in %2 ms").arg(paints).arg(elapsed)));
        QVERIFY2(paints >= 10, qPrintable(QString("%1 paints in %2 ms").arg(paints).arg(elapsed)));
        // The last drawing may still be waiting for its refresh when the loop ends, hence the
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(watch.shown, QColor(40, 0, 0), 200);
    }

    void paintedBoxShowsItsImageInItsPlace()
    {
        // A box inside a window, partly under a sibling, with a picture of distinct pixels: the
        // window shows the image at the box's place, whole, and the sibling over it; a grab of
        // the box alone (painted into a pixmap, not the window) gives the image too.
        QWidget window;
        window.resize(60, 40);
        QWidget below(&window);
        below.setGeometry(0, 0, 60, 40);
        below.setAutoFillBackground(true);
        below.setPalette(QPalette(QColor(Qt::darkGray)));
        ui::PictureBox box(&window);
        box.setGeometry(7, 5, 30, 20);
        QWidget above(&window);
        above.setGeometry(30, 20, 20, 10);
        above.setAutoFillBackground(true);
        above.setPalette(QPalette(QColor(Qt::yellow)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);

        QImage picture(30, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                picture.setPixel(x, y, qRgb(8 * x, 12 * y, 255 - 8 * x));
        box.Image() = picture;
        box.Refresh();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const QPoint p(x, y);
                const QRgb expected = above.geometry().contains(p) ? qRgb(255, 255, 0)
                                      : box.geometry().contains(p) ? picture.pixel(p - box.pos())
                                                                   : QColor(Qt::darkGray).rgb();
                QVERIFY2(shown.pixel(p) == expected, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        QCOMPARE(box.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
    }

    void refreshPaintsOnlyWhatChanged()
    {
        // Each drawing is painted where it differs from what the screen shows (the smallest
        // rectangle around it), a drawing the screen shows already is not painted but counts as
        // painted, and the screen then shows the image exactly.
        struct PaintWatch : QObject {
            QList<QRegion> painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    painted << static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } watch;
        QWidget window;
        window.resize(50, 30);
        ui::PictureBox box(&window);
        box.setGeometry(4, 3, 30, 20);
        box.installEventFilter(&watch);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        auto shown = [&] {
            return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(box.geometry());
        };
        const struct {
            const char* drawing;
            QList<QPoint> pixels;
            QRect painted; // none when empty
        } steps[] = {
            {"one pixel", {{3, 4}}, QRect(3, 4, 1, 1)},
            {"nothing", {}, QRect()},
            {"opposite corners", {{0, 0}, {29, 19}}, QRect(0, 0, 30, 20)},
            {"two pixels", {{5, 10}, {12, 2}}, QRect(5, 2, 8, 9)},
            {"a row", {{0, 7}, {1, 7}, {2, 7}, {28, 7}, {29, 7}}, QRect(0, 7, 30, 1)},
            {"the last column", {{29, 0}, {29, 19}}, QRect(29, 0, 1, 20)},
        };
        int shade = 0;
        for (const auto& step : steps) {
            ++shade;
            for (QPoint p : step.pixels)
                box.Image().setPixel(p, qRgb(40 * shade, 255 - 30 * shade, p.x()));
            QTest::qWait(30); // a refresh after the last paint: painted at once
            watch.painted.clear();
            box.Refresh();
            if (step.painted.isNull()) {
                QVERIFY2(watch.painted.isEmpty(), step.drawing);
                QVERIFY2(box.UntilShown().count() > 0, step.drawing);
                // As after a paint, the next drawing within a refresh waits for the screen.
                box.Image().setPixel(1, 1, qRgb(1, 2, 3));
                box.Refresh();
                QVERIFY2(watch.painted.isEmpty(), step.drawing);
                QTRY_VERIFY2(shown() == box.Image(), step.drawing);
            } else {
                QCOMPARE(watch.painted, QList<QRegion>{QRegion(step.painted)});
            }
            QVERIFY2(shown() == box.Image(), step.drawing);
        }
    }

    void keyBoxReportsVirtualKeys()
    {
        ui::PictureBox keys;
        QSignalSpy spy(&keys, &ui::PictureBox::KeyDown);
        QTest::keyClick(&keys, Qt::Key_S, Qt::ShiftModifier);
        QTest::keyClick(&keys, Qt::Key_Z);
        QTest::keyClick(&keys, Qt::Key_X, Qt::ControlModifier | Qt::KeypadModifier);
        // QTest sends the modifier keys as presses of their own, so Shift (16) and Ctrl (17) are
        // left out before the letters are counted.
        QList<QList<QVariant>> letters;
        for (const QList<QVariant>& k : spy)
            if (k.at(0).toInt() != 16 && k.at(0).toInt() != 17)
                letters << k;
        QCOMPARE(letters.size(), 3);
        QCOMPARE(letters.at(0), (QList<QVariant>{83, 1}));
        QCOMPARE(letters.at(1), (QList<QVariant>{90, 0}));
        // The key code is that of the plain letter, and the keypad modifier adds nothing to the
        // shift state: only Ctrl's 2 is left.
        QCOMPARE(letters.at(2), (QList<QVariant>{88, 2}));
    }

    void labelShowsPlainTextAndLetsTheMouseThrough()
    {
        HandlerWindow window;
        auto* label = new ui::SkinLabel(&window);
        label->setGeometry(40, 30, 50, 20);
        // With plain text format the tags are shown as typed and not taken as markup.
        label->SetCaption("<b>Tom & Jerry</b>");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // A refused value returns false. 2 is centred.
        QVERIFY(!label->SetAlignment(3));
        QVERIFY(label->SetAlignment(2));
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(!label->SetFontSize(5000));
        // Size 0 is accepted, yet the font still ends up with a usable size above zero.
        QVERIFY(label->SetFontSize(0));
        QVERIFY(label->font().pointSizeF() > 0);
        // The colour number holds red in its lowest byte, so 0x0000FF is red, not blue as in Qt's
        // RGB order.
        label->SetForeColor(0x0000FF);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 6));
        // The press reaches the form in the form's coordinates: the label's corner (40, 30) plus
        // (5, 6) gives (45, 36).
        QVERIFY(window.calls.contains("Form_MouseDown 1 45 36"));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 6));
    }

    void handlersReceiveTheirEvents()
    {
        HandlerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.imgA, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 4));
        // Click comes last, after MouseUp. The numbers are left button 1, Ctrl 2 and the position
        // inside the control.
        QCOMPARE(window.calls, (QStringList{"imgA_MouseDown 1 2 3 4", "imgA_MouseUp 1", "imgA_Click"}));
        window.calls.clear();
        // A repeating timer with interval 0 could fire more than once before the comparison, and
        // the list would never match.
        window.tmrA->setSingleShot(true);
        window.tmrA->start(0);
        QTRY_COMPARE(window.calls, QStringList{"tmrA_Timer"});
        window.calls.clear();
        window.close();
        // Closing a window that is already unloaded must not run Form_Unload a second time.
        window.close();
        QCOMPARE(window.calls, QStringList{"Form_Unload"});
        QVERIFY(window.Unloaded());
    }

    void formEdgesInTwips()
    {
        HandlerWindow window;
        QVERIFY(window.SetTopTwips(1200));
        QVERIFY(window.SetLeftTwips(-300));
        // At 15 twips to a pixel, -300 is -20 and 1200 is 80. Negative positions are valid, unlike
        // the negative width below.
        QCOMPARE(window.pos(), QPoint(-20, 80));
        QCOMPARE(window.TopTwips(), 1200.0);
        QVERIFY(window.SetWidthTwips(3000));
        QCOMPARE(window.width(), 200);
        // Values too large, negative sizes and infinity are refused, and the position stays as it
        // was.
        QVERIFY(!window.SetTopTwips(1e9));
        QVERIFY(!window.SetWidthTwips(-15));
        QVERIFY(!window.SetHeightTwips(std::numeric_limits<double>::infinity()));
        QCOMPARE(window.pos(), QPoint(-20, 80));
    }
};

// The classes with Q_OBJECT are defined in this source file, so the generated moc code has to be
// included after them.
QTEST_MAIN(TestImageControl)
#include "test_imagecontrol.moc"

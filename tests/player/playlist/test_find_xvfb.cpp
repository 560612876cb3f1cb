// On a real X server (Xvfb) the progress window appears and follows the folder command while the
// command runs: screenshots of the root window, taken by another X client from inside the
// command, show the window drawn with the texts and bar of the step before, and nothing else of
// ours ran meanwhile.
//
// Run under xvfb-run with QT_QPA_PLATFORM=xcb. TAV_FIND_SHOTS=<folder> keeps the screenshots.

#include "test_add_fixture.h"
#include "XServer.h"
#include "TestSkips.h"

#include "playlist/frmFind.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>


#include <cstdlib>
#include <chrono>
#include <thread>

using adders::Base;

using testsupport::DarkPixels;
using testsupport::Screenshot;
using testsupport::SyncWithServer;

namespace {

// Of an image, the share of pixels that differ from the other image's, in a rectangle.
double Differing(const QImage& a, const QImage& b, const QRect& r)
{
    int differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return double(differing) / (r.width() * r.height());
}

// The mean grey level (0 to 255) of a rectangle.
double MeanGrey(const QImage& image, const QRect& r)
{
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (r.width() * r.height());
}

// At each step of the two passes (a new caption): notes what ran meanwhile, renders the window's
// new state for comparison, takes the chosen screenshots, and stretches the step past the redraw
// interval so that each step is drawn.
class StepShots : public QObject {
public:
    StepShots(frmFind& find, const QStringList& ran, const QString& folder, QList<int> shotSteps)
        : find_(find), ran_(ran), folder_(folder), shotSteps_(std::move(shotSteps))
    {
        find_.installEventFilter(this);
    }
    ~StepShots() override { find_.removeEventFilter(this); }

    struct Shot {
        int Step = 0;
        QImage Window; // the window's client area as the screen showed it
        QRect Geometry;
    };
    std::vector<QImage> Rendered; // Rendered[k - 1]: the state of step k
    std::vector<Shot> Shots;
    QStringList RanDuringSteps;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &find_ || event->type() != QEvent::WindowTitleChange ||
            !find_.windowTitle().startsWith(QStringLiteral("Working")))
            return false;
        const int step = int(Rendered.size()) + 1;
        RanDuringSteps << ran_;
        if (shotSteps_.contains(step)) {
            const QRect geometry(find_.mapToGlobal(QPoint(0, 0)), find_.size());
            const QImage screen = Screenshot(QStringLiteral("%1/step%2.png").arg(folder_).arg(step));
            Shots.push_back(Shot{step, screen.copy(geometry), geometry});
        }
        Rendered.push_back(find_.grab().toImage().convertToFormat(QImage::Format_RGB32));
        std::this_thread::sleep_for(std::chrono::milliseconds(frmFind::RedrawIntervalMs + 3));
        return false;
    }

private:
    frmFind& find_;
    const QStringList& ran_;
    QString folder_;
    QList<int> shotSteps_;
};

} // namespace

class TestFindXvfb : public QObject {
    Q_OBJECT

    adders::Fixture f;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            TAV_SKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        QVERIFY(f.Prepare());
        for (int i = 1; i <= 4; ++i)
            f.Song(QStringLiteral("Shots/%1.mp3").arg(i), Base::One);
    }

    void init()
    {
        f.Start();
        f.Prefill("Music", 1); // playback is left alone
    }
    void cleanup() { f.Stop(); }

    void windowDrawnWhileTheCommandRuns()
    {
        QString folder = qEnvironmentVariable("TAV_FIND_SHOTS");
        if (folder.isEmpty())
            folder = f.Path("shots");
        QVERIFY(QDir().mkpath(folder));

        // Waiting events of every kind, posted before the command.
        QStringList ran;
        QObject receiver;
        QTimer::singleShot(0, &receiver, [&ran] { ran << "timer"; });
        QMetaObject::invokeMethod(&receiver, [&ran] { ran << "queued 1"; }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&receiver, [&ran] { ran << "queued 2"; }, Qt::QueuedConnection);
        QTimer repeating;
        QObject::connect(&repeating, &QTimer::timeout, &receiver, [&ran] { ran << "tick"; });
        repeating.start(1);

        frmFind& find = f.Pl().FindDialog();
        // Step 1 shows the search's last drawn state; steps 3 and 6 the first pass's second step
        // (50%) and the second pass's first step (25%).
        StepShots shots(find, ran, folder, {1, 3, 6});
        f.dialogs.folderAnswers.push_back(f.Path("Shots"));
        f.Pl().Menus().menAddDir_Click();
        repeating.stop();

        QCOMPARE(f.List().Count(), 5);
        QCOMPARE(int(shots.Rendered.size()), 8);
        QCOMPARE(int(shots.Shots.size()), 3);
        QVERIFY2(shots.RanDuringSteps.isEmpty(), qPrintable(shots.RanDuringSteps.join(", ")));

        const QRect info = find.lblInfo->geometry();
        const QRect bar = find.prbProgress->geometry();
        for (const StepShots::Shot& shot : shots.Shots) {
            QVERIFY2(!shot.Window.isNull(), qPrintable(QStringLiteral("no screenshot at step %1").arg(shot.Step)));
            // Drawn: the window's light background, not the black of an undrawn window.
            QVERIFY2(MeanGrey(shot.Window, shot.Window.rect()) > 150,
                     qPrintable(QStringLiteral("step %1: mean grey %2").arg(shot.Step).arg(MeanGrey(shot.Window, shot.Window.rect()))));
            if (shot.Step > 1) {
                // Pixel for pixel the state of the step before, as the window renders it.
                const QImage& expected = shots.Rendered[size_t(shot.Step - 2)];
                QCOMPARE(shot.Window.size(), expected.size());
                QVERIFY2(Differing(shot.Window, expected, shot.Window.rect()) == 0,
                         qPrintable(QStringLiteral("step %1: %2 of the pixels differ")
                                        .arg(shot.Step)
                                        .arg(Differing(shot.Window, expected, shot.Window.rect()))));
            }
        }
        // The info line and the bar moved between the two steps.
        const QImage& a = shots.Shots[1].Window;
        const QImage& b = shots.Shots[2].Window;
        QVERIFY(Differing(a, b, info) > 0.01);
        QVERIFY(Differing(a, b, bar) > 0.01);
        // Text on the info line: dark pixels on the light background.
        QVERIFY(DarkPixels(a, info) > 30 && DarkPixels(b, info) > 30);

        // The waiting events run afterwards, the queued ones in their order.
        QTRY_VERIFY(ran.contains("timer") && ran.contains("queued 2"));
        QVERIFY(ran.indexOf("queued 1") < ran.indexOf("queued 2"));
    }
};

TAV_TEST_MAIN(TestFindXvfb)
#include "test_find_xvfb.moc"

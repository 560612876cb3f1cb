// The progress window is drawn inside the folder command, which lets no other event run: each
// step's texts are painted before the next step starts, at most once per redraw interval when the
// steps come faster, and the last state is always painted.

#include "test_add_fixture.h"

#include "playlist/frmFind.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>
#include <thread>

using adders::Base;

namespace {

// What the progress window showed when it was painted, and when.
struct Paint {
    QString Text;
    qint64 AtMs = 0;
    bool OtherEventRan = false;
};

QString StateOf(const frmFind& find)
{
    return QStringLiteral("%1 / %2 / %3 / %4 of %5")
        .arg(find.windowTitle(), find.lblSearch->text(), find.lblInfo->text())
        .arg(find.prbProgress->value())
        .arg(find.prbProgress->maximum());
}

// Records every paint of the window, and each step of the two passes whose caption changes,
// stretched by the step delay.
class PaintRecorder : public QObject {
public:
    PaintRecorder(frmFind& find, const bool& otherEventRan, int stepDelayMs)
        : find_(find), otherEventRan_(otherEventRan), stepDelayMs_(stepDelayMs)
    {
        clock_.start();
        find_.installEventFilter(this);
    }
    ~PaintRecorder() override { find_.removeEventFilter(this); }

    std::vector<Paint> Paints;
    QStringList Steps;

    QStringList PaintedTexts() const
    {
        QStringList texts;
        for (const Paint& p : Paints)
            texts << p.Text;
        return texts;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &find_)
            return false;
        if (event->type() == QEvent::Paint)
            Paints.push_back(Paint{StateOf(find_), clock_.elapsed(), otherEventRan_});
        if (event->type() == QEvent::WindowTitleChange && find_.windowTitle().startsWith(QStringLiteral("Working"))) {
            Steps << StateOf(find_);
            if (stepDelayMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(stepDelayMs_));
        }
        return false;
    }

private:
    frmFind& find_;
    const bool& otherEventRan_;
    int stepDelayMs_;
    QElapsedTimer clock_;
};

} // namespace

class TestFind : public QObject {
    Q_OBJECT

    adders::Fixture f;
    static constexpr int ManyFiles = 1500;

    void AddFolder(const QString& folder)
    {
        f.dialogs.folderAnswers.push_back(f.Path(folder));
        f.Pl().Menus().menAddDir_Click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(f.Prepare());
        for (int i = 1; i <= 3; ++i)
            f.Song(QStringLiteral("Three/%1.mp3").arg(i), Base::One);
        // Names only: with NoID3 on nothing reads them.
        QVERIFY(QDir().mkpath(f.Path("Many")));
        for (int i = 1; i <= ManyFiles; ++i) {
            QFile file(f.Path(QStringLiteral("Many/s%1.mp3").arg(i, 4, 10, QChar('0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void init()
    {
        f.Start();
        f.Prefill("Music", 1); // playback is left alone
    }
    void cleanup() { f.Stop(); }

    // Steps slower than the interval: each one is painted with its own texts, the search's first
    // state too, and nothing else ran meanwhile.
    void everySlowStepPainted()
    {
        bool otherEventRan = false;
        QTimer::singleShot(0, [&otherEventRan] { otherEventRan = true; });
        frmFind& find = f.Pl().FindDialog();
        PaintRecorder recorder(find, otherEventRan, frmFind::RedrawIntervalMs + 2);

        AddFolder("Three");

        QCOMPARE(recorder.Steps.size(), 6);
        QVERIFY(!recorder.Paints.empty());
        QCOMPARE(recorder.Paints.front().Text.section(" / ", 1, 1), QStringLiteral("Searching for files..."));
        QCOMPARE(recorder.PaintedTexts().mid(recorder.PaintedTexts().size() - 6), recorder.Steps);
        for (const Paint& p : recorder.Paints)
            QVERIFY(!p.OtherEventRan);
        QVERIFY(!find.isVisible());
        QTRY_VERIFY(otherEventRan);
    }

    // Steps much faster than the interval: painted at most once per interval, yet the first state
    // of each showing and the last state are painted; the texts themselves follow every step.
    void fastStepsPaintedAtIntervals()
    {
        state.NoID3 = true;
        frmFind& find = f.Pl().FindDialog();
        const QString last = QStringLiteral("Working... [100%] / Found %1 files. / Adding s%1.mp3 to list... / %1 of %1")
                                 .arg(ManyFiles);
        for (int run = 1; run <= 2; ++run) {
            bool otherEventRan = false;
            PaintRecorder recorder(find, otherEventRan, 0);
            QElapsedTimer clock;
            clock.start();
            AddFolder("Many");
            const qint64 elapsed = clock.elapsed();

            QCOMPARE(recorder.Steps.back(), last);
            QCOMPARE(f.List().Count(), 1 + run * ManyFiles);

            const std::vector<Paint>& paints = recorder.Paints;
            QVERIFY2(paints.size() >= 2, qPrintable(QString::number(paints.size())));
            QVERIFY2(int64_t(paints.size()) <= elapsed / frmFind::RedrawIntervalMs + 2,
                     qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.size()).arg(elapsed)));
            QCOMPARE(paints.front().Text.section(" / ", 1, 1), QStringLiteral("Searching for files..."));
            QCOMPARE(paints.back().Text, last);
            // Only the last state, drawn before the window hides, may follow sooner.
            for (size_t i = 1; i + 1 < paints.size(); ++i)
                QVERIFY2(paints[i].AtMs - paints[i - 1].AtMs >= frmFind::RedrawIntervalMs,
                         qPrintable(QStringLiteral("paint %1 after %2 ms").arg(i).arg(paints[i].AtMs - paints[i - 1].AtMs)));
            QVERIFY(!find.isVisible());
        }
    }
};

QTEST_MAIN(TestFind)
#include "test_find.moc"

// The skinned sliders: knob and value arithmetic for presses and drags, the events they raise,
// the refused property values, and what the track shows.

#include "skin/PicScroll.h"
#include "skin/PicVScroll.h"
#include "skin/SliderMath.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr float Twips = 15;

QImage Solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

const QColor TrackColor(200, 200, 200);
const QColor FillColor(40, 90, 200);
const QColor KnobColor(250, 120, 0);

// Paints the three parts as the skin loader does: each twice with the picture's own size in twips.
void Dress(SkinSlider& s, QSize track, QSize knob, QSize fill)
{
    const QImage k = Solid(knob, KnobColor), t = Solid(track, TrackColor), f = Solid(fill, FillColor);
    for (int i = 0; i < 2; ++i)
        s.PaintPicture1(k, 0, 0, std::nullopt, std::nullopt, 0, 0, knob.width() * Twips, knob.height() * Twips);
    for (int i = 0; i < 2; ++i)
        s.PaintPicture2(t, 0, 0, std::nullopt, std::nullopt, 0, 0, track.width() * Twips, track.height() * Twips);
    for (int i = 0; i < 2; ++i)
        s.PaintPicture3(f, 0, 0, std::nullopt, std::nullopt, 0, 0, fill.width() * Twips, fill.height() * Twips);
}

// A vertical slider (the playlist's scroll bar) or a horizontal one.
std::unique_ptr<SkinSlider> NewSlider(ui::DialogService& dialogs, bool vertical)
{
    if (vertical)
        return std::make_unique<PicVScroll>(dialogs);
    return std::make_unique<PicScroll>(dialogs);
}

} // namespace

class TestSliders : public QObject {
    Q_OBJECT

    ui::FakeDialogService dialogs_;

private slots:
    void init() { dialogs_.Clear(); }

    void pressPlacesKnobAndValue_data()
    {
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("knob");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("barPos");
        QTest::newRow("centre on pointer") << 100 << 10 << 0 << 100 << 50 << 50 << 45;
        QTest::newRow("knob settles on the value") << 200 << 20 << 1 << 3 << 120 << 2 << 90;
        QTest::newRow("left end") << 100 << 10 << 0 << 100 << 0 << 0 << 0;
        QTest::newRow("beyond left end") << 100 << 10 << 0 << 100 << -40 << 0 << 0;
        QTest::newRow("right end") << 100 << 10 << 0 << 100 << 100 << 100 << 90;
        QTest::newRow("beyond right end") << 100 << 10 << 0 << 100 << 400 << 100 << 90;
        QTest::newRow("half goes to even") << 110 << 10 << 0 << 5 << 55 << 2 << 40;
        QTest::newRow("negative range") << 100 << 10 << -50 << 50 << 50 << 0 << 45;
        QTest::newRow("odd knob, right end") << 100 << 11 << 0 << 89 << 400 << 88 << 88;
        QTest::newRow("one value") << 100 << 10 << 7 << 7 << 70 << 7 << 0;
        QTest::newRow("knob as wide as track") << 50 << 50 << 0 << 10 << 30 << 0 << 0;
        QTest::newRow("knob wider than track") << 50 << 60 << 0 << 10 << 45 << 0 << 0;
    }

    void pressPlacesKnobAndValue()
    {
        QFETCH(int, track);
        QFETCH(int, knob);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, pointer);
        QFETCH(int, value);
        QFETCH(int, barPos);
        for (int vertical = 0; vertical < 2; ++vertical) {
            const std::unique_ptr<SkinSlider> s = NewSlider(dialogs_, vertical);
            s->ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, min, max, min});
            if (vertical)
                Dress(*s, QSize(10, track), QSize(10, knob), QSize(10, track));
            else
                Dress(*s, QSize(track, 10), QSize(knob, 10), QSize(track, 10));
            QSignalSpy changes(s.get(), &SkinSlider::Change);
            // The middle button moves the knob even when the press lands on it.
            const float along = pointer * Twips;
            if (vertical)
                s->picBack_MouseDown(4, 0, 3 * Twips, along);
            else
                s->picBack_MouseDown(4, 0, along, 3 * Twips);
            QCOMPARE(changes.count(), 1);
            QCOMPARE(s->Value(), value);
            QCOMPARE(s->BarPos(), barPos);
            QVERIFY(s->Dragging());
        }
    }

    void leftPressOnKnobWaitsForTheFirstMove()
    {
        PicScroll s(dialogs_);
        Dress(s, QSize(100, 10), QSize(10, 10), QSize(100, 10));
        s.SetValue(50); // knob at 45..55
        QSignalSpy changes(&s, &SkinSlider::Change);
        QSignalSpy downs(&s, &SkinSlider::MouseDown);
        s.picBack_MouseDown(1, 0, 47 * Twips, 5 * Twips);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(s.BarPos(), 45);
        s.picBack_MouseMove(1, 0, 47 * Twips, 5 * Twips);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(s.BarPos(), 42); // centred on the pointer: the value 47, settled
        QCOMPARE(s.Value(), 47);
        // Every move of a drag raises Change, also when the value stays.
        s.picBack_MouseMove(1, 0, 47 * Twips, 9 * Twips);
        QCOMPARE(changes.count(), 2);
        s.picBack_MouseUp(1, 0, 47 * Twips, 5 * Twips);
        QVERIFY(!s.Dragging());
        s.picBack_MouseMove(0, 0, 80 * Twips, 5 * Twips);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(s.Value(), 47);
    }

    void rightPressRaisesLeftClickOnly()
    {
        for (int vertical = 0; vertical < 2; ++vertical) {
            const std::unique_ptr<SkinSlider> s = NewSlider(dialogs_, vertical);
            QSignalSpy changes(s.get(), &SkinSlider::Change);
            QSignalSpy downs(s.get(), &SkinSlider::MouseDown);
            QSignalSpy lefts(s.get(), &SkinSlider::LeftClick);
            s->picBack_MouseDown(2, 0, 60 * Twips, 60 * Twips);
            QCOMPARE(lefts.count(), 1);
            QCOMPARE(downs.count(), 0);
            QCOMPARE(changes.count(), 0);
            QVERIFY(!s->Dragging());
            s->picBack_MouseMove(2, 0, 70 * Twips, 70 * Twips);
            QCOMPARE(changes.count(), 0);
        }
    }

    void anyReleaseEndsTheDrag()
    {
        PicScroll s(dialogs_);
        Dress(s, QSize(100, 10), QSize(10, 10), QSize(100, 10));
        QSignalSpy ups(&s, &SkinSlider::MouseUp);
        s.picBack_MouseDown(1, 0, 30 * Twips, 0);
        s.picBack_MouseUp(2, 0, 30 * Twips, 0); // the right button went up, the left is still held
        QVERIFY(!s.Dragging());
        QCOMPARE(ups.count(), 1);
        QCOMPARE(ups.at(0).at(0).toInt(), 2);
    }

    void valueFromCodeRaisesNoChange()
    {
        PicScroll h(dialogs_);
        PicVScroll v(dialogs_);
        QSignalSpy hChanges(&h, &SkinSlider::Change);
        QSignalSpy vChanges(&v, &SkinSlider::Change);
        h.SetValue(40);
        v.SetValue(40);
        QCOMPARE(h.Value(), 40);
        QCOMPARE(v.Value(), 40);
        QCOMPARE(hChanges.count() + vChanges.count(), 0);
    }

    void horizontalRefusals()
    {
        PicScroll s(dialogs_);
        Dress(s, QSize(100, 10), QSize(10, 10), QSize(100, 10));
        QSignalSpy errors(&s, &PicScroll::ErroValue);
        s.SetValue(60);
        s.SetMax(50); // a shorter song while the old place still shows: ignored, no word
        QCOMPARE(s.Max(), 100);
        QCOMPARE(dialogs_.calls.size(), size_t(0));
        s.SetValue(20);
        s.SetMax(50);
        QCOMPARE(s.Max(), 50);
        const int barPos = s.BarPos();
        s.SetValue(51);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(s.Value(), 20);
        QCOMPARE(s.BarPos(), barPos);
        s.SetMin(20);
        QCOMPARE(s.Min(), 20);
        s.SetMin(21);
        QCOMPARE(s.Min(), 20);
        QCOMPARE(dialogs_.calls.size(), size_t(1));
        QCOMPARE(dialogs_.calls[0].text, QString("Minimum exceeds value!"));
        QCOMPARE(dialogs_.calls[0].title, QString("TavPlayer"));
        QVERIFY(dialogs_.calls[0].icon == ui::MsgIcon::None);
        QVERIFY(dialogs_.calls[0].buttons == ui::MsgButtons::Ok);
    }

    void verticalRefusalsAndReset()
    {
        PicVScroll s(dialogs_);
        s.ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 1, 2, 1});
        s.SetMax(10);
        s.SetValue(7);
        s.SetMax(5);
        QCOMPARE(s.Max(), 10);
        QCOMPARE(dialogs_.calls.size(), size_t(1));
        QCOMPARE(dialogs_.calls[0].text, QString("Maximum exceeds value!"));
        QCOMPARE(dialogs_.calls[0].title, QString("Error"));
        QVERIFY(dialogs_.calls[0].icon == ui::MsgIcon::Exclamation);
        dialogs_.Clear();
        // The host's reset: Value 1, then Max 2, then Min 1, whatever came before.
        s.SetValue(1);
        s.SetMax(2);
        s.SetMin(1);
        QCOMPARE(dialogs_.calls.size(), size_t(0));
        QCOMPARE(s.Value(), 1);
        QCOMPARE(s.Max(), 2);
        // A value beyond the range is held to it, so the knob stays on the track.
        s.SetValue(99);
        QCOMPARE(s.Value(), 2);
        s.SetValue(-5);
        QCOMPARE(s.Value(), 1);
    }

    void verticalThreeRowsThreePlaces()
    {
        PicVScroll s(dialogs_);
        s.ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 1, 3, 1});
        Dress(s, QSize(10, 101), QSize(10, 10), QSize(10, 101));
        QSet<int> places;
        for (int y = -20; y <= 130; y += 3) {
            s.picBack_MouseDown(1, 0, 0, y * Twips);
            s.picBack_MouseMove(1, 0, 0, y * Twips);
            s.picBack_MouseUp(1, 0, 0, y * Twips);
            places.insert(s.BarPos());
        }
        QCOMPARE(places, (QSet<int>{0, 46, 91}));
    }

    void paintingTakesTwoCalls()
    {
        PicScroll s(dialogs_, nullptr, QSize(30, 6));
        const QImage track = Solid(QSize(80, 12), TrackColor);
        s.PaintPicture2(track, 0, 0, std::nullopt, std::nullopt, 0, 0, 80 * Twips, 12 * Twips);
        QCOMPARE(s.size(), QSize(80, 12));
        // The first call drew into the old 30 x 6 surface: the rest is the back colour.
        QImage shown = s.TrackImage();
        QCOMPARE(shown.pixelColor(10, 3), TrackColor);
        QVERIFY(shown.pixelColor(60, 9) != TrackColor);
        s.PaintPicture2(track, 0, 0, std::nullopt, std::nullopt, 0, 0, 80 * Twips, 12 * Twips);
        shown = s.TrackImage();
        QCOMPARE(shown.pixelColor(60, 9), TrackColor);
    }

    void horizontalDrawing()
    {
        PicScroll s(dialogs_);
        // A knob taller than the track stands out above and below it.
        Dress(s, QSize(100, 8), QSize(10, 12), QSize(100, 8));
        s.SetValue(50); // BarPos 45
        const QImage shown = s.TrackImage();
        QCOMPARE(shown.pixelColor(10, 4), FillColor);   // before the knob: the fill
        QCOMPARE(shown.pixelColor(44, 4), FillColor);
        QCOMPARE(shown.pixelColor(45, 0), KnobColor);   // the knob, centred across
        QCOMPARE(shown.pixelColor(54, 7), KnobColor);
        QCOMPARE(shown.pixelColor(56, 4), TrackColor);  // after the knob: the track
        // A change of size alone draws nothing.
        s.resize(300, 40);
        QCOMPARE(s.TrackImage(), shown);
    }

    void verticalDrawing()
    {
        PicVScroll s(dialogs_);
        s.ReadProperties({QImage(), QImage(), QImage(), SkinSlider::ButtonFace, 0, 100, 0});
        // A knob wider than the track is drawn from the left edge and cut at the right.
        Dress(s, QSize(10, 100), QSize(16, 10), QSize(10, 100));
        s.SetValue(50); // BarPos 45
        const QImage shown = s.TrackImage();
        QCOMPARE(shown.width(), 10);
        QCOMPARE(shown.pixelColor(5, 20), TrackColor);  // above the knob: the track
        QCOMPARE(shown.pixelColor(0, 45), KnobColor);
        QCOMPARE(shown.pixelColor(9, 54), KnobColor);
        QCOMPARE(shown.pixelColor(5, 70), FillColor);   // below the knob: the fill
        s.SetValue(0);
        QCOMPARE(s.TrackImage().pixelColor(5, 60), FillColor);
        s.SetValue(100);
        QCOMPARE(s.TrackImage().pixelColor(5, 60), TrackColor);
    }

    void newPicturesShowWhereTheKnobStays()
    {
        PicScroll s(dialogs_);
        Dress(s, QSize(100, 8), QSize(10, 8), QSize(100, 8));
        s.SetValue(50); // BarPos 45
        s.SetBar(Solid(QSize(10, 8), Qt::green)); // the same size: the knob stays at 45
        QCOMPARE(s.TrackImage().pixelColor(47, 4), QColor(Qt::green));
        s.SetPicture2(Solid(QSize(100, 8), Qt::black));
        QCOMPARE(s.TrackImage().pixelColor(10, 4), QColor(Qt::black));
        s.SetPicture1(Solid(QSize(100, 8), Qt::white));
        QCOMPARE(s.TrackImage().pixelColor(80, 4), QColor(Qt::white));

        PicScroll bare(dialogs_, nullptr, QSize(60, 10));
        bare.SetBackColor(0x0000FF);
        bare.SetBackColor(0x00FF00);
        QCOMPARE(bare.TrackImage().pixelColor(50, 5), QColor(Qt::green));
    }

    void aKnobThatKeepsItsPixelRepaintsNothing()
    {
        // The main window sets Max and Value every 10 ms; on a long song the knob moves a pixel
        // every few hundred of them, and only then does the track repaint.
        QWidget host;
        PicScroll s(dialogs_, &host);
        Dress(s, QSize(100, 10), QSize(10, 10), QSize(100, 10));
        s.SetMax(9000);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QWidget* track = s.childAt(50, 5);
        QVERIFY(track);
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        } counter;
        track->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
        for (int value = 1; value <= 40; ++value) { // BarPos nearest(value / 9000 * 90) stays 0
            s.SetMax(9000);
            s.SetValue(value);
            QCoreApplication::processEvents();
        }
        QCOMPARE(s.BarPos(), 0);
        QCOMPARE(counter.paints, 0);
        s.SetValue(4500); // BarPos 45
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        QCOMPARE(s.TrackImage().pixelColor(50, 5), KnobColor);
    }

    void withoutPicturesTheColoursShow()
    {
        PicScroll s(dialogs_, nullptr, QSize(60, 10));
        s.SetBackColor(0x0000FF); // red
        s.SetValue(50); // the knob (8 pixels by design) at 26
        const QImage shown = s.TrackImage();
        const QColor face = QApplication::palette().color(QPalette::Button);
        QVERIFY(face != QColor(Qt::red));
        QCOMPARE(shown.pixelColor(2, 5), face);             // the fill's copy: button face
        QCOMPARE(shown.pixelColor(29, 5), face);            // the knob's copy: button face
        QCOMPARE(shown.pixelColor(50, 5), QColor(Qt::red)); // the track: its back colour
    }

    void realMouseEventsReachTheTrack()
    {
        QWidget host;
        PicScroll s(dialogs_, &host);
        Dress(s, QSize(100, 10), QSize(10, 10), QSize(100, 10));
        host.show();
        QSignalSpy changes(&s, &SkinSlider::Change);
        QSignalSpy downs(&s, &SkinSlider::MouseDown);
        QWidget* track = s.childAt(50, 5);
        QVERIFY(track);
        QTest::mousePress(track, Qt::LeftButton, Qt::ShiftModifier, QPoint(80, 5));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(s.Value(), 83); // knob centred on 80 within 0..90: 75 -> nearest(75 / 90 * 100)
        QCOMPARE(downs.count(), 1);
        QCOMPARE(downs.at(0).at(0).toInt(), 1);
        QCOMPARE(downs.at(0).at(1).toInt(), 1);
        QCOMPARE(downs.at(0).at(2).toFloat(), 80 * Twips);
        QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(80, 5));
        QVERIFY(!s.Dragging());
    }
};

QTEST_MAIN(TestSliders)
#include "test_sliders.moc"

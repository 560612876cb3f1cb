// The rows of a load, which take their texts from the records when they are drawn or read, against
// rows that were given the same texts when they were made (RowOf with the "??:??" flag, tags 1..N):
// what the list shows and what reading its rows gives stay the same through marks, sorts, changes
// of texts and records, and removals with the records' compaction.

#include "PlaylistRecords.h"

#include "playlist/PlaylistModel.h"
#include "shared/PlaylistEntry.h"

#include "platform/fs/NativePath.h"
#include "platform/ui/ListView.h"

#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <vector>

using namespace PlaylistModel;
using testsupport::Record;

namespace {

// Texts that rows show in ways of their own: artist or title alone (the file's name instead),
// accents composed and decomposed, case, digits, equal texts, a path without a folder, a name
// whose bytes are no UTF-8, lengths unknown, long and out of the usual range, emoji.
RecordArray TrickyRecords()
{
    RecordArray entries(1);
    entries.push_back(Record("/m/b/zoe.mp3", 0, QString::fromUtf8("Ærø"), QString::fromUtf8("Zoë"), "Alb", "Rock"));
    entries.push_back(Record("/m/a/only artist.mp3", 61, "", "Band", "alb", "rock"));
    entries.push_back(Record("/m/a/only title.mp3", 61, "Song", "", "Alb", ""));
    entries.push_back(Record("plain.mp3", 3599, "", "", "", "Pop"));
    entries.push_back(Record(winfs::PathFromNative(QByteArray("/m/caf\xe9 raw.mp3")), 360000, "", "", "", ""));
    entries.push_back(Record("/m/c/zoe2.mp3", 538984575, QString::fromUtf8("Ærø"), QString::fromUtf8("Zoe\u0308"),
                             "Alb", "Rock"));
    entries.push_back(Record("/m/c/10 ten.mp3", 10, "10", "Track", QString::fromUtf8("Ålbum"), "Jazz"));
    entries.push_back(Record("/m/c/9 nine.mp3", 9, "9", "Track", QString::fromUtf8("\U0001F3B5"), "jazz"));
    entries.push_back(Record("/m/b/same.mp3", 61, "Same", "Band", "Alb", "Rock"));
    entries.push_back(Record("/m/a/same.mp3", 61, "Same", "Band", "Alb", "Rock"));
    return entries;
}

// The two lists side by side, equal in size, columns, font and colours.
struct Lists {
    RecordArray entries = TrickyRecords();
    RecordRowTexts texts{entries};
    std::unique_ptr<ui::ListView> eager = Make();
    std::unique_ptr<ui::ListView> tagged = Make();

    Lists()
    {
        std::vector<ui::ListRow> rows;
        for (int32_t i = 1; i < int32_t(entries.size()); ++i) {
            const PlaylistRow made = RowOf(entries[size_t(i)], i, true);
            ui::ListRow& row = rows.emplace_back();
            row.Text = made.Text;
            row.SubItems[1] = made.Album;
            row.SubItems[2] = made.Genre;
            row.SubItems[3] = made.Length;
            row.SubItems[4] = made.Filename;
            row.Tag = ui::ListTag(made.Tag);
        }
        eager->AddRows(std::move(rows));
        tagged->SetRowTexts(&texts);
        tagged->AddTaggedRows(1, int32_t(RebuildFromRecords(entries).Rows.size()));
    }

    static std::unique_ptr<ui::ListView> Make()
    {
        auto list = std::make_unique<ui::ListView>();
        list->SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
        list->SetColumnWidth(1, 90);
        list->SetColumnWidth(2, 50);
        list->SetColumnWidth(3, 40);
        list->SetColumnWidth(4, 45);
        list->SetColumnWidth(5, 120);
        list->SetColumnAlignment(4, 1);
        list->SetBackColor(0x00202020);
        list->SetForeColor(0x0000FF00);
        list->resize(360, 200);
        return list;
    }

    // Both lists do the same.
    template <class Step>
    void Both(Step step)
    {
        step(*eager);
        step(*tagged);
    }

    // Both lists read and show the same rows.
    void Same(const char* step) const
    {
        QCoreApplication::processEvents(); // the views' selections follow the rows' marks
        QVERIFY2(eager->Count() == tagged->Count(), step);
        for (int r = 1; r <= eager->Count(); ++r) {
            const ui::ListRow a = eager->Row(r);
            const ui::ListRow b = tagged->Row(r);
            const QString where = QString("%1, row %2").arg(step).arg(r);
            QVERIFY2(a.Text == b.Text, qPrintable(where + ": " + a.Text + " / " + b.Text));
            for (int c = 1; c <= 4; ++c) {
                QVERIFY2(a.SubItems[c] == b.SubItems[c], qPrintable(where + ": " + a.SubItems[c] + " / " + b.SubItems[c]));
                QVERIFY2(eager->ListItems(r).SubItems(c) == tagged->ListItems(r).SubItems(c), qPrintable(where));
            }
            QVERIFY2(a.Tag.toString() == b.Tag.toString() && tagged->RowTag(r) == a.Tag, qPrintable(where));
            QVERIFY2(a.Selected == b.Selected && tagged->RowSelected(r) == a.Selected, qPrintable(where));
            QVERIFY2(a.Bold == b.Bold && tagged->RowBold(r) == a.Bold, qPrintable(where));
            QVERIFY2(eager->ListItems(r).Text() == tagged->ListItems(r).Text(), qPrintable(where));
            for (int c = 0; c < 5; ++c) {
                const QModelIndex ea = eager->model()->index(r - 1, c);
                const QModelIndex ta = tagged->model()->index(r - 1, c);
                QVERIFY2(ea.data() == ta.data() && ea.data(Qt::FontRole) == ta.data(Qt::FontRole), qPrintable(where));
            }
        }
        QVERIFY2(eager->SelectedItem() == tagged->SelectedItem(), step);
        QVERIFY2(eager->grab().toImage() == tagged->grab().toImage(), step);
    }
};

} // namespace

class TestTaggedRows : public QObject {
    Q_OBJECT

private slots:
    // The list's view lays out no row before it shows it; it draws and moves as a tree view of
    // the same rows, set up as a list, does.
    void drawsAndMovesAsATreeView()
    {
        auto list = Lists::Make();
        std::vector<ui::ListRow> rows;
        for (int i = 1; i <= 40; ++i) {
            ui::ListRow& r = rows.emplace_back();
            r.Text = QString("Artist %1 - a rather long title %1").arg(i);
            r.SubItems[1] = "Album";
            r.SubItems[2] = "Genre";
            r.SubItems[3] = "03:0" + QString::number(i % 10);
            r.SubItems[4] = "/x";
            r.Bold = i == 1 || i == 5;
        }
        list->AddRows(std::move(rows));
        QTreeView tree;
        tree.setModel(list->model());
        tree.setRootIsDecorated(false);
        tree.setItemsExpandable(false);
        tree.setUniformRowHeights(true);
        tree.setAllColumnsShowFocus(true);
        tree.setSelectionBehavior(QAbstractItemView::SelectRows);
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree.setFrameShape(QFrame::NoFrame);
        tree.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tree.setTextElideMode(Qt::ElideRight);
        tree.header()->setStretchLastSection(false);
        tree.header()->setMinimumSectionSize(0);
        tree.header()->setVisible(false);
        tree.setPalette(list->palette());
        tree.resize(list->size());
        for (int c = 0; c < 5; ++c)
            tree.header()->resizeSection(c, list->ColumnWidth(c + 1));
        tree.header()->setSectionHidden(4, list->ColumnWidth(5) == 0);

        QWidget* views[] = {list.get(), &tree};
        for (QWidget* view : views) {
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        // Each view takes the input with the focus, and is looked at while it has it.
        QImage shown[2];
        int current[2] = {};
        const auto both = [&](auto input) {
            for (int v = 0; v < 2; ++v) {
                views[v]->activateWindow();
                views[v]->setFocus();
                QCoreApplication::processEvents();
                input(views[v]);
                QCoreApplication::processEvents();
                // What the window's backing store holds: parts left unpainted show too.
                shown[v] = views[v]->screen()->grabWindow(views[v]->winId()).toImage();
                const QModelIndex focused = static_cast<QAbstractItemView*>(views[v])->currentIndex();
                current[v] = focused.row() * 10 + focused.column(); // the column counts in a search
            }
        };
        const auto same = [&](const char* step) {
            QVERIFY2(current[0] == current[1],
                     qPrintable(QString("%1: row and column %2, not %3").arg(step).arg(current[0]).arg(current[1])));
            QVERIFY2(shown[0] == shown[1], step);
        };
        const auto keys = [&](std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> presses) {
            both([&](QWidget* view) {
                for (const auto& [key, modifiers] : presses) {
                    QTest::keyClick(view, Qt::Key(key), modifiers);
                    QCoreApplication::processEvents(); // drawn after each
                }
            });
        };
        const auto clicks = [&](std::initializer_list<std::pair<QPoint, Qt::KeyboardModifiers>> points) {
            both([&](QWidget* view) {
                QWidget* viewport = static_cast<QAbstractScrollArea*>(view)->viewport();
                for (const auto& [point, modifiers] : points) {
                    QTest::mouseClick(viewport, Qt::LeftButton, modifiers, point);
                    QCoreApplication::processEvents();
                }
            });
        };

        keys({{Qt::Key_Down, {}}, {Qt::Key_Down, Qt::ShiftModifier}});
        same("down, shift+down");
        keys({{Qt::Key_End, {}}});
        same("end");
        keys({{Qt::Key_PageUp, Qt::ShiftModifier}, {Qt::Key_PageUp, {}}});
        same("page up");
        keys({{Qt::Key_PageDown, {}}, {Qt::Key_Right, {}}, {Qt::Key_Left, {}}});
        same("page down, right, left");
        keys({{Qt::Key_Home, {}}});
        same("home");
        keys({{Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier}});
        same("tab, tab, back tab");
        keys({{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier}});
        same("shift+end, ctrl+home, ctrl+a");
        keys({{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Space, Qt::ControlModifier}, {Qt::Key_Up, {}}});
        same("ctrl+down, ctrl+space, up");
        keys({{Qt::Key_A, {}}, {Qt::Key_2, {}}, {Qt::Key_Space, {}}});
        same("typed");
        clicks({{QPoint(30, 50), {}}, {QPoint(200, 120), Qt::ShiftModifier}, {QPoint(100, 80), Qt::ControlModifier}});
        same("click, shift+click, ctrl+click");
        clicks({{QPoint(352, 30), {}}});
        same("click right of the columns");
        both([](QWidget* view) {
            QWidget* viewport = static_cast<QAbstractScrollArea*>(view)->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(40, 20));
            QTest::mouseMove(viewport, QPoint(60, 90));
            QTest::mouseMove(viewport, QPoint(60, 130));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(60, 130));
        });
        same("dragged");
        // On a row of the selection, as an X server sends a double click: press, release, press,
        // double click, release.
        both([](QWidget* view) {
            QWidget* viewport = static_cast<QAbstractScrollArea*>(view)->viewport();
            const QPoint at(40, 64);
            QTest::mousePress(viewport, Qt::LeftButton, {}, at);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
                QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
                QCoreApplication::sendEvent(viewport, &event);
            }
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        });
        same("double click");
        clicks({{QPoint(40, 20), Qt::ShiftModifier}, {QPoint(40, 20), {}}});
        same("shift+click, click on a selected row");
        both([](QWidget* view) {
            QWheelEvent wheel(QPointF(50, 50), static_cast<QAbstractScrollArea*>(view)->viewport()->mapToGlobal(QPointF(50, 50)),
                              QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(static_cast<QAbstractScrollArea*>(view)->viewport(), &wheel);
        });
        same("wheel");
        // The focus goes to another control of the same window.
        both([&](QWidget* view) {
            auto* elsewhere = new QWidget(view);
            elsewhere->setFocusPolicy(Qt::StrongFocus);
            elsewhere->setGeometry(0, 0, 1, 1);
            elsewhere->show();
            elsewhere->setFocus();
        });
        same("focus elsewhere");
        both([&](QWidget* view) {
            if (view == &tree)
                tree.header()->setVisible(true);
            else
                list->SetHeaderVisible(true);
        });
        same("header");
    }

    void showAndReadAsRowsMadeBeforehand()
    {
        Lists lists;
        lists.Same("made");

        lists.Both([](ui::ListView& l) {
            l.SetSelectedItem(4);
            l.SetRowSelected(2, true);
            l.SetRowSelected(9, true);
            l.SetRowBold(3, true);
        });
        lists.Same("marked");

        // Every column both ways; equal texts keep their order.
        for (int column = 0; column <= 4; ++column) {
            for (int order : {ui::ListView::lvwAscending, ui::ListView::lvwDescending}) {
                lists.Both([&](ui::ListView& l) {
                    l.SetSortKey(column);
                    l.SetSortOrder(order);
                    l.SetSorted(true);
                    l.SetSorted(false);
                });
                lists.Same(qPrintable(QString("sorted by %1, order %2").arg(column).arg(order)));
            }
        }

        // The type-ahead search finds what the base class's search finds, from every row and
        // column on, in the rows made beforehand and in the tagged rows alike.
        for (const ui::ListView* l : {lists.eager.get(), lists.tagged.get()}) {
            const QAbstractItemModel& model = *l->model();
            for (const char* typed : {"zo", "ZOË", "band", "only", "plain", "caf", "9", "10", "02:", "??", "rock",
                                      "\xc3\xa5lbum", "/m/a", "", "none"})
                for (int row = 0; row < model.rowCount(); ++row)
                    for (int column = 0; column < 5; ++column) {
                        const QModelIndex start = model.index(row, column);
                        const QString text = QString::fromUtf8(typed);
                        QCOMPARE(model.match(start, Qt::DisplayRole, text),
                                 model.QAbstractItemModel::match(start, Qt::DisplayRole, text));
                    }
        }

        // A text set after the rows were made is shown and read; the row's other texts stay.
        lists.Both([](ui::ListView& l) {
            l.ListItems(5).SetText("New - Text");
            l.ListItems(6).SetSubItems(3, "12:34");
        });
        QCOMPARE(lists.tagged->Row(5).Text, QString("New - Text"));
        lists.Same("texts set");

        // A row held before its record changes goes on showing what it showed; a row not held
        // shows its record's new texts.
        const int32_t held = lists.tagged->RowTag(7).toInt();
        const int32_t followed = lists.tagged->RowTag(8).toInt();
        lists.tagged->HoldRowTexts(7);
        const ui::ListRow before = lists.tagged->Row(8);
        for (int32_t index : {held, followed}) {
            lists.entries[size_t(index)].Artist = "Changed";
            lists.entries[size_t(index)].Title = "Record";
        }
        lists.eager->ListItems(8).SetText("Changed - Record");
        QCOMPARE(lists.tagged->Row(8).Text, QString("Changed - Record"));
        QCOMPARE(lists.tagged->Row(8).SubItems[4], before.SubItems[4]);
        lists.Same("records changed");
    }

    // A search through more rows than one batch: the first match after the start, round the end.
    void typeAheadSearchOfALongList()
    {
        RecordArray entries(1);
        for (int i = 1; i <= 30000; ++i)
            entries.push_back(Record(QString("/m/%1.mp3").arg(i), 60, i == 6 || i == 20001 || i == 29000 ? "needle" : "hay",
                                     "Artist"));
        RecordRowTexts texts(entries);
        ui::ListView list;
        list.SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
        list.SetRowTexts(&texts);
        list.AddTaggedRows(1, 30000);
        const QAbstractItemModel& model = *list.model();
        for (int row : {0, 4, 5, 6, 8191, 8192, 19999, 20000, 20001, 28999, 29000, 29999})
            for (const char* typed : {"artist - needle", "Artist - hay", "artist - n", "absent"}) {
                const QModelIndex start = model.index(row, 0);
                QCOMPARE(model.match(start, Qt::DisplayRole, QString(typed)),
                         model.QAbstractItemModel::match(start, Qt::DisplayRole, QString(typed)));
            }
    }

    void marksAndTextsSurviveRemovalsAndCompaction()
    {
        Lists lists;
        lists.Both([](ui::ListView& l) {
            l.SetSortKey(1);
            l.SetSorted(true);
            l.SetSorted(false);
            for (int r : {1, 4, 5, 8})
                l.SetRowSelected(r, true);
            l.SetRowBold(6, true);
            l.SetSelectedItem(6);
            l.SetRowSelected(6, false);
        });
        lists.Same("sorted and marked");

        // The selected rows go with their records, as the playlist's delete does it; the records
        // above move down and the rows' tags follow them.
        int32_t count = 0;
        for (int r = 1; r <= lists.tagged->Count(); ++r)
            if (lists.tagged->RowSelected(r)) {
                lists.entries[size_t(lists.tagged->RowTag(r).toInt())].Deleted = -1;
                ++count;
            }
        QCOMPARE(lists.tagged->RemoveMarked(true), 4);
        QCOMPARE(lists.eager->RemoveIf([](const ui::ListRow& r) { return r.Selected; }), 4);
        struct Renumbered : RowTags {
            ui::ListView& eager;
            ui::ListView& tagged;
            Renumbered(ui::ListView& e, ui::ListView& t) : eager(e), tagged(t) {}
            int32_t RowCount() const override { return tagged.Count(); }
            int32_t RowTag(int32_t row) const override { return tagged.RowTag(row).toInt(); }
            void SetRowTag(int32_t row, int32_t tag) override
            {
                eager.SetRowTag(row, QString::number(tag));
                tagged.RenumberRow(row, tag);
            }
        } rows(*lists.eager, *lists.tagged);
        CompactRecords(lists.entries, count, &rows);
        QCOMPARE(count, 0);
        QCOMPARE(lists.entries.size(), size_t(11 - 4));
        lists.Same("removed and compacted");

        // After the compaction the rows still read their own records.
        lists.Both([](ui::ListView& l) {
            l.SetSortKey(4);
            l.SetSortOrder(ui::ListView::lvwDescending);
            l.SetSorted(true);
            l.SetSorted(false);
            l.Remove(2);
        });
        lists.Same("sorted and one removed");
        lists.Both([](ui::ListView& l) { l.Clear(); });
        lists.Same("cleared");
    }
};

QTEST_MAIN(TestTaggedRows)
#include "test_tagged_rows.moc"

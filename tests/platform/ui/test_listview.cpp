// The list view: rows numbered from 1 with text, sub-items, tag, selection and bold marks, kept
// quick with ten thousand rows; one-off sorting; and the events the playlist window handles.

#include "platform/ui/ListView.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// SubItems is keyed by model column: 1 is the album and 4 the file name, while column 0 is Text
// itself. The width calls count columns from 1, so the file name in SubItems[4] belongs to width
// column 5. The path is built from the text: Row("a", "x", 1) has "/music/a.mp3" there, which
// several tests compare against.
ui::ListRow Row(const QString& text, const QString& album, int tag)
{
    ui::ListRow row;
    row.Text = text;
    row.SubItems[1] = album;
    row.SubItems[2] = "Genre";
    row.SubItems[3] = "03:00";
    row.SubItems[4] = "/music/" + text + ".mp3";
    row.Tag = QString::number(tag);
    return row;
}

// Reads the rows in their present order, from 1 to Count() inclusive, so a sort shows up directly
// in the returned list. An empty list gives an empty result.
QStringList Texts(const ui::ListView& list)
{
    QStringList out;
    for (int i = 1; i <= list.Count(); ++i)
        out << list.Row(i).Text;
    return out;
}

// The sorting tests give each row its own tag, so this tells apart rows whose texts compare equal,
// such as "Alpha" and "alpha", and shows whether a sort kept them in order.
QStringList Tags(const ui::ListView& list)
{
    QStringList out;
    for (int i = 1; i <= list.Count(); ++i)
        out << list.Row(i).Tag;
    return out;
}

// The list has no parent, so the returned pointer owns it. It is not shown: a test that needs the
// view on screen calls show() itself. The fifth column starts at width 0, which
// zeroWidthColumnKeepsItsTexts depends on.
std::unique_ptr<ui::ListView> MakeList()
{
    auto list = std::make_unique<ui::ListView>();
    list->SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
    list->SetColumnWidth(5, 0);
    list->resize(300, 200);
    return list;
}

} // namespace

// Each slot builds its own list, so no rows, sort settings or selection carry over from one test
// to the next.
class TestListView : public QObject {
    Q_OBJECT

private slots:
    void rowsAndTheirParts()
    {
        auto list = MakeList();
        QCOMPARE(list->Add(Row("b", "x", 7)), 1);
        QCOMPARE(list->Add(Row("a", "y", 9)), 2);
        // Items count from 1 and model rows from 0, so item 2 is model row 1 in the checks below.
        // Writing through the item has to change what the model hands to the view, not a private
        // copy of the row.
        ui::ListItem second = list->ListItems(2);
        QCOMPARE(second.Text(), QString("a"));
        QCOMPARE(second.SubItems(1), QString("y"));
        QCOMPARE(second.SubItems(4), QString("/music/a.mp3"));
        // Row fills sub-items 1 to 4. Asking for one that was never set gives an empty string.
        QCOMPARE(second.SubItems(5), QString());
        QCOMPARE(second.Tag(), QString("9"));
        second.SetSubItems(3, "??:??");
        second.SetText("a - b");
        QCOMPARE(list->model()->index(1, 3).data().toString(), QString("??:??"));
        QCOMPARE(list->model()->index(1, 0).data().toString(), QString("a - b"));
        second.SetBold(true);
        QVERIFY(list->model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
        // A row that is not bold answers the font role with an invalid value, which lets the view
        // draw it in its own font.
        QVERIFY(!list->model()->index(0, 0).data(Qt::FontRole).isValid());
        QCOMPARE(list->ColumnWidth(5), 0);
        list->SetColumnWidth(1, 123);
        QCOMPARE(list->ColumnWidth(1), 123);
        list->Remove(1);
        QCOMPARE(list->Count(), 1);
        // Positions close up after a removal: the row with tag 9 was item 2 and now answers as
        // item 1.
        QCOMPARE(list->ListItems(1).Tag(), QString("9"));
        list->Clear();
        QCOMPARE(list->Count(), 0);
    }

    void tagsReadAsTheyWereWritten_data()
    {
        // The values sit on both sides of the int range: 2147483647 and -2147483648 fit, while
        // 2147483648 is one too many. Texts like "007", "+5" and "-0" do convert to a number, but
        // writing that number out again would give "7", "5" and "0", so a tag kept merely as a
        // number would lose its spelling.
        QTest::addColumn<QString>("tag");
        // Numbers in their plain decimal form, and texts that only look like numbers.
        for (const char* tag : {"1", "0", "-3", "9999", "2147483647", "-2147483648", "2147483648", "007", "+5",
                                " 5", "5 ", "-0", "1e3", "x", "", "Record 12"})
            QTest::newRow(tag[0] ? tag : "empty") << QString(tag);
    }

    void tagsReadAsTheyWereWritten()
    {
        QFETCH(QString, tag);
        auto list = MakeList();
        list->Add(Row("a", "", 1));
        // The row starts with the numeric tag 1, so each data row also checks that an existing tag
        // is fully replaced, by the empty text as well.
        list->ListItems(1).SetTag(tag);
        QCOMPARE(list->ListItems(1).Tag(), tag);
        QCOMPARE(QString(list->Row(1).Tag), tag);
        // QString's own toInt is the yardstick, for the value and for the success flag. For
        // "2147483648" both sides must give 0 and false.
        bool ok = false, expectedOk = false;
        QCOMPARE(list->Row(1).Tag.toInt(&ok), tag.toInt(&expectedOk));
        QCOMPARE(ok, expectedOk);
        QVERIFY(list->Row(1).Tag == tag);
        QCOMPARE(list->Row(1).Tag == QString("1"), tag == "1");
        // A copied row keeps its tag.
        list->Add(list->Row(1));
        QCOMPARE(list->ListItems(2).Tag(), tag);
    }

    // A row of the list itself added again, while the list grows into new storage: the copies
    // are whole, and a selected one shows selected.
    void ownRowAddedAgain()
    {
        auto list = MakeList();
        list->Add(Row("first", "Album", 1));
        // The mark is set before the first copy is made, so every later row must inherit it
        // through Add.
        list->SetRowSelected(1, true);
        // Each turn copies the row added just before, so row 40 stands at the end of a chain of 39
        // copies. A text or mark lost at one step would be missing from the rows after it too.
        for (int i = 2; i <= 40; ++i)
            QCOMPARE(list->Add(list->Row(i - 1)), i);
        QCOMPARE(list->Count(), 40);
        for (int i = 1; i <= 40; ++i) {
            QCOMPARE(list->ListItems(i).Text(), QString("first"));
            QCOMPARE(list->ListItems(i).SubItems(1), QString("Album"));
            QVERIFY(list->ListItems(i).Selected());
        }
        // Pending events run first, so a view that brings its selection up to date from the event
        // loop has done so before its rows are counted.
        QCoreApplication::processEvents();
        QCOMPARE(list->selectionModel()->selectedRows().size(), 40);
    }

    void zeroWidthColumnKeepsItsTexts()
    {
        auto list = MakeList(); // the fifth column at width 0
        list->Add(Row("a", "x", 1));
        list->show();
        QCOMPARE(list->ColumnWidth(5), 0);
        QCOMPARE(list->ListItems(1).SubItems(4), QString("/music/a.mp3"));
        QCOMPARE(list->model()->index(0, 4).data().toString(), QString("/music/a.mp3"));
        list->SetColumnWidth(5, 70);
        QCOMPARE(list->ColumnWidth(5), 70);
        list->SetColumnWidth(5, 0);
        QCOMPARE(list->ColumnWidth(5), 0);
        list->SetColumnWidth(5, 45);
        QCOMPARE(list->ColumnWidth(5), 45);
        // Sorting by it still works on its texts.
        list->Add(Row("0", "y", 2));
        // The sort key counts from 0 like the model, so 4 is the column whose width is set with 5.
        // "/music/0.mp3" comes before "/music/a.mp3", which puts tag 2 first. No sort order is set
        // here, so the expected result also relies on ascending being the default.
        list->SetSortKey(4);
        list->SetSorted(true);
        QCOMPARE(Tags(*list), (QStringList{"2", "1"}));
    }

    void modelKeepsTheItemModelRules()
    {
        // Qt's own checker watches the model through additions, removals, sorts and a reset; the
        // indexes and flags the view asks for row by row are checked at the edges.
        auto list = MakeList();
        QAbstractItemModel& model = *list->model();
        // The tester must exist before the first change, since it checks the model's signals as
        // they arrive. In QtTest mode a broken rule fails this test. It is declared after the list
        // and so is destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<ui::ListRow> rows;
        // The remainders give just seven different texts and three different albums for 50 rows,
        // so the sorts below have to deal with many equal keys.
        for (int i = 1; i <= 50; ++i)
            rows.push_back(Row(QString("Song %1").arg(i % 7), QString("Album %1").arg(i % 3), i));
        list->AddRows(std::move(rows));
        list->Add(Row("Added", "Album", 51));
        list->SetSortKey(1);
        list->SetSorted(true);
        list->SetSortOrder(ui::ListView::lvwDescending);
        list->SetSorted(true);
        // The tags run from 1 to 51. The even ones, 2 to 50, are the 25 removed; 26 odd ones stay,
        // and Remove(1) brings that down to the 25 checked below.
        QCOMPARE(list->RemoveIf([](const ui::ListRow& r) { return r.Tag.toInt() % 2 == 0; }), 25);
        list->Remove(1);

        const int count = list->Count();
        QCOMPARE(count, 25);
        QVERIFY(model.index(0, 0).isValid());
        QVERIFY(model.index(count - 1, 4).isValid());
        QVERIFY(!model.index(count, 0).isValid());
        QVERIFY(!model.index(-1, 0).isValid());
        QVERIFY(!model.index(0, 5).isValid());
        QVERIFY(!model.index(0, -1).isValid());
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid()); // rows have no children
        QCOMPARE(model.flags(model.index(3, 2)),
                 Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        // A plain QModelIndex is not adjusted when rows go away. After the removal it still says
        // row 24 while the list has 24 rows, numbered 0 to 23, so flags() has to compare the row
        // with the current count.
        const QModelIndex last = model.index(count - 1, 0);
        list->Remove(count);
        QCOMPARE(model.flags(last), Qt::NoItemFlags); // its row is gone
        list->Clear();
        QVERIFY(!model.index(0, 0).isValid());
    }

    void tenThousandRowsStayQuick()
    {
        auto list = MakeList();
        // The list is on screen before the timer starts, so the view's own work for each change
        // counts towards the time.
        list->show();
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= 10000; ++i)
            list->Add(Row(QString("Song %1").arg(i), "Album", i));
        // Select every other row, invert, read back: the commands' loops over all rows.
        for (int i = 1; i <= list->Count(); i += 2)
            list->ListItems(i).SetSelected(true);
        // The odd rows were selected, so after inverting it is the 5000 even ones. Removing those
        // leaves the tags 1, 3, 5 and so on: row n holds tag 2n - 1, hence 9999 at row 5000.
        for (int i = 1; i <= list->Count(); ++i)
            list->ListItems(i).SetSelected(!list->ListItems(i).Selected());
        int selected = 0;
        for (int i = 1; i <= list->Count(); ++i)
            selected += list->ListItems(i).Selected();
        QCoreApplication::processEvents();
        // Remove the selected, scattered rows in one step.
        QCOMPARE(list->RemoveIf([](const ui::ListRow& r) { return r.Selected; }), 5000);
        QCoreApplication::processEvents();
        // Time is taken after the second round of events, so work the view put off until then is
        // included. The 2000 ms limit covers adding, marking, reading back and removing together.
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(selected, 5000);
        QCOMPARE(list->Count(), 5000);
        QCOMPARE(list->ListItems(1).Tag(), QString("1"));
        QCOMPARE(list->ListItems(5000).Tag(), QString("9999"));
        QVERIFY2(elapsed < 2000, qPrintable(QString("took %1 ms").arg(elapsed)));
    }

    void selectionMarksAndTheView()
    {
        auto list = MakeList();
        for (int i = 1; i <= 6; ++i)
            list->Add(Row(QString("s%1").arg(i), "", i));
        list->ListItems(2).SetSelected(true);
        list->ListItems(5).SetSelected(true);
        QCoreApplication::processEvents();
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
        // The selection model counts rows from 0, so row 4 here is item 5.
        QVERIFY(list->selectionModel()->isRowSelected(4, QModelIndex()));
        // The user's selection comes back into the marks.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The marks are read without running the event loop first, so a change in the selection
        // model must reach them at once. ClearAndSelect also has to take the marks off items 2 and
        // 5.
        QVERIFY(list->ListItems(1).Selected());
        QVERIFY(!list->ListItems(2).Selected());
        QVERIFY(!list->ListItems(5).Selected());
        list->SetSelectedItem(4);
        QCOMPARE(list->SelectedItem(), 4);
        QVERIFY(list->ListItems(4).Selected());
    }

    void sortingOnceByAColumn()
    {
        auto list = MakeList();
        list->Add(Row("beta", "Zed", 1));
        list->Add(Row("Alpha", "abc", 2));
        list->Add(Row("alpha", "Abc", 3));
        list->Add(Row("Gamma", "mid", 4));
        list->ListItems(4).SetBold(true);
        list->SetSortKey(0);
        list->SetSortOrder(ui::ListView::lvwAscending);
        // Switching sorting on puts the rows in order, and switching it off again leaves them as
        // they are. The key and the order must be set beforehand.
        list->SetSorted(true);
        list->SetSorted(false);
        // Case plays no part and equal texts keep their order; tags and marks move with the rows.
        QCOMPARE(Texts(*list), (QStringList{"Alpha", "alpha", "beta", "Gamma"}));
        QCOMPARE(Tags(*list), (QStringList{"2", "3", "1", "4"}));
        QVERIFY(list->ListItems(4).Bold());
        list->SetSortKey(1);
        list->SetSortOrder(ui::ListView::lvwDescending);
        list->SetSorted(true);
        list->SetSorted(false);
        // Descending by album gives Zed, mid, then abc and Abc. Those two are equal without case,
        // so tags 2 and 3 stay in the order they had rather than being turned round.
        QCOMPARE(Tags(*list), (QStringList{"1", "4", "2", "3"}));
        list->Add(Row("aaa", "aaa", 5));
        QCOMPARE(list->ListItems(5).Tag(), QString("5"));
    }

    void sortingAgainInTheOtherOrder()
    {
        // The other order of the same column, as a stable sort gives it: runs of equal texts
        // change places and keep their own order; and after any change a sort sorts anew.
        auto list = MakeList();
        const char* albums[] = {"b", "A", "c", "a", "B", "a"};
        for (int i = 0; i < 6; ++i)
            list->Add(Row(QStringLiteral("t%1").arg(i + 1), albums[i], i + 1));
        // Each call is a complete one-off sort by album. Sorting is off again when it returns, so
        // the edits made between calls happen on an unsorted list.
        const auto sortAlbums = [&](int order) {
            list->SetSortKey(1);
            list->SetSortOrder(order);
            list->SetSorted(true);
            list->SetSorted(false);
        };
        sortAlbums(ui::ListView::lvwAscending);
        QCOMPARE(Tags(*list), (QStringList{"2", "4", "6", "1", "5", "3"}));
        sortAlbums(ui::ListView::lvwDescending);
        // Turning the whole list round would give 3, 5, 1, 6, 4, 2. The stable result moves the
        // runs c, b, a as blocks and keeps 1 before 5, and 2, 4, 6 in sequence.
        QCOMPARE(Tags(*list), (QStringList{"3", "1", "5", "2", "4", "6"}));
        sortAlbums(ui::ListView::lvwDescending);
        QCOMPARE(Tags(*list), (QStringList{"3", "1", "5", "2", "4", "6"}));
        sortAlbums(ui::ListView::lvwAscending);
        QCOMPARE(Tags(*list), (QStringList{"2", "4", "6", "1", "5", "3"}));

        // A changed text of that column, a new row, a removed row: each sorts anew.
        list->SetRowText(1, 1, "z"); // row of tag 2
        sortAlbums(ui::ListView::lvwDescending);
        QCOMPARE(Tags(*list), (QStringList{"2", "3", "1", "5", "4", "6"}));
        list->SetRowText(1, 0, "renamed"); // another column: the order stands
        sortAlbums(ui::ListView::lvwAscending);
        QCOMPARE(Tags(*list), (QStringList{"4", "6", "1", "5", "3", "2"}));
        list->Add(Row("t7", "b", 7));
        sortAlbums(ui::ListView::lvwDescending);
        QCOMPARE(Tags(*list), (QStringList{"2", "3", "1", "5", "7", "4", "6"}));
        // This takes out tag 2, which leads the descending order, so row 1 is then the row with
        // tag 3.
        list->Remove(1);
        list->SetRowText(1, 1, "a"); // the row of tag 3 joins the first run
        sortAlbums(ui::ListView::lvwAscending);
        QCOMPARE(Tags(*list), (QStringList{"3", "4", "6", "1", "5", "7"}));
        // Another column after the one before: sorted by that one.
        list->SetSortKey(0);
        list->SetSortOrder(ui::ListView::lvwDescending);
        list->SetSorted(true);
        // There is no "t2": that row was renamed and later removed.
        QCOMPARE(Texts(*list), (QStringList{"t7", "t6", "t5", "t4", "t3", "t1"}));
    }

    void eventsInTheHandlersForm()
    {
        QWidget window;
        // The window is the parent and deletes the list when the test ends, so there is no delete
        // here.
        ui::ListView* list = new ui::ListView(&window);
        list->SetColumnHeaders({"Artist & Title", "Album", "Genre", "Length", "Filename"});
        list->setGeometry(0, 0, 300, 200);
        for (int i = 1; i <= 3; ++i)
            list->Add(Row(QString("s%1").arg(i), "", i));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(list, &ui::ListView::ItemClick);
        QSignalSpy doubles(list, &ui::ListView::DblClick);
        QSignalSpy keys(list, &ui::ListView::KeyDown);
        QSignalSpy downs(list, &ui::ListView::MouseDown);

        // Item positions exist once the window is laid out, which is why the test waits for it to
        // be exposed first. Model row 2 is item 3, the number ItemClick must carry.
        const QRect third = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 3);
        QCOMPARE(list->SelectedItem(), 3);
        QVERIFY(list->ListItems(3).Selected());

        // Three rows do not reach down to y = 180 in a list 200 high. The double click has to be
        // reported even though it hits no row.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 180)); // below the last row
        QCOMPARE(doubles.count(), 1);

        QTest::mousePress(list->viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(20, 150));
        // The last entry is taken because the earlier left clicks may be recorded as well. The
        // first value is the button, 2 for the right one. The second holds the modifiers, with
        // Shift as 1 and Ctrl as 2, so both together make the 3 expected for Ctrl+Shift+A below.
        QCOMPARE(downs.last().at(0).toInt(), 2);
        QCOMPARE(downs.last().at(1).toInt(), 2);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::ControlModifier, QPoint(20, 150));

        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Delete);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Insert, Qt::ShiftModifier);
        // The modifier keys report themselves too (Shift 16, Ctrl 17); the others follow.
        QList<QList<QVariant>> letters;
        for (const QList<QVariant>& k : keys)
            if (k.at(0).toInt() != 16 && k.at(0).toInt() != 17)
                letters << k;
        QCOMPARE(letters.size(), 4);
        // The codes are not Qt's key values: Delete must arrive as 46, Return as 13 and Insert as
        // 45, each followed by the modifier sum.
        QCOMPARE(letters.at(0), (QList<QVariant>{65, 3}));
        QCOMPARE(letters.at(1), (QList<QVariant>{46, 0}));
        QCOMPARE(letters.at(2), (QList<QVariant>{13, 0}));
        QCOMPARE(letters.at(3), (QList<QVariant>{45, 1}));
    }
};

QTEST_MAIN(TestListView)
#include "test_listview.moc"

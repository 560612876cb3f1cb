// The list view's sort order made from sort keys, against the order of a stable sort that
// compares the case-folded texts locale-aware at every step: the same order and the same runs of
// equal texts, for tricky texts in several locales, in both directions, on one thread and many.

#include "platform/ui/TextSort.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// Accents (composed and not), case, digits, equal texts, empty and null texts, a text of an
// ignorable character alone, punctuation and blanks, letters that fold to two, dotted and dotless
// i, characters beyond the Basic Multilingual Plane beside the private use and full-width ones.
const QStringList Tricky = {
    "e", "E", QString::fromUtf8("é"), QString::fromUtf8("É"), QString::fromUtf8("e\u0301"), QString::fromUtf8("è"),
    QString::fromUtf8("ö"), "o", "O", "z", "Z", QString::fromUtf8("Zoë"), QString::fromUtf8("zoe"),
    QString::fromUtf8("Ångström"), "aa", "AA", "Aa", "abc", "ABC", "Abc", "abc",
    "track 10", "track 2", "Track 2", "track 02", "10", "2", "02", "1:02:05", "??:??", "03:00",
    "", QString(), QString::fromUtf8("\u00AD"), " a", "a ", "-a", "_a", "a-b", "a b",
    QString::fromUtf8("ß"), "ss", "SS", QString::fromUtf8("Straße"), "strasse",
    QString::fromUtf8("İ"), QString::fromUtf8("ı"), "I", "i", QString::fromUtf8("ﬁ"), "fi",
    QString::fromUtf8("\U0001F600"), QString(QChar(0xFF21)), QString(QChar(0xE000)), QString::fromUtf8("中"),
    QString::fromUtf8("\U0001D400"), "/music/a/x.mp3", "/music/A/x.mp3", "/Music/b/y.mp3", "a\u0001"};

// The order of a stable sort comparing the folded texts at every step.
ui::TextOrder ComparedOrder(const QStringList& texts, bool descending)
{
    QStringList folded;
    for (const QString& text : texts)
        folded << text.toCaseFolded();
    ui::TextOrder sorted;
    sorted.Order.resize(size_t(texts.size()));
    std::iota(sorted.Order.begin(), sorted.Order.end(), 0);
    std::stable_sort(sorted.Order.begin(), sorted.Order.end(), [&](int a, int b) {
        const int c = QString::localeAwareCompare(folded[a], folded[b]);
        return descending ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < sorted.Order.size(); ++i)
        if (i == 0 || QString::localeAwareCompare(folded[sorted.Order[i - 1]], folded[sorted.Order[i]]) != 0)
            sorted.RunStarts.push_back(int(i));
    return sorted;
}

ui::TextOrder KeyOrder(const QStringList& texts, bool descending, QThreadPool& pool)
{
    return ui::SortTexts(int(texts.size()), [&](int i) -> const QString& { return texts[i]; }, descending, pool);
}

// Long enough for the sort to run in parts on several threads: texts of the table and pairs of
// them, so that there are long runs of equal texts and texts that differ only at their end.
QStringList ManyTexts(int count)
{
    QRandomGenerator random(24);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const QString& first = Tricky[int(random.bounded(Tricky.size()))];
        texts << (i % 3 ? first : first + Tricky[int(random.bounded(Tricky.size()))]);
    }
    return texts;
}

} // namespace

class TestTextSort : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void sameOrderAsComparingTheTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("count");
        for (const char* locale : {"C", "en_US", "de_DE", "sv_SE", "tr_TR", "da_DK", "ja_JP"}) {
            QTest::newRow(QByteArray(locale) + ", the table") << QString(locale) << 0;
            QTest::newRow(QByteArray(locale) + ", many") << QString(locale) << 30000;
        }
    }

    void sameOrderAsComparingTheTexts()
    {
        QFETCH(QString, locale);
        QFETCH(int, count);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(QLocale().name() == "C", locale == "C"); // the locale is known

        const QStringList texts = count ? ManyTexts(count) : Tricky;
        QThreadPool one;
        one.setMaxThreadCount(1);
        for (bool descending : {false, true}) {
            const ui::TextOrder expected = ComparedOrder(texts, descending);
            for (QThreadPool* pool : {QThreadPool::globalInstance(), &one}) {
                const ui::TextOrder sorted = KeyOrder(texts, descending, *pool);
                QCOMPARE(sorted.Order, expected.Order);
                QCOMPARE(sorted.RunStarts, expected.RunStarts);
            }
        }
    }

    void otherWayKeepsEachRunsOrder()
    {
        // The runs change places; the texts of one run keep the order they had.
        const QStringList texts = {"b", "A", "c", "a", "B", "a"};
        const ui::TextOrder ascending = KeyOrder(texts, false, *QThreadPool::globalInstance());
        QCOMPARE(ascending.Order, (std::vector<int>{1, 3, 5, 0, 4, 2}));
        QCOMPARE(ascending.RunStarts, (std::vector<int>{0, 3, 5}));
        const ui::TextOrder other = ui::OtherWay(ascending);
        QCOMPARE(other.Order, (std::vector<int>{2, 0, 4, 1, 3, 5}));
        QCOMPARE(other.RunStarts, (std::vector<int>{0, 1, 3}));
        QCOMPARE(ui::OtherWay(other).Order, ascending.Order);
        QCOMPARE(KeyOrder({}, false, *QThreadPool::globalInstance()).Order, std::vector<int>());
    }
};

QTEST_GUILESS_MAIN(TestTextSort)
#include "test_textsort.moc"

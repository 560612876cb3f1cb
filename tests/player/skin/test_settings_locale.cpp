// The settings value "Buffer" under a locale whose decimal separator is a comma (the test's
// environment sets LC_ALL, which QLocale::system() reads): written with the comma, read with it,
// and a file written with the point still reads.

#include "PlayerTestHome.h"

#include "shared/AppState.h"
#include "core/frmMain.h"

#include <QFile>
#include <QLocale>
#include <QtTest>

class TestSettingsLocale : public QObject {
    Q_OBJECT

    testsupport::PlayerTestHome home_{testsupport::PlayerTestHome::Skins::None};
    std::unique_ptr<frmMain> main_;

    // A settings file of the "Buffer" key alone: every other key reads "1", which loads.
    void WriteBuffer(const QString& text)
    {
        QVERIFY(home_.Write("settings.ini", "[Device]\r\nBuffer=" + text.toUtf8() + "\r\n"));
    }
    QString WrittenBuffer() const
    {
        for (const QByteArray& line : home_.Read("settings.ini").split('\n'))
            if (line.startsWith("Buffer="))
                return QString::fromUtf8(line.mid(7)).trimmed();
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.IsValid());
        QVERIFY2(QLocale::system().decimalPoint() == ",", "run with LC_ALL=de_DE.UTF-8");
    }

    void init()
    {
        QFile::remove(home_.File("settings.ini"));
        testsupport::ResetProgramState();
        home_.Dialogs.Clear();
        main_ = std::make_unique<frmMain>(home_.Dialogs);
    }

    void cleanup() { main_.reset(); }

    void bufferRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<float>("seconds");
        QTest::newRow("comma") << "0,5" << false << 0.5f;
        QTest::newRow("comma, upper bound") << "2,0" << false << 2.0f;
        QTest::newRow("comma, below the range") << "0,29" << false << 1.0f;
        QTest::newRow("point, written under another locale") << "0.5" << false << 0.5f;
        QTest::newRow("point, not a group separator") << "1.500" << false << 1.5f;
        QTest::newRow("comma and point") << "0,5.1" << true << 1.0f;
        QTest::newRow("word") << "lang" << true << 1.0f;
    }

    void bufferRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(float, seconds);
        WriteBuffer(text);
        main_->LoadSettings();
        QCOMPARE(home_.Messages().size(), size_t(refused ? 1 : 0));
        QCOMPARE(state.BufferSeconds, seconds);
        if (refused)
            QCOMPARE(state.CurrentSkin, QString("Platinum")); // the defaults were taken
        else
            QCOMPARE(state.CurrentSkin, QString("1"));
    }

    void bufferWrittenWithTheCommaAndReadBack()
    {
        state.BufferSeconds = 0.75f;
        main_->SaveSettings();
        QCOMPARE(WrittenBuffer(), QString("0,75"));
        state.BufferSeconds = 0;
        main_->LoadSettings();
        QCOMPARE(home_.Messages().size(), size_t(0));
        QCOMPARE(state.BufferSeconds, 0.75f);
    }
};

QTEST_MAIN(TestSettingsLocale)
#include "test_settings_locale.moc"

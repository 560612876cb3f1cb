// Mp3Info on files built byte by byte: header decoding, the search, the length
// arithmetic, VBR headers, tags around the audio, bad input and state that must
// not carry over from one file to the next.

#include "ScratchFiles.h"

#include "media/Mp3Info.h"

#include "MpegFrameWriter.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace mpegfixture;

using testsupport::ScratchFiles;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

QByteArray toQt(const Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); }

// `head` followed by zero bytes up to `size` bytes.
QByteArray padded(const QByteArray &head, qint64 size)
{
    QByteArray out = head;
    out.append(qsizetype(size - head.size()), '\0');
    return out;
}

} // namespace

class tst_Mp3Info : public QObject {
    Q_OBJECT

private:
    ScratchFiles m_files;

    static void verifyNoHeader(const Mp3Info &info)
    {
        QCOMPARE(info.Header(), QString("0"));
        QCOMPARE(info.BitRate(), int16_t(0));
        QCOMPARE(info.Frequency(), 0);
        QCOMPARE(info.Frames(), 0);
        QCOMPARE(info.Seconds(), 0);
        QCOMPARE(info.Version(), QString("0"));
        QCOMPARE(info.Layer(), QString("0"));
        QCOMPARE(info.VersionLayer(), QString());
        QCOMPARE(info.Mode(), QString());
        QCOMPARE(info.BitStr(), QString());
    }

private slots:
    void initTestCase() { QVERIFY(m_files.IsValid()); }

    void newInstanceIsEmpty()
    {
        Mp3Info info;
        verifyNoHeader(info);
        QCOMPARE(info.Filename(), QString());
        QCOMPARE(info.FileSize(), QString("0"));
    }

    // The arithmetic of plain constant-bitrate files.
    void constantBitrate_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("versionLayer");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("seconds");

        QTest::newRow("128k 44.1k stereo") << bytes({0xFF, 0xFB, 0x90, 0x00}) << qint64(4000000) << "1"
                                           << "MPEG 1.0 Layer 3" << 128 << 44100 << "Stereo" << 9569 << 250;
        // Layer III of MPEG 2 has half as many bytes a frame: 130.6, not 261.
        QTest::newRow("40k 22.05k mono") << bytes({0xFF, 0xF3, 0x50, 0xC4}) << qint64(1000000) << "1"
                                         << "MPEG 2.0 Layer 3" << 40 << 22050 << "Mono" << 7633 << 200;
        QTest::newRow("search past FF FF") << bytes({0xFF, 0xFF, 0xFB, 0x90, 0x00}) << qint64(4000001) << "2"
                                           << "MPEG 1.0 Layer 3" << 128 << 44100 << "Stereo" << 9569 << 250;
        QTest::newRow("half rounds to even 0") << bytes({0xFF, 0xFB, 0x90, 0x00}) << qint64(8000) << "1"
                                               << "MPEG 1.0 Layer 3" << 128 << 44100 << "Stereo" << 19 << 0;
        QTest::newRow("1.5 s rounds to 2") << bytes({0xFF, 0xFB, 0x90, 0x00}) << qint64(24000) << "1"
                                           << "MPEG 1.0 Layer 3" << 128 << 44100 << "Stereo" << 57 << 2;
        QTest::newRow("2.5 s rounds to 2") << bytes({0xFF, 0xFB, 0x90, 0x00}) << qint64(40000) << "1"
                                           << "MPEG 1.0 Layer 3" << 128 << 44100 << "Stereo" << 95 << 2;
        // Headers a search for FF F3..FB alone would pass over.
        QTest::newRow("MPEG 2 layer III with CRC") << bytes({0xFF, 0xF2, 0x50, 0xC4}) << qint64(1000000) << "1"
                                                   << "MPEG 2.0 Layer 3" << 40 << 22050 << "Mono" << 7633 << 200;
        QTest::newRow("MPEG 1 layer II") << bytes({0xFF, 0xFD, 0xA4, 0x40}) << qint64(1920000) << "1"
                                         << "MPEG 1.0 Layer 2" << 192 << 48000 << "Joint Stereo" << 3333 << 80;
        QTest::newRow("MPEG 1 layer II with CRC") << bytes({0xFF, 0xFC, 0xA4, 0x40}) << qint64(1920000) << "1"
                                                  << "MPEG 1.0 Layer 2" << 192 << 48000 << "Joint Stereo" << 3333 << 80;
        QTest::newRow("MPEG 1 layer I") << bytes({0xFF, 0xFF, 0xC8, 0x80}) << qint64(480000) << "1"
                                        << "MPEG 1.0 Layer 1" << 384 << 32000 << "Dual Channel" << 833 << 10;
        QTest::newRow("MPEG 1 layer I with CRC") << bytes({0xFF, 0xFE, 0xC0, 0x00}) << qint64(480000) << "1"
                                                 << "MPEG 1.0 Layer 1" << 384 << 44100 << "Stereo" << 1148 << 10;
        QTest::newRow("MPEG 2 layer II") << bytes({0xFF, 0xF5, 0xE4, 0xC0}) << qint64(200000) << "1"
                                         << "MPEG 2.0 Layer 2" << 160 << 24000 << "Mono" << 208 << 10;
        QTest::newRow("MPEG 2 layer I") << bytes({0xFF, 0xF7, 0xE8, 0x00}) << qint64(320000) << "1"
                                        << "MPEG 2.0 Layer 1" << 256 << 16000 << "Stereo" << 416 << 10;
        QTest::newRow("MPEG 2.5 layer III") << bytes({0xFF, 0xE3, 0x50, 0xC0}) << qint64(50000) << "1"
                                            << "MPEG 2.5 Layer 3" << 40 << 11025 << "Mono" << 191 << 10;
        QTest::newRow("MPEG 2.5 layer I") << bytes({0xFF, 0xE7, 0x18, 0x00}) << qint64(40000) << "1"
                                          << "MPEG 2.5 Layer 1" << 32 << 8000 << "Stereo" << 208 << 10;
    }

    void constantBitrate()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        const QString path = m_files.Write(padded(head, size));
        Mp3Info info;
        info.setFilename(path);
        QCOMPARE(info.Filename(), path);
        QCOMPARE(info.FileSize(), QString::number(size));
        QTEST(info.Header(), "header");
        QTEST(info.VersionLayer(), "versionLayer");
        QTEST(int(info.BitRate()), "bitrate");
        QTEST(info.Frequency(), "frequency");
        QTEST(info.Mode(), "mode");
        QTEST(info.Frames(), "frames");
        QTEST(info.Seconds(), "seconds");

        // The bit text is the header found, whatever precedes it.
        const qsizetype at = info.Header().toInt() - 1;
        QString bits;
        for (int i = 0; i < 4; ++i)
            bits += QString("%1").arg(uchar(head[at + i]), 8, 2, QLatin1Char('0'));
        QCOMPARE(info.BitStr(), bits);

        // A second analysis of the same file, full or short, changes nothing.
        for (int pass = 0; pass < 2; ++pass) {
            Mp3Info again = info;
            pass ? again.GetMPEGTime() : again.GetMPEGInfo();
            QCOMPARE(again.Seconds(), info.Seconds());
            QCOMPARE(again.Frames(), info.Frames());
            QCOMPARE(again.VersionLayer(), info.VersionLayer());
            QCOMPARE(again.Mode(), info.Mode());
            QCOMPARE(again.BitStr(), info.BitStr());
        }
    }

    void versionTexts()
    {
        Mp3Info info;
        info.setFilename(m_files.Write(padded(bytes({0xFF, 0xE3, 0x50, 0xC0}), 1000)));
        QCOMPARE(info.Version(), QString("2.5"));
        QCOMPARE(info.Layer(), QString("3"));
        info.setFilename(m_files.Write(padded(bytes({0xFF, 0xF3, 0x50, 0xC4}), 1000)));
        QCOMPARE(info.Version(), QString("2"));
    }

    // Reserved values make no header: the search goes on behind them.
    void reservedValuesRejected_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("reserved layer F8") << bytes({0xFF, 0xF8, 0x90, 0x00});
        QTest::newRow("reserved layer F9") << bytes({0xFF, 0xF9, 0x90, 0x00});
        QTest::newRow("reserved version") << bytes({0xFF, 0xEB, 0x90, 0x00});
        QTest::newRow("bitrate index 15") << bytes({0xFF, 0xFB, 0xF0, 0x00});
        QTest::newRow("frequency index 3") << bytes({0xFF, 0xFB, 0x9C, 0x00});
        QTest::newRow("reserved emphasis") << bytes({0xFF, 0xFB, 0x90, 0x02});
        QTest::newRow("short sync") << bytes({0xFF, 0xDB, 0x90, 0x00});
    }

    void reservedValuesRejected()
    {
        QFETCH(QByteArray, bad);
        Mp3Info info;
        info.setFilename(m_files.Write(padded(bad, 1000)));
        verifyNoHeader(info);
        QCOMPARE(info.FileSize(), QString("1000"));

        QByteArray content = padded(bad, 100) + bytes({0xFF, 0xFB, 0x90, 0x00});
        info.setFilename(m_files.Write(padded(content, 100 + 128000)));
        QCOMPARE(info.Header(), QString("101"));
        QCOMPARE(info.Seconds(), 8);
    }

    // Free format: a valid header, but no bitrate to measure with.
    void freeFormat()
    {
        Mp3Info info;
        info.setFilename(m_files.Write(padded(bytes({0xFF, 0xFB, 0x00, 0x00}), 100000)));
        QCOMPARE(info.Header(), QString("1"));
        QCOMPARE(info.VersionLayer(), QString("MPEG 1.0 Layer 3"));
        QCOMPARE(info.Frequency(), 44100);
        QCOMPARE(int(info.BitRate()), 0);
        QCOMPARE(info.Frames(), 0);
        QCOMPARE(info.Seconds(), 0);
    }

    // The length of a stream whose first frame carries a VBR header comes from
    // its frame count, not from the first frame's bitrate.
    void vbrHeaders_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("crc");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("seconds");

        // 2000 frames of 1152 samples at 44100 Hz: 52.2 s; of 576 at 22050: 52.2 s.
        QTest::newRow("Xing stereo") << 1 << int(Mode::JointStereo) << false << int(VbrHeader::Xing) << 2000 << 52;
        QTest::newRow("Xing mono") << 1 << int(Mode::Mono) << false << int(VbrHeader::Xing) << 2000 << 52;
        QTest::newRow("Xing after CRC") << 1 << int(Mode::Stereo) << true << int(VbrHeader::Xing) << 2000 << 52;
        QTest::newRow("Info MPEG 2 mono") << 2 << int(Mode::Mono) << false << int(VbrHeader::Info) << 2000 << 52;
        QTest::newRow("Info MPEG 2 stereo") << 2 << int(Mode::Stereo) << false << int(VbrHeader::Info) << 2000 << 52;
        QTest::newRow("VBRI") << 1 << int(Mode::Stereo) << false << int(VbrHeader::Vbri) << 2000 << 52;
        QTest::newRow("VBRI MPEG 2.5") << 25 << int(Mode::Mono) << false << int(VbrHeader::Vbri) << 1000 << 52;
    }

    void vbrHeaders()
    {
        QFETCH(int, version);
        QFETCH(int, mode);
        QFETCH(bool, crc);
        QFETCH(int, kind);
        QFETCH(int, frames);

        FrameFormat f;
        f.version = version == 1 ? Version::Mpeg1 : version == 2 ? Version::Mpeg2 : Version::Mpeg25;
        f.mode = Mode(mode);
        f.crc = crc;
        // A small header frame: its bitrate says nothing about the stream.
        f.bitrateIndex = f.version == Version::Mpeg1 ? 1 : 5;
        Bytes content = vbrHeaderFrame(f, VbrHeader(kind), uint32_t(frames), 0);
        QVERIFY(!content.empty());
        f.bitrateIndex = 9;
        const Bytes audio = stream(f, 20);
        content.insert(content.end(), audio.begin(), audio.end());

        Mp3Info info;
        info.setFilename(m_files.Write(toQt(content)));
        QCOMPARE(info.Header(), QString("1"));
        QCOMPARE(info.Frames(), frames);
        QTEST(info.Seconds(), "seconds");
    }

    // A Xing header without a frame count leaves the length to the bitrate.
    void xingWithoutFrameCount()
    {
        FrameFormat f;
        f.bitrateIndex = 9;
        Bytes content = vbrHeaderFrame(f, VbrHeader::Xing, 5000, 0);
        content[4 + 32 + 7] = 0; // clear the flags: no counts present
        content.resize(128000 * 3, 0);
        Mp3Info info;
        info.setFilename(m_files.Write(toQt(content)));
        QCOMPARE(info.Seconds(), 24);
    }

    // Tags are no audio: a leading ID3v2 tag is skipped (a sync pattern inside
    // it included), and both tags are left out of the length.
    void tagsAroundTheAudio()
    {
        FrameFormat f;
        f.bitrateIndex = 9; // 128 kbit/s
        const Bytes audio = stream(f, 1000);
        const Bytes tag = id3v2Tag(std::string("\xFF\xFB\x90\x00", 4), 200000);
        Bytes content = tag;
        content.insert(content.end(), audio.begin(), audio.end());
        const Bytes v1 = id3v1Tag("title");
        content.insert(content.end(), v1.begin(), v1.end());

        Mp3Info info;
        info.setFilename(m_files.Write(toQt(content)));
        QCOMPARE(info.Header(), QString::number(tag.size() + 1));
        // 417,959 audio bytes in frames of 418 on average; the ID3v1 tag would
        // make it 1000.
        QCOMPARE(info.Frames(), 999);
        // 1000 frames of 1152 samples at 44100 Hz: 26.1 s
        QCOMPARE(info.Seconds(), 26);
        QCOMPARE(info.FileSize(), QString::number(content.size()));
    }

    // A leading tag that claims more bytes than the file holds is no tag: the
    // audio right after its header is found and measured.
    void tagThatDoesNotFit_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("flags");
        QTest::addColumn<qint64>("overrun"); // bytes the tag claims past the end
        QTest::newRow("largest size") << 3 << 0 << qint64(-1);
        QTest::newRow("one byte past the end") << 3 << 0 << qint64(1);
        QTest::newRow("footer past the end") << 4 << 0x10 << qint64(5);
    }

    void tagThatDoesNotFit()
    {
        QFETCH(int, version);
        QFETCH(int, flags);
        QFETCH(qint64, overrun);
        FrameFormat f;
        f.bitrateIndex = 9; // 128 kbit/s
        const QByteArray audio = toQt(stream(f, 1000));
        const qint64 footer = flags & 0x10 ? 10 : 0;
        const qint64 body = overrun < 0 ? 0x0FFFFFFF : audio.size() + overrun - footer;
        const QByteArray header = bytes({'I', 'D', '3', version, 0, flags, int(body >> 21 & 0x7F),
                                         int(body >> 14 & 0x7F), int(body >> 7 & 0x7F), int(body & 0x7F)});
        Mp3Info info;
        info.setFilename(m_files.Write(header + audio));
        QCOMPARE(info.Header(), QString("11"));
        QCOMPARE(int(info.BitRate()), 128);
        QCOMPARE(info.Frames(), 999);
        QCOMPARE(info.Seconds(), 26);
    }

    // Files and paths without audio: defined values, no crash.
    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("three bytes") << "short";
        QTest::newRow("header cut at the end") << "cut";
        QTest::newRow("zeros") << "zeros";
        QTest::newRow("missing path") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("hidden file") << "hidden";
    }

    void badInput()
    {
        QFETCH(QString, kind);
        QString path;
        QString expectedName;
        qint64 expectedSize = 0;
        if (kind == "empty") {
            path = expectedName = m_files.Write(QByteArray());
        } else if (kind == "short") {
            path = expectedName = m_files.Write(bytes({0xFF, 0xFB, 0x90}));
            expectedSize = 3;
        } else if (kind == "cut") {
            path = expectedName = m_files.Write(padded(QByteArray(), 997) + bytes({0xFF, 0xFB, 0x90}));
            expectedSize = 1000;
        } else if (kind == "zeros") {
            path = expectedName = m_files.Write(QByteArray(300000, '\0'));
            expectedSize = 300000;
        } else if (kind == "missing") {
            path = m_files.FilePath("does-not-exist.mp3");
        } else if (kind == "folder") {
            path = m_files.Path();
        } else if (kind == "hidden") {
            path = m_files.Write(padded(bytes({0xFF, 0xFB, 0x90, 0x00}), 100000), ".hidden.mp3");
        }

        // An instance that analysed a good file first.
        Mp3Info info;
        info.setFilename(m_files.Write(padded(bytes({0xFF, 0xFB, 0x90, 0x00}), 4000000)));
        QCOMPARE(info.Seconds(), 250);

        info.setFilename(path);
        verifyNoHeader(info);
        QCOMPARE(info.Filename(), expectedName);
        QCOMPARE(info.FileSize(), QString::number(expectedSize));
        info.GetMPEGTime();
        verifyNoHeader(info);
    }

    // A header in the very last bytes is found; it holds no measurable audio.
    void headerInTheLastBytes()
    {
        Mp3Info info;
        info.setFilename(m_files.Write(padded(QByteArray(), 996) + bytes({0xFF, 0xFB, 0x90, 0x00})));
        QCOMPARE(info.Header(), QString("997"));
        QCOMPARE(info.Seconds(), 0);
        QCOMPARE(info.Frames(), 0);
    }

    // Random bytes: whatever the analysis finds, it is the same twice, and a new
    // instance gives the same values as a used one.
    void randomFiles()
    {
        QRandomGenerator random(20240601);
        Mp3Info used;
        used.setFilename(m_files.Write(padded(bytes({0xFF, 0xFB, 0x90, 0x00}), 4000000)));
        for (int i = 0; i < 20; ++i) {
            QByteArray content(qsizetype(random.bounded(1, 20000)), '\0');
            for (char &c : content)
                c = char(random.bounded(256));
            const QString path = m_files.Write(content);
            Mp3Info fresh;
            fresh.setFilename(path);
            used.setFilename(path);
            QCOMPARE(used.Header(), fresh.Header());
            QCOMPARE(used.Seconds(), fresh.Seconds());
            QCOMPARE(used.Frames(), fresh.Frames());
            QCOMPARE(used.VersionLayer(), fresh.VersionLayer());
            QCOMPARE(used.BitStr(), fresh.BitStr());
            QVERIFY(fresh.Seconds() >= 0 && fresh.Frames() >= 0);
        }
    }

    // Sizes, frame counts and lengths beyond 16 and 31 bits.
    void largeFile()
    {
        const QString path = m_files.Write(padded(bytes({0xFF, 0xFB, 0x10, 0x00}), 4)); // 32 kbit/s
        QFile f(path);
        QVERIFY(f.resize(3000000000LL)); // sparse
        Mp3Info info;
        info.setFilename(path);
        QCOMPARE(info.FileSize(), QString("3000000000"));
        QCOMPARE(info.Seconds(), 750000);
        QCOMPARE(info.Frames(), 28846153); // 3e9 / 104.49 rounded to 104
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(tst_Mp3Info)
#include "tst_Mp3Info.moc"

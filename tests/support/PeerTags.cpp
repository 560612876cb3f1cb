/*
 * Runs two outside programs as child processes to write and read tags, so that results do not rest
 * on the player's own tag code. The mutagen scripts are held as text and handed to Python with -c;
 * frames go in as a JSON argument and values come back as a JSON object on standard output. Run
 * starts the processes and turns a failure into false, which the callers translate into their own
 * results. AudioBytes needs neither program and parses the file itself.
 */
#include "PeerTags.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace testsupport {

namespace {

// Arguments are the path, the version and a JSON list of [id, text] pairs. enc picks encoding 0
// (Latin-1) when the text allows it, otherwise 1 (UTF-16) for version 3 and 3 (UTF-8) for version
// 4. An id that mutagen does not know raises an error, so the script exits non-zero and Run
// returns false.
const char kWriteScript[] = R"(
import json, sys
from mutagen.id3 import ID3, Frames, COMM, USLT, WXXX, TXXX, APIC
path, version, frames = sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3])
def enc(text):
    try:
        text.encode('latin-1')
        return 0
    except UnicodeEncodeError:
        return 1 if version == 3 else 3
tag = ID3()
for fid, text in frames:
    if fid == 'COMM':
        tag.add(COMM(encoding=enc(text), lang='eng', desc='', text=text))
    elif fid == 'USLT':
        tag.add(USLT(encoding=enc(text), lang='eng', desc='', text=text))
    elif fid == 'WXXX':
        tag.add(WXXX(encoding=0, desc='', url=text))
    elif fid.startswith('TXXX:'):
        tag.add(TXXX(encoding=enc(text), desc=fid[5:], text=text))
    elif fid == 'APIC':
        tag.add(APIC(encoding=0, mime='image/png', type=3, desc='', data=text.encode('latin-1')))
    else:
        tag.add(Frames[fid](encoding=enc(text), text=text))
if version == 3:
    genres = [f for f in tag.getall('TCON')]
    tag.delall('TCON')
    tag.update_to_v23()
    for frame in genres:  # after the update, which would rewrite '(13)Pop' as 'Pop'
        tag.add(frame)
tag.save(path, v2_version=version)
)";

// translate=False keeps the frames as stored instead of upgrading them. USLT text is one string,
// so joining it would put a "/" between its letters. The ID3v1 genre is the last byte of the
// 128-byte block, given as a number: byte 13 becomes "13".
const char kReadScript[] = R"(
import json, sys
from mutagen.id3 import ID3, ID3NoHeaderError, ParseID3v1
path = sys.argv[1]
out = {}
with open(path, 'rb') as f:
    has_v2 = f.read(3) == b'ID3'
try:
    if not has_v2:  # mutagen would report an ID3v1 tag as version 1.1
        raise ID3NoHeaderError()
    tag = ID3(path, translate=False, load_v1=False)  # the ID3v1 tag is read on its own below
    out['version'] = '%d.%d' % tag.version[:2]
    for key, frame in tag.items():
        fid = frame.FrameID
        if fid == 'APIC':
            out['APIC'] = frame.data.decode('latin-1')
        elif fid == 'WXXX':
            out['WXXX'] = frame.url
        elif fid == 'TXXX':
            out['TXXX:' + frame.desc] = '/'.join(frame.text)
        elif fid in ('COMM', 'USLT'):
            out[fid] = frame.text if fid == 'USLT' else '/'.join(frame.text)
        elif hasattr(frame, 'text'):
            out[fid] = '/'.join(str(t) for t in frame.text)
except ID3NoHeaderError:
    out['version'] = 'none'
with open(path, 'rb') as f:
    f.seek(0, 2)
    if f.tell() >= 128:
        f.seek(-128, 2)
        block = f.read(128)
        v1 = ParseID3v1(block) if block[:3] == b'TAG' else None
        if v1:
            names = {'TIT2': 'title', 'TPE1': 'artist', 'TALB': 'album', 'TDRC': 'year', 'COMM': 'comment',
                     'TRCK': 'track', 'TCON': 'genre'}
            for fid, frame in v1.items():
                key = names.get(frame.FrameID)
                if key:
                    out['v1.' + key] = str(frame) if key != 'genre' else str(block[127])
print(json.dumps(out))
)";

bool Run(const QStringList& args, QByteArray* output)
{
    QProcess p;
    p.start(args.front(), args.mid(1));
    // A program that cannot start, takes over 30 seconds, crashes or exits non-zero ends here, and
    // *output stays untouched.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(args.front()), p.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

} // namespace

bool WriteId3v2(const QString& path, const QList<PeerFrame>& frames, int version)
{
    QJsonArray list;
    // A frame becomes a two-element array, which the script unpacks as fid and text; the list
    // order is kept.
    for (const PeerFrame& frame : frames)
        list.append(QJsonArray{frame.first, frame.second});
    const QString json = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return Run({PYTHON3_PROGRAM, "-c", kWriteScript, path, QString::number(version), json}, nullptr);
}

QMap<QString, QString> MutagenRead(const QString& path)
{
    QByteArray output;
    if (!Run({PYTHON3_PROGRAM, "-c", kReadScript, path}, &output))
        return {{"error", "mutagen failed"}};
    QMap<QString, QString> out;
    // Output that is not a JSON object gives an empty map, without an "error" entry.
    const QJsonObject object = QJsonDocument::fromJson(output).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

QString Kid3Get(const QString& path, const QString& field, int tag)
{
    QByteArray output;
    if (!Run({KID3_CLI_PROGRAM, "-c", "get " + field + " " + QString::number(tag), path}, &output))
        return QString();
    QString text = QString::fromUtf8(output);
    // Only one line break is removed, so any others at the end of the value remain.
    if (text.endsWith('\n'))
        text.chop(1);
    return text;
}

QByteArray AudioBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.size() >= 128 && bytes.mid(bytes.size() - 128, 3) == "TAG")
        bytes.chop(128);
    if (bytes.startsWith("ID3") && bytes.size() >= 10) {
        const auto b = [&bytes](int i) { return int(uint8_t(bytes[i])); };
        // Each size byte carries 7 bits and the 10-byte header is not counted: bytes 0, 0, 2, 1
        // give 2 * 128 + 1 = 257, so 267 bytes are dropped.
        const int size = (b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
        bytes = bytes.mid(10 + size);
    }
    return bytes;
}

} // namespace testsupport

#include "media/modID3v1.h"

#include "shared/AppState.h"
#include "shared/modMisc.h"
#include "platform/fs/FileReplacement.h"
#include "platform/text/CodePage.h"

#include <QFile>


namespace {

constexpr qint64 kTagSize = 128;
constexpr qint64 kBodySize = 125;
constexpr qint64 kCopyBlock = 1 << 20;

bool hasTag(QFile &file)
{
    const qint64 size = file.size();
    return size >= kTagSize && file.seek(size - kTagSize) && file.read(3) == "TAG";
}

template <int Width>
void putText(QByteArray &out, const FixedText<Width> &field)
{
    // One byte a character, but a character outside the code page's plane
    // turns into one '?' for two QChars: keep the field exactly Width bytes.
    QByteArray bytes = codepage::ToWindows1252(field.text()).left(Width);
    bytes.append(Width - bytes.size(), ' ');
    out += bytes;
}

template <int Width>
void takeText(const QByteArray &body, int &offset, FixedText<Width> &field)
{
    field = codepage::FromWindows1252(body.mid(offset, Width));
    offset += Width;
}

QByteArray recordBytes(const ID3v1Record &r)
{
    QByteArray out;
    out.reserve(kBodySize);
    putText(out, r.Title);
    putText(out, r.Artist);
    putText(out, r.Album);
    putText(out, r.Year);
    putText(out, r.Comment);
    out += char(r.Zero);
    out += char(r.Track);
    out += char(r.Genre);
    return out;
}

ID3v1Record recordFromBytes(const QByteArray &body)
{
    ID3v1Record r;
    int offset = 0;
    takeText(body, offset, r.Title);
    takeText(body, offset, r.Artist);
    takeText(body, offset, r.Album);
    takeText(body, offset, r.Year);
    takeText(body, offset, r.Comment);
    r.Zero = uint8_t(body[offset]);
    r.Track = uint8_t(body[offset + 1]);
    r.Genre = uint8_t(body[offset + 2]);
    return r;
}

} // namespace

namespace modID3v1 {

bool ReadID3v1(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && hasTag(file)) {
        const QByteArray body = file.read(kBodySize);
        if (body.size() == kBodySize) {
            state.TagV1 = recordFromBytes(body);
            return true;
        }
    }
    state.TagV1 = ID3v1Record();
    return false;
}

bool WriteID3v1(const QString &path, const ID3v1Record &record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return false;
    const qint64 size = file.size();
    const bool tagged = hasTag(file);
    file.close();
    // In place, flushed and checked: a failure puts the old bytes back (and takes back an
    // append), so the song is as it was.
    const QByteArray body = recordBytes(record);
    if (tagged)
        return fsio::WriteInPlace(path, size - kBodySize, body);
    return fsio::WriteInPlace(path, size, "TAG" + body);
}

bool RemoveID3v1(const QString &path)
{
    if (!modMisc::FileExists(path))
        return true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (!hasTag(in))
        return true;
    const qint64 keep = in.size() - kTagSize;
    if (!in.seek(0))
        return false;

    // The bytes before the tag go to a new file that takes the old one's place only when it is
    // complete on disk; until then the song is untouched.
    fsio::FileReplacement out(path);
    if (!out.Open())
        return false;
    for (qint64 done = 0; done < keep;) {
        const QByteArray block = in.read(std::min(kCopyBlock, keep - done));
        if (block.isEmpty() || !out.Write(block))
            return false; // the new file is removed with `out`
        done += block.size();
    }
    in.close();
    return out.Commit();
}

bool HasID3v1(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && hasTag(file);
}

} // namespace modID3v1

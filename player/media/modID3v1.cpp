#include "media/modID3v1.h"

#include "shared/modMisc.h"
#include "platform/fs/QtFileReplacement.h"
#include "platform/fs/ReadOnlyFile.h"
#include "platform/text/CodePage.h"

#include <algorithm>

namespace {

constexpr qint64 kTagSize = 128;
constexpr qint64 kBodySize = 125;
constexpr qint64 kCopyBlock = 1 << 20;

// The file is read by its own bytes' name (ReadOnlyFile), so that a name that is no UTF-8 works.
bool hasTag(const winfs::ReadOnlyFile &file)
{
    const qint64 size = file.Size();
    return size >= kTagSize && file.ReadAt(size - kTagSize, 3) == "TAG";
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

std::optional<ID3v1Record> ReadID3v1(const QString &path)
{
    const winfs::ReadOnlyFile file(path);
    if (file.IsOpen() && hasTag(file)) {
        const QByteArray body = file.ReadAt(file.Size() - kBodySize, kBodySize);
        if (body.size() == kBodySize)
            return recordFromBytes(body);
    }
    return std::nullopt;
}

bool WriteID3v1(const QString &path, const ID3v1Record &record)
{
    qint64 size = 0;
    bool tagged = false;
    {
        const winfs::ReadOnlyFile file(path);
        if (!file.IsOpen())
            return false;
        size = file.Size();
        tagged = hasTag(file);
    }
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
    const winfs::ReadOnlyFile in(path);
    if (!in.IsOpen())
        return false;
    if (!hasTag(in))
        return true;
    const qint64 keep = in.Size() - kTagSize;

    // The bytes before the tag go to a new file that takes the old one's place only when it is
    // complete on disk; until then the song is untouched.
    fsio::QtFileReplacement out(path);
    if (!out.Open())
        return false;
    for (qint64 done = 0; done < keep;) {
        const QByteArray block = in.ReadAt(done, std::min(kCopyBlock, keep - done));
        if (block.isEmpty() || !out.Write(block))
            return false; // the new file is removed with `out`
        done += block.size();
    }
    return out.Commit();
}

bool HasID3v1(const QString &path)
{
    const winfs::ReadOnlyFile file(path);
    return file.IsOpen() && hasTag(file);
}

} // namespace modID3v1

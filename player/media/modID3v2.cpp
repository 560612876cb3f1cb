#include "media/modID3v2.h"

#include "platform/com/BStr.h"
#include "platform/com/ComPtr.h"
#include "taglib/Tagloom.h"

#include <QFile>

#include <array>


namespace {

// The selectors in the order every operation visits them (the fields' names in
// alphabetical order).
constexpr std::array<eID3FrameIDs, 12> kVisitOrder = {
    eAlbum, eArtist, eComment, eComposer, eCopyright, eEncodedBy,
    eGenre, eOrigArtist, eTitle, eTrack, eURL, eYear,
};

// The record's field of a selector.
QString ID3v2Record::*field(eID3FrameIDs id)
{
    switch (id) {
    case eTrack: return &ID3v2Record::Track;
    case eTitle: return &ID3v2Record::Title;
    case eArtist: return &ID3v2Record::Artist;
    case eAlbum: return &ID3v2Record::Album;
    case eYear: return &ID3v2Record::Year;
    case eGenre: return &ID3v2Record::Genre;
    case eComment: return &ID3v2Record::Comment;
    case eComposer: return &ID3v2Record::Composer;
    case eOrigArtist: return &ID3v2Record::OrigArtist;
    case eCopyright: return &ID3v2Record::Copyright;
    case eURL: return &ID3v2Record::URL;
    case eEncodedBy: break;
    }
    return &ID3v2Record::EncodedBy;
}

com::BStr toBStr(const QString &text)
{
    return com::BStr(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())));
}

QString fromBStr(const com::BStr &text)
{
    const std::u16string_view view = text.View();
    return QString::fromUtf16(view.data(), qsizetype(view.size()));
}

// The tag object of the latest operation, kept until the next one replaces it.
com::ComPtr<_clsID3v2> &latestTagObject()
{
    static com::ComPtr<_clsID3v2> object;
    return object;
}

// A new tag object, which replaces the latest one; null (the latest kept) when
// the class cannot be created.
_clsID3v2 *createTagObject()
{
    // The runtime wants every thread that creates objects initialised once; the
    // thread keeps that for its life.
    thread_local const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)initialised;

    com::ComPtr<_clsID3v2> tag;
    if (FAILED(CoCreateInstance(CLSID_clsID3v2, nullptr, CLSCTX_INPROC_SERVER, IID__clsID3v2, tag.PutVoid()))
        || !tag)
        return nullptr;
    latestTagObject() = std::move(tag);
    return latestTagObject().Get();
}

// True when the file starts with an ID3v2 tag of another version than 3 (2.2,
// 2.4), which the library does not read.
bool startsWithTagOfAnotherVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(4);
    return start.size() == 4 && start.startsWith("ID3") && start.at(3) != 3;
}

// Reads the file's tag into `tag`; false on an error, else `hasTag` tells.
bool readTag(_clsID3v2 *tag, const com::BStr &path, bool &hasTag)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    if (FAILED(tag->ReadTag(path.Get())) || FAILED(tag->get_HasTag(&has)))
        return false;
    hasTag = has != VARIANT_FALSE;
    return true;
}

} // namespace

namespace modID3v2 {

std::optional<ID3v2Record> ReadID3v2(const QString &path)
{
    _clsID3v2 *tag = createTagObject();
    bool hasTag = false;
    if (!tag || !readTag(tag, toBStr(path), hasTag) || !hasTag)
        return std::nullopt;
    ID3v2Record record;
    for (eID3FrameIDs id : kVisitOrder) {
        com::BStr value;
        if (FAILED(tag->GetFrameValue(&id, value.Put())))
            return std::nullopt;
        record.*field(id) = fromBStr(value);
    }
    return record;
}

bool WriteID3v2(const QString &path, const ID3v2Record &values)
{
    _clsID3v2 *tag = createTagObject();
    if (!tag)
        return false;
    const com::BStr file = toBStr(path);
    // Start from the file's own frames so that the ones outside the twelve
    // (pictures, lyrics, ...) survive. A tag that cannot be read is left as it
    // is: writing the twelve alone would lose the rest without a word.
    bool hasTag = false;
    if (!readTag(tag, file, hasTag))
        return false;
    // Nor is a tag of another version replaced: all its frames, pictures
    // included, would go.
    if (!hasTag && startsWithTagOfAnotherVersion(path))
        return false;
    for (eID3FrameIDs id : kVisitOrder) {
        const com::BStr value = toBStr(values.*field(id));
        if (FAILED(tag->SetFrameValue(&id, value.Get())))
            return false;
    }
    VARIANT_BOOL ignoreReadOnly = VARIANT_TRUE;
    return SUCCEEDED(tag->WriteTag(file.Get(), &ignoreReadOnly));
}

bool RemoveID3v2(const QString &path)
{
    _clsID3v2 *tag = createTagObject();
    if (!tag)
        return false;
    VARIANT_BOOL ignoreReadOnly = VARIANT_TRUE;
    return SUCCEEDED(tag->RemoveTag(toBStr(path).Get(), &ignoreReadOnly));
}

bool HasID3v2(const QString &path)
{
    _clsID3v2 *tag = createTagObject();
    bool hasTag = false;
    return tag && readTag(tag, toBStr(path), hasTag) && hasTag;
}

_clsID3v2 *TagObject()
{
    return latestTagObject().Get();
}

void ReleaseTagObject()
{
    latestTagObject().Reset();
}

} // namespace modID3v2

#include "media/modID3v2.h"

#include "shared/AppState.h"

#include "platform/com/BStr.h"

#include <QFile>

#include <array>


namespace {

// The selectors in the order every operation visits them (the fields' names in
// alphabetical order).
constexpr std::array<eID3FrameIDs, 12> kVisitOrder = {
    eAlbum, eArtist, eComment, eComposer, eCopyright, eEncodedBy,
    eGenre, eOrigArtist, eTitle, eTrack, eURL, eYear,
};

QString &field(ID3v2Record &record, eID3FrameIDs id)
{
    switch (id) {
    case eTrack: return record.Track;
    case eTitle: return record.Title;
    case eArtist: return record.Artist;
    case eAlbum: return record.Album;
    case eYear: return record.Year;
    case eGenre: return record.Genre;
    case eComment: return record.Comment;
    case eComposer: return record.Composer;
    case eOrigArtist: return record.OrigArtist;
    case eCopyright: return record.Copyright;
    case eURL: return record.URL;
    case eEncodedBy: break;
    }
    return record.EncodedBy;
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

// A new tag object, which replaces TagV2Object; null (TagV2Object kept) when the
// class cannot be created.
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
    state.TagV2Object = std::move(tag);
    return state.TagV2Object.Get();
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

bool ReadID3v2(const QString &path)
{
    _clsID3v2 *tag = createTagObject();
    if (!tag)
        return false;
    bool hasTag = false;
    if (!readTag(tag, toBStr(path), hasTag))
        return false;
    if (!hasTag) {
        state.TagV2 = ID3v2Record();
        return false;
    }
    for (eID3FrameIDs id : kVisitOrder) {
        com::BStr value;
        if (FAILED(tag->GetFrameValue(&id, value.Put())))
            return false;
        field(state.TagV2, id) = fromBStr(value);
    }
    return true;
}

bool WriteID3v2(const QString &path)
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
        const com::BStr value = toBStr(field(state.TagV2, id));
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

} // namespace modID3v2

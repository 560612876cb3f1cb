/*
 * Turns error numbers into thrown TagErrors and those into COM error information. RaiseError
 * builds its text from MessageText and the caller's replacements, while RaiseRuntime takes a fixed
 * text; RaiseFromErrno first maps a system error to a run-time number. Boundary, in the header,
 * catches what was thrown and hands it to Report, which sets the thread's error object and returns
 * the HRESULT.
 */
#include "taglib/ErrConsts.h"

#include <cerrno>

namespace ErrConsts {

namespace {

constexpr HRESULT kReplaceMismatch = static_cast<HRESULT>(0x800403E8u);

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& what, const std::u16string& with)
{
    // An empty search text would match at pos without moving it, and the loop would never end.
    if (what.empty())
        return text;
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = text.find(what, pos);
        if (hit == std::u16string::npos)
            break;
        out.append(text, pos, hit - pos);
        out += with;
        // The search resumes behind the hit in the source text, so a replacement that itself
        // contains the search text cannot cause another round.
        pos = hit + what.size();
    }
    out.append(text, pos, std::u16string::npos);
    return out;
}

const char16_t* RuntimeText(int32_t number)
{
    switch (number) {
    case ErrInvalidCall: return u"Invalid procedure call or argument";
    case ErrOverflow: return u"Overflow";
    case ErrOutOfMemory: return u"Out of memory";
    case ErrSubscript: return u"Subscript out of range";
    case ErrArrayLocked: return u"This array is fixed or temporarily locked";
    case ErrBadFileName: return u"Bad file name or number";
    case ErrFileMissing: return u"File not found";
    case ErrDeviceIO: return u"Device I/O error";
    case ErrFileExists: return u"File already exists";
    case ErrDiskFull: return u"Disk full";
    case ErrTooManyFiles: return u"Too many files";
    case ErrPermissionDenied: return u"Permission denied";
    case ErrRenameAcrossDrives: return u"Can't rename with different drive";
    case ErrPathFileAccess: return u"Path/File access error";
    case ErrPathNotFound: return u"Path not found";
    // ErrInternal also ends here when raised through RaiseRuntime; Boundary supplies its own text
    // for that number.
    default: return u"Application-defined or object-defined error";
    }
}

} // namespace

std::u16string MessageText(int32_t number)
{
    switch (number) {
    case 101: return u"The field ID, %ID%, supplied is invalid.";
    case 102: return u"The frame ID, %ID%, supplied is invalid.";
    case 103: return u"The frame object supplied is invalid.";
    case 104: return u"The data supplied does not make a valid comment frame.";
    case 105: return u"The data supplied does not make a valid text frame";
    case 106: return u"The data supplied does not make a valid web frame.";
    case 107: return u"The flag data supplied is either invalid or out of an acceptable range.";
    case 108: return u"An unknown frame ID (%FRAMEID%)  was supplied.";
    case 109: return u"The file, %FILE%, was not found.";
    case 110: return u"The frame header data is of an incorrect size.";
    case 111: return u"The file %FILE%, is read only";
    case 112: return u"The file %FILE% has an invalid file size.";
    case 113: return u"The source array and destination array are not the same size";
    default: return u"";
    }
}

void RaiseError(int32_t number, std::u16string_view source, const std::vector<std::u16string>& replace,
                const std::vector<std::u16string>& with)
{
    // Checked before the loop, which indexes both vectors by the size of replace.
    if (replace.size() != with.size())
        throw TagError{kReplaceMismatch, u"RaiseError", u"The replace array size does not match the with array"};
    std::u16string description = MessageText(number);
    for (std::size_t i = 0; i < replace.size(); ++i)
        description = ReplaceAll(description, replace[i], with[i]);
    // Message 109 becomes 0x80040000 + 0x6D = 0x8004006D. A number without a table text is still
    // raised, with an empty description.
    throw TagError{kErrorBase + number, std::u16string(source), std::move(description)};
}

void RaiseRuntime(int32_t number, std::u16string_view source)
{
    // Number 53 becomes 0x800A0000 + 0x35 = 0x800A0035.
    throw TagError{kRuntimeBase + number, std::u16string(source), RuntimeText(number)};
}

// Expects the positive errno value. FileOps returns errors negated, so its results need their sign
// turned first; a negative number would match no case and come out as ErrDeviceIO.
int32_t RuntimeErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT: return ErrFileMissing;
    case EACCES:
    case EPERM: return ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case EEXIST: return ErrFileExists;
    case ENOTDIR: return ErrPathNotFound;
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return ErrPathFileAccess;
    case EMFILE:
    case ENFILE: return ErrTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return ErrBadFileName;
    case EXDEV: return ErrRenameAcrossDrives;
    case ENOMEM: return ErrOutOfMemory;
    default: return ErrDeviceIO;
    }
}

void RaiseFromErrno(int err, std::u16string_view source) { RaiseRuntime(RuntimeErrorFromErrno(err), source); }

HRESULT Report(const TagError& error, REFIID iid)
{
    ICreateErrorInfo* create = nullptr;
    // Error information is an extra: if it cannot be created, the caller still gets the number.
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetGUID(iid);
        // The setters take pointers to non-const characters, so they are given copies rather than
        // the const error's own strings.
        std::u16string source = error.source;
        std::u16string description = error.description;
        create->SetSource(source.data());
        create->SetDescription(description.data());
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo takes its own reference, so the one from QueryInterface is released
            // here.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return error.number;
}

} // namespace ErrConsts

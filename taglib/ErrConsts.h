#pragma once
// The library's numbered errors and how they cross the component boundary. Inside the library a
// failure is a thrown TagError (number, source, description), the way a raised error travels;
// every public member catches it, sets the thread's error information and returns the number.

#include "platform/com/Com.h"

#include <new>
#include <string>
#include <string_view>
#include <vector>

// A raised error. number is the HRESULT the caller sees.
struct TagError {
    HRESULT number;
    std::u16string source;
    std::u16string description;
};

namespace ErrConsts {

// Message numbers of the string table (error number = 0x80040000 + message number).
enum Message : int32_t {
    ErrInvalidFieldID = 101,
    ErrInvalidFrameID = 102,
    ErrInvalidFrameObject = 103,
    ErrInvalidCommentFrame = 104,
    ErrInvalidTextFrame = 105,
    ErrInvalidWebFrame = 106,
    ErrInvalidFlags = 107,
    ErrUnknownFrameID = 108,
    ErrFileNotFound = 109,
    ErrFrameHeaderSize = 110,
    ErrFileReadOnly = 111,
    ErrInvalidFileSize = 112,
    ErrArraySizeMismatch = 113
};

// Visual Basic run-time errors that reach callers (as 0x800A0000 + number).
enum RuntimeError : int32_t {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrArrayLocked = 10,
    ErrInternal = 51,
    ErrBadFileName = 52,
    ErrFileMissing = 53,
    ErrDeviceIO = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = 70,
    ErrRenameAcrossDrives = 74,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76
};

constexpr HRESULT kErrorBase = static_cast<HRESULT>(0x80040000u);
constexpr HRESULT kRuntimeBase = static_cast<HRESULT>(0x800A0000u);

// The string table text of a message (empty for an unknown number).
std::u16string MessageText(int32_t number);

// Raises message number with its placeholders replaced: every occurrence of replace[i] in the
// message becomes with[i]; text that was inserted is not searched again. Sizes that differ raise
// 0x800403E8 from "RaiseError" instead.
[[noreturn]] void RaiseError(int32_t number, std::u16string_view source,
                             const std::vector<std::u16string>& replace = {},
                             const std::vector<std::u16string>& with = {});

// Raises a run-time error with its standard text.
[[noreturn]] void RaiseRuntime(int32_t number, std::u16string_view source);
// The run-time error that stands for a failed system call's errno.
int32_t RuntimeErrorFromErrno(int err);
[[noreturn]] void RaiseFromErrno(int err, std::u16string_view source);

// Sets the thread's error information from the error and returns its number.
HRESULT Report(const TagError& error, REFIID iid);

// Runs the body of a public member: S_OK, or the number of the error it raised, with the
// error information set.
template <typename Body>
HRESULT Boundary(REFIID iid, Body&& body)
{
    try {
        body();
        return S_OK;
    } catch (const TagError& error) {
        return Report(error, iid);
    } catch (const std::bad_alloc&) {
        return Report(TagError{kRuntimeBase + ErrOutOfMemory, u"Tagloom", u"Out of memory"}, iid);
    } catch (...) {
        return Report(TagError{kRuntimeBase + ErrInternal, u"Tagloom", u"Internal error"}, iid);
    }
}

} // namespace ErrConsts

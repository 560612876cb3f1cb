#pragma once
// The static descriptions of the library's dual interfaces, from which IDispatch is answered:
// names, dispatch ids, kinds, parameters and help strings, as the type library gives them.

#include "platform/com/Dispatch.h"
#include "taglib/Tagloom.h"

namespace TypeDescriptions {

extern const com::InterfaceDescription kID3v2;
extern const com::InterfaceDescription kFrame;
extern const com::InterfaceDescription kTextFrame;
extern const com::InterfaceDescription kWebFrame;
extern const com::InterfaceDescription kCommentFrame;

} // namespace TypeDescriptions

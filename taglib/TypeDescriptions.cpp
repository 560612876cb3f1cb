/*
 * Holds the constant tables that describe the members of five interfaces and how to call them. A
 * row joins a name, dispatch id and kind to a parameter list, a result type, an Invoker built on
 * the member's address and a help text; the objects at the end tie a table to its interface id.
 * The tables and parameter arrays have static storage, so the pointers between them stay valid as
 * long as the program runs. The parameter count in a row is written by hand and must match the
 * array beside it.
 */
#include "taglib/TypeDescriptions.h"

#include <iterator>

namespace TypeDescriptions {

namespace {

using com::Invoker;
using com::MemberDescription;
using com::MemberKind;
using com::ParamDescription;

// The variant type of a byte array, used for the parameters that the interface methods take as
// SAFEARRAY**.
constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

// ---- _clsID3v2 -----------------------------------------------------------------------------------
constexpr ParamDescription kFileParam[] = {{u"a_sfile", VT_BSTR, true, false, 0}};
// The first flag is true where the method takes the value itself, as with the BSTR a_sfile, and
// false where it takes a pointer, as with the VARIANT_BOOL* a_bIgnoreReadOnly. The second flag
// marks an argument that may be left out, and the last field is its default. That default,
// VARIANT_TRUE, agrees with clsID3v2, which also reads a null pointer as true.
constexpr ParamDescription kFileAndReadOnlyParams[] = {
    {u"a_sfile", VT_BSTR, true, false, 0},
    {u"a_bIgnoreReadOnly", VT_BOOL, false, true, VARIANT_TRUE}};
// The selector is an enumeration in the C++ signature and is described as a 32-bit integer;
// clsID3v2 accepts the values 1 to 12 and raises an error for others.
constexpr ParamDescription kFrameIDParam[] = {{u"a_eFrameID", VT_I4, false, false, 0}};
constexpr ParamDescription kFrameIDAndDataParams[] = {
    {u"a_eFrameID", VT_I4, false, false, 0},
    {u"a_sData", VT_BSTR, true, false, 0}};

// VT_EMPTY as the result type stands for a member that gives no value back. HasTag and
// GetFrameValue are the two with a result, and their C++ methods take a matching result pointer as
// the last argument, which is not listed among the parameters.
constexpr MemberDescription kID3v2Members[] = {
    {u"HasTag", 0x68030000, MemberKind::PropertyGet, nullptr, 0, VT_BOOL, Invoker<&_clsID3v2::get_HasTag>,
     u"Return a flag indicating whether or not the MP3 file contains an ID3v2.3.x Tag"},
    {u"ReadTag", 0x60030001, MemberKind::Method, kFileParam, 1, VT_EMPTY, Invoker<&_clsID3v2::ReadTag>,
     u"Read the contains for an MP3 file"},
    {u"WriteTag", 0x60030002, MemberKind::Method, kFileAndReadOnlyParams, 2, VT_EMPTY, Invoker<&_clsID3v2::WriteTag>,
     u"Write the tag to an MP3 file"},
    {u"RemoveTag", 0x60030003, MemberKind::Method, kFileAndReadOnlyParams, 2, VT_EMPTY,
     Invoker<&_clsID3v2::RemoveTag>, u"Strip away an ID3v2 tag"},
    {u"GetFrameValue", 0x60030004, MemberKind::Method, kFrameIDParam, 1, VT_BSTR, Invoker<&_clsID3v2::GetFrameValue>,
     u"Return a specified frames data value"},
    {u"SetFrameValue", 0x60030005, MemberKind::Method, kFrameIDAndDataParams, 2, VT_EMPTY,
     Invoker<&_clsID3v2::SetFrameValue>, u"Set a Frames text data"},
};

// ---- _clsFrame -----------------------------------------------------------------------------------
constexpr ParamDescription kFrameIDText[] = {{u"a_sFrameID", VT_BSTR, false, false, 0}};
// Shared by setFlags and getFlags: both take the array as an argument, which is why the getFlags
// row has no result type either.
constexpr ParamDescription kFlagsParam[] = {{u"a_flags", kByteArray, false, false, 0}};
// Shared by parseBytes and getBytes in the same way.
constexpr ParamDescription kBytesParam[] = {{u"a_bytes", kByteArray, false, false, 0}};
constexpr ParamDescription kEncodingParam[] = {{u"a_enc", VT_UI1, false, false, 0}};
constexpr ParamDescription kDataParam[] = {{u"a_sData", VT_BSTR, false, false, 0}};

// A property that can be read and assigned takes two rows with the same name and dispatch id, told
// apart by the kind: FrameID has 0x68030003 in both its PropertyPut and its PropertyGet row. The
// id alone therefore does not pick a row. FrameSize has only a PropertyGet row, so it is described
// as read-only. The put rows carry one parameter and no result, the get rows the reverse.
constexpr MemberDescription kFrameMembers[] = {
    {u"FrameID", 0x68030003, MemberKind::PropertyPut, kFrameIDText, 1, VT_EMPTY, Invoker<&_clsFrame::put_FrameID>,
     u"Return/Set the Frame ID"},
    {u"FrameID", 0x68030003, MemberKind::PropertyGet, nullptr, 0, VT_BSTR, Invoker<&_clsFrame::get_FrameID>,
     u"Return/Set the Frame ID"},
    {u"FrameSize", 0x68030002, MemberKind::PropertyGet, nullptr, 0, VT_I4, Invoker<&_clsFrame::get_FrameSize>,
     u"Return the Frame Size"},
    {u"setFlags", 0x60030004, MemberKind::Method, kFlagsParam, 1, VT_EMPTY, Invoker<&_clsFrame::setFlags>,
     u"Set the Frame's flags"},
    {u"getFlags", 0x60030005, MemberKind::Method, kFlagsParam, 1, VT_EMPTY, Invoker<&_clsFrame::getFlags>,
     u"Return the frame's flags"},
    {u"parseBytes", 0x60030006, MemberKind::Method, kBytesParam, 1, VT_EMPTY, Invoker<&_clsFrame::parseBytes>,
     u"Parse the frame's content"},
    {u"getBytes", 0x60030007, MemberKind::Method, kBytesParam, 1, VT_EMPTY, Invoker<&_clsFrame::getBytes>,
     u"Return the frame contents in a byte array. (read to be written to file)"},
    {u"TextEncoding", 0x68030001, MemberKind::PropertyGet, nullptr, 0, VT_UI1, Invoker<&_clsFrame::get_TextEncoding>,
     u"Set the Frame's text encoding field"},
    {u"TextEncoding", 0x68030001, MemberKind::PropertyPut, kEncodingParam, 1, VT_EMPTY,
     Invoker<&_clsFrame::put_TextEncoding>, u"Set the Frame's text encoding field"},
    {u"Data", 0x68030000, MemberKind::PropertyGet, nullptr, 0, VT_BSTR, Invoker<&_clsFrame::get_Data>,
     u"Return/Set the data field"},
    {u"Data", 0x68030000, MemberKind::PropertyPut, kDataParam, 1, VT_EMPTY, Invoker<&_clsFrame::put_Data>,
     u"Return/Set the data field"},
};

// ---- _clsWeb_Frame and _clsComment_Frame ---------------------------------------------------------
constexpr ParamDescription kDescParam[] = {{u"a_sDesc", VT_BSTR, false, false, 0}};
// Used by the comment frame alone, while kDescParam above serves both the web and the comment
// table.
constexpr ParamDescription kLangParam[] = {{u"a_sLang", VT_BSTR, false, false, 0}};

// Lists only what the interface adds under its own name; the members of _clsFrame are not repeated
// here.
constexpr MemberDescription kWebFrameMembers[] = {
    {u"Description", 0x68030004, MemberKind::PropertyGet, nullptr, 0, VT_BSTR,
     Invoker<&_clsWeb_Frame::get_Description>, u"Return/Set the Description Field"},
    {u"Description", 0x68030004, MemberKind::PropertyPut, kDescParam, 1, VT_EMPTY,
     Invoker<&_clsWeb_Frame::put_Description>, u"Return/Set the Description Field"},
};

// Description has the id 0x68030004 here as in the web frame's table, but the Invoker is built on
// the _clsComment_Frame member, so the rows cannot be shared between the two tables.
constexpr MemberDescription kCommentFrameMembers[] = {
    {u"Language", 0x68030005, MemberKind::PropertyGet, nullptr, 0, VT_BSTR,
     Invoker<&_clsComment_Frame::get_Language>, u"Return/Set the Language field"},
    {u"Language", 0x68030005, MemberKind::PropertyPut, kLangParam, 1, VT_EMPTY,
     Invoker<&_clsComment_Frame::put_Language>, u"Return/Set the Language field"},
    {u"Description", 0x68030004, MemberKind::PropertyGet, nullptr, 0, VT_BSTR,
     Invoker<&_clsComment_Frame::get_Description>, u"Return/Set the Description field"},
    {u"Description", 0x68030004, MemberKind::PropertyPut, kDescParam, 1, VT_EMPTY,
     Invoker<&_clsComment_Frame::put_Description>, u"Return/Set the Description field"},
};

} // namespace

// The objects from here on have external linkage only because the header declares them extern; a
// const at namespace scope would otherwise be local to this source file. The member count comes
// from std::size, so a row added to a table is counted without a change here.
const com::InterfaceDescription kID3v2 = {u"_clsID3v2", &IID__clsID3v2, kID3v2Members,
                                          static_cast<UINT>(std::size(kID3v2Members))};
const com::InterfaceDescription kFrame = {u"_clsFrame", &IID__clsFrame, kFrameMembers,
                                          static_cast<UINT>(std::size(kFrameMembers))};
// The text frame's interface describes no members of its own, hence the null table with a count of
// 0.
const com::InterfaceDescription kTextFrame = {u"_clsText_Frame", &IID__clsText_Frame, nullptr, 0};
const com::InterfaceDescription kWebFrame = {u"_clsWeb_Frame", &IID__clsWeb_Frame, kWebFrameMembers,
                                             static_cast<UINT>(std::size(kWebFrameMembers))};
const com::InterfaceDescription kCommentFrame = {u"_clsComment_Frame", &IID__clsComment_Frame, kCommentFrameMembers,
                                                 static_cast<UINT>(std::size(kCommentFrameMembers))};

} // namespace TypeDescriptions

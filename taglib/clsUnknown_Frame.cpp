/*
 * Gives frames kept as raw bytes their error source names and deletes them when the last reference
 * is dropped.
 */
#include "taglib/clsUnknown_Frame.h"

namespace {
const FrameBase::Sources kSources = {u"Unknown_Frame::FrameID", u"Unknown_Frame::setFlags",
                                     u"Unknown_Frame::parseBytes", u"Tagloom.clsID3v2"};
} // namespace

clsUnknown_Frame::clsUnknown_Frame() : FrameBase(kSources) {}

ULONG clsUnknown_Frame::Release()
{
    ULONG left = DropReference();
    if (left == 0)
        delete this;
    return left;
}

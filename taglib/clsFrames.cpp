/*
 * Keeps the tag's frames in a vector and translates positions counted from 1 into its indexes. Bad
 * positions and empty references raise an error before the vector is touched, so a failed call
 * leaves the collection as it was.
 */
#include "taglib/clsFrames.h"

#include "taglib/ErrConsts.h"

void clsFrames::Add(const com::ComPtr<FrameBase>& a_objFrame)
{
    if (!a_objFrame)
        ErrConsts::RaiseError(ErrConsts::ErrInvalidFrameObject, u"cFrames::Add");
    m_frames.push_back(a_objFrame);
}

// The reference points into the vector, so it must not be kept across a change to the collection.
const com::ComPtr<FrameBase>& clsFrames::Item(int32_t a_Index) const
{
    if (a_Index < 1 || a_Index > Count())
        ErrConsts::RaiseRuntime(ErrConsts::ErrSubscript, u"Tagloom.clsFrames");
    return m_frames[static_cast<std::size_t>(a_Index - 1)];
}

void clsFrames::Remove(int32_t a_Index)
{
    if (a_Index < 1 || a_Index > Count())
        ErrConsts::RaiseRuntime(ErrConsts::ErrSubscript, u"Tagloom.clsFrames");
    // Later frames move down by one: after Remove(1), the former frame 2 is frame 1.
    m_frames.erase(m_frames.begin() + (a_Index - 1));
}

void clsFrames::Replace(int32_t a_Index, const com::ComPtr<FrameBase>& a_objFrame)
{
    if (!a_objFrame)
        ErrConsts::RaiseError(ErrConsts::ErrInvalidFrameObject, u"cFrames::Replace");
    if (a_Index < 1 || a_Index > Count())
        ErrConsts::RaiseRuntime(ErrConsts::ErrSubscript, u"Tagloom.clsFrames");
    m_frames[static_cast<std::size_t>(a_Index - 1)] = a_objFrame;
}

void clsFrames::Clear()
{
    while (!m_frames.empty())
        m_frames.erase(m_frames.begin());
}

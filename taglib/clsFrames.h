#pragma once
// The tag object's ordered collection of frames. It holds a reference to each frame; frames keep
// the order in which they were added.

#include "platform/com/ComPtr.h"
#include "taglib/FrameBase.h"

#include <vector>

class clsFrames {
public:
    using Frames = std::vector<com::ComPtr<FrameBase>>;

    // Appends the frame; an empty reference raises 103 from "cFrames::Add".
    void Add(const com::ComPtr<FrameBase>& a_objFrame);
    // The frame at a position counted from 1 (subscript error 9 outside 1 to Count).
    const com::ComPtr<FrameBase>& Item(int32_t a_Index) const;
    int32_t Count() const { return static_cast<int32_t>(m_frames.size()); }
    void Remove(int32_t a_Index);
    // Puts the frame in the place of the one at a position counted from 1 (subscript error 9
    // outside 1 to Count, 103 for an empty reference).
    void Replace(int32_t a_Index, const com::ComPtr<FrameBase>& a_objFrame);
    // Removes the first frame until none is left.
    void Clear();

    Frames::const_iterator begin() const { return m_frames.begin(); }
    Frames::const_iterator end() const { return m_frames.end(); }

private:
    Frames m_frames;
};

#pragma once
// One record of the playlist model: what is known about one file of the list. The records live in
// an array whose element 0 always exists and is never filled; records are 1..N.

#include <QString>

#include <cstdint>

struct PlaylistEntry {
    QString Path;
    int32_t Seconds = 0; // 0 while the length is not known
    int16_t Deleted = 0; // -1 true, 0 false; true only while a removal is under way
    QString Title;
    QString Artist;
    QString Album;
    QString Genre;
};

#pragma once

#include <QString>

// Names of the ID3v1 genre bytes: the 80 original genres and the 68 later
// additions (numbers 0 to 147).
namespace id3 {

// The name of genre `number`; an empty text for a number without a name
// (negative, 148 and above, 255 for "no genre").
QString GenreName(int number);

// How many genre numbers have a name (148).
int GenreCount();

} // namespace id3

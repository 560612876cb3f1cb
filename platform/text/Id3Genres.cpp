/*
 * Maps ID3v1 genre numbers to names by position in one constant array. GenreName checks the number
 * against GenreCount, which takes its limit from the array itself, so lookup and limit cannot
 * drift apart.
 */
#include "platform/text/Id3Genres.h"

#include <iterator>

namespace id3 {

namespace {

// The position is the genre number: "Blues" is 0, "Hard Rock" 79, "Folk" 80 and "Synthpop" 147.
// Inserting, removing or sorting entries would give every later number another name.
const char *const kGenres[] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge",
    "Hip-Hop", "Jazz", "Metal", "New Age", "Oldies", "Other", "Pop", "R&B",
    "Rap", "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska",
    "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient",
    "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical",
    "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap",
    "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll",
    "Hard Rock",
    // 80 onwards: the later extension of the table
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
    "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock",
    "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour", "Speech",
    "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
    "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
    "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa",
    "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop",
    "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock",
    "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop",
};

// A lost comma joins two neighbouring literals into one name and shifts the rest; the count then
// falls to 147 and the build stops. Two swapped names would still pass.
static_assert(std::size(kGenres) == 148, "ID3v1 genre table must hold 148 names");

} // namespace

QString GenreName(int number)
{
    // Both ends are checked before indexing, so 148 and 255 give an empty text as -1 does.
    if (number < 0 || number >= GenreCount())
        return QString();
    // The names are plain ASCII, which Latin-1 decodes unchanged.
    return QString::fromLatin1(kGenres[number]);
}

int GenreCount()
{
    return static_cast<int>(std::size(kGenres));
}

} // namespace id3

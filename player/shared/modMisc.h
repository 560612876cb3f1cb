#pragma once
// Shared procedures of the player: INI keys, file test, skin colours, time texts, tag-text
// clean-up and keeping a window on top. No state.

#include <QColor>
#include <QString>
#include <cstdint>

class QWidget;

namespace modMisc {

// Writes key=value into the section of the INI file; a failed write goes unnoticed.
void WriteINI(const QString& section, const QString& key, const QString& value, const QString& file);

// The key's value (at most 254 characters); "1" when the file, section or key is missing.
QString ReadINI(const QString& section, const QString& key, const QString& file);

// True when a search for the path (wildcards allowed) finds a file that is not a folder, not
// hidden and not a system entry; a path ending in "/" looks for any such file in that folder.
bool FileExists(const QString& path);

// "&H00" + the last two, the third and fourth, and the first two characters of an RRGGBB text:
// the hexadecimal text of the colour value 0x00BBGGRR. "1" gives "&H0011", "" gives "&H00".
QString HexToColor(const QString& text);

// The colour value of a HexToColor text ("&H" followed by 1 to 8 hexadecimal digits, blanks around
// allowed); false when it is no such text.
bool ColorValue(const QString& text, uint32_t& out);

// The colour of a 0x00BBGGRR value (red in the low byte).
QColor ToQColor(uint32_t bgr);

// "MM:SS", or "H:MM:SS" from one hour on; "??:??" for 0 when question is set. Negative counts get
// a leading "-" before the text of their magnitude.
QString FormatTime(int32_t seconds, bool question);

// Removes the NUL characters at the end of text (in place) and returns the result.
QString StripTrailingNulls(QString& text);

// The text after its first ")", or the whole text when it holds none. Nothing is trimmed.
QString StripGenreNumber(const QString& text);

// Keeps the window above other windows (or drops that state), at its present place and size,
// and shows it without activating it.
void SetTopMost(QWidget* window, bool onTop);

// "H:MM" for a count of minutes; negative counts get a leading "-".
QString FormatHoursMinutes(int32_t minutes);

} // namespace modMisc

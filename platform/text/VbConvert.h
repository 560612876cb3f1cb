#pragma once
// Conversions between texts and numbers with the rules the player's stored files were written
// with: leading-number reading, rounding halves to even, "True"/"False" truth values, and the
// shortest text of a single-precision number; and the blank trimming those texts get. None of
// them depends on the C library's locale; the overloads that take a QLocale use its separator.

#include <QString>
#include <cstdint>

class QLocale;

namespace vb {

// The number at the start of the text; blanks (space, tab, CR, LF) are skipped anywhere before
// and inside it. Reads a sign, digits, one decimal point and an exponent (E or D), or "&H" hex /
// "&O" octal digits (up to 32 bits, two's complement). 0 when the text starts with no number.
double Val(const QString& text);

// Whole text as a 32-bit integer: blanks around it allowed, a decimal number (with fraction or
// exponent; rounded to the nearest, halves to even) or "&H"/"&O" digits (up to 32 bits, two's
// complement). False, out untouched, for anything else or a value outside the 32-bit range.
bool CLng(const QString& text, int32_t& out);

// "True" or "False" in any case (blanks around allowed), or a number (non-zero is true).
bool CBool(const QString& text, bool& out);

// Whole text as a single-precision number (same number forms as CLng); false on no number or a
// value beyond the single-precision range.
bool CSng(const QString& text, float& out);

// Whole text as a single-precision number by the locale's rules: its decimal separator and signs,
// blanks around allowed, no group separators ("0,5" in German; "1.500" is no number there).
// False on no number or a value beyond the single-precision range.
bool CSng(const QString& text, const QLocale& locale, float& out);

// The text of a single-precision value: at most 7 significant digits, no trailing zeros,
// plain notation from 1E-4 up to below 1E7, else mantissa and "E+07"/"E-05" exponent;
// e.g. "0.3", "1200", "-2.5", "1.234568E+07". No leading blank.
QString SingleText(float value);

// SingleText with the locale's decimal separator in place of the point ("0,5" in German).
QString SingleText(float value, const QLocale& locale);

// Nearest 32-bit integer, halves to even; clamped to the 32-bit range; NaN gives 0.
int32_t RoundHalfEven(double value);

// The text without the blanks (spaces only) at either end; tabs and other white space stay.
QString Trim(const QString& text);

} // namespace vb

#pragma once
// Cutting one line of delimited text into fields under the new import rules: quoted
// fields read as CSV does (a field that starts with a double quote runs to its closing
// quote, separators inside are data, a doubled quote is one quote), with the chosen
// separator. Lines outside that form keep the older handling: a quote inside an
// unquoted field is dropped, and an unclosed quote takes the rest of the line. A line
// here may be a record of several lines joined with their line ends: those are data
// like any other character.
// Everything is linear in the line's length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fields of `line`, unquoted, and cleaned of superfluous zeros when `cutZeros`.
std::vector<std::string> gEscapeString(std::string_view line, std::string_view separator, bool cutZeros);
// The same into `out`, whose strings keep their storage from line to line.
void gEscapeStringInto(std::string_view line, std::string_view separator, bool cutZeros,
                       std::vector<std::string>& out);
// The same appended end to end to `text`, each field's end offset in `text` pushed onto
// `ends`; returns the number of fields. Spares a string per field to a caller that
// keeps the fields together anyway. When `open` is given and the last field is a
// quoted one left unclosed, *open is set to where its opening quote stands (and is
// otherwise left alone): a caller reading a file may then go on over the line's end.
size_t gEscapeStringAppend(std::string_view line, std::string_view separator, bool cutZeros, std::string& text,
                           std::vector<uint32_t>& ends, size_t* open = nullptr);
// How many fields gEscapeStringSep gives, without making them; `open` as above.
size_t gEscapeStringCount(std::string_view line, std::string_view separator, size_t* open = nullptr);
// Whether `text`, read inside a quoted field, holds the field's closing quote.
bool gEscapeStringCloses(std::string_view text);
// Whether a record that is inside a quoted field where `line` starts is inside one
// where it ends: the line does not close the field, or what follows the closing quote
// leaves another open, as the record's cut would find. The line alone tells, whatever
// came before it.
bool gEscapeStringStaysOpen(std::string_view line, std::string_view separator);
// The fields of `line` as they stand in it, double quotes still in place.
std::vector<std::string> gEscapeStringSep(std::string_view line, std::string_view separator);
// One field as gEscapeStringSep gives it, unquoted.
std::string gEscapeStringDQ(std::string_view field);
// A field that is wholly a decimal number (optional sign, digits, optional point and
// digits) without superfluous zeros, as text so that no digit is lost; any other
// field unchanged. A zero with a sign stays as it is.
std::string gEscapeStringZero(std::string_view field);

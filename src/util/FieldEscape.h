#pragma once
// Cell texts inside undo records and line-based snapshot files. A record separates its
// fields with Chr(11) and a list its values with TAB; a snapshot line ends at a line
// break. A cell may hold any of these, so such a character travels as the escape
// character (Chr(27)) and a letter. Texts without the separators and without Chr(27)
// are written exactly as they are.
#include <string>
#include <string_view>

// For a value inside a record's list: TAB, Chr(11) and Chr(27) are escaped.
std::string EscapeListValue(std::string_view text);
// For a value on a line of its own or inside a line: line breaks are escaped as well.
std::string EscapeLineValue(std::string_view text);
// EscapeLineValue appended to `out`, for writers that fill a buffer of their own.
void AppendEscapedLineValue(std::string& out, std::string_view text);
// Undoes either escape; an escape character without a known letter stays as it is.
std::string UnescapeValue(std::string_view text);
inline bool HasEscapes(std::string_view text) { return text.find('\x1b') != std::string_view::npos; }

#pragma once
// Text of headings and cells on its way to and from a list document file. The file
// holds Shift-JIS (or UTF-8 for text that Shift-JIS cannot carry, or whose Shift-JIS
// bytes would be guessed to be another encoding on reading); memory holds UTF-8.
// Both directions give what gEncSJIS and gEncUTF8 give, but the common texts (plain
// ASCII, UTF-8, well-formed Shift-JIS, text with characters Shift-JIS lacks) go through
// tables filled from the same converter, one character at a time as they are first
// met, so that a large document costs no converter call and no encoding guess per cell.
#include <cstddef>
#include <string>
#include <string_view>

// True when every byte is 7-bit and none starts an escape sequence: such text is the
// same in the file as in memory.
bool CellTextIsPlain(std::string_view bytes);

void AppendCellTextToFile(std::string& out, std::string_view utf8);
// What AppendCellTextToFile appends, written to `out`, which has room for utf8.size()
// bytes, for the common texts that go to the file as they are or in Shift-JIS: the
// number of bytes written, or std::string_view::npos when the text needs
// AppendCellTextToFile (`out` then holds nothing of use).
size_t EncodeCellTextToFile(std::string_view utf8, char* out);
std::string CellTextToFile(std::string_view utf8);

// False when some bytes could be read neither as Shift-JIS nor as UTF-8 (nor as the
// text a byte-order mark announces): they were appended as U+FFFD.
bool AppendCellTextFromFile(std::string& out, std::string_view bytes);
std::string CellTextFromFile(std::string_view bytes);

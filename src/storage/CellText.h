#pragma once
// Text of headings and cells on its way to and from a list document file. The file
// holds Shift-JIS (or UTF-8 for text that Shift-JIS cannot carry); memory holds UTF-8.
// Both directions give exactly what gEncSJIS and gEncUTF8 give, but take a short cut
// for the common texts so that a large document costs one conversion per cell at most.
#include <string>
#include <string_view>

// True when every byte is 7-bit and none starts an escape sequence: such text is the
// same in the file as in memory.
bool CellTextIsPlain(std::string_view bytes);

std::string CellTextToFile(const std::string& utf8);
std::string CellTextFromFile(std::string_view bytes);

#pragma once
// Line ends of text that enters the grid from outside. Both work on bytes: in UTF-8
// and in the Shift-JIS family the bytes 10 and 13 are never part of another character.
#include <string>

// The text without line feeds; found turns true when there was one and is otherwise
// left alone, so one flag can gather the answer over many calls.
std::string gCheckLF(const std::string& text, bool& found);
// Every CR LF, and every LF on its own, becomes one CR.
std::string gStandardCRLF(const std::string& text);

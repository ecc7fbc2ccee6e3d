/*
 * Byte passes over imported text that drop line feeds or convert them; gCheckLF returns the input
 * unchanged when it holds none.
 */
#include "util/LineEnds.h"

std::string gCheckLF(const std::string& text, bool& found) {
  if (text.find('\n') == std::string::npos) return text;
  found = true;
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\n') out += c;
  return out;
}

std::string gStandardCRLF(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair keeps the CR and skips the LF, so "a\r\nb\nc" gives "a\rb\rc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += '\r';
      ++i;
    } else {
      out += text[i] == '\n' ? '\r' : text[i];
    }
  }
  return out;
}

#pragma once
// The system clipboard, as plain text.
#include <string>

namespace fw {

class Clipboard {
 public:
  static std::string Text();
  static bool TextAvailable();
  static void SetText(const std::string& text);
};

}  // namespace fw

#pragma once
// The system clipboard (the CLIPBOARD selection, not PRIMARY): Unicode text, and private
// data of a four-character type carried beside it under a MIME type of our own, so that
// other programs see plain text and Zelvo windows see their own mark too.
#include <string>

namespace fw {

namespace Clipboard {
// Whether text is there. Never reads it: menus ask often, and another program's text
// may be large.
bool HasText();
std::string Text();  // UTF-8; "" when there is none
void SetText(const std::string& text);
// Private data of a type such as "zlvo"; "" when absent.
bool HasRawData(const std::string& type);
std::string RawData(const std::string& type);
// Text and private data together, replacing whatever the clipboard held.
void SetTextAndRawData(const std::string& text, const std::string& type, const std::string& data);
}  // namespace Clipboard

}  // namespace fw

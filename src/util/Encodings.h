#pragma once
// Encodings by the names the program's dialogs and files use ("Shift-JIS", "UTF-8",
// "UTF-16", "JIS", "EUC", "デフォルト", and "Auto" for a guessed source), with the
// converters for the pairs it converts most made once at start-up.
//
// What goes to documents, the clipboard and the preferences is Shift-JIS; what comes
// from them is brought to UTF-8, field by field, by guessing.
#include <memory>
#include <string>
#include <string_view>

#include "platform/TextEncoding.h"

// The encoding popup of the import and export dialogs, divider included (it counts in
// the popup's indices).
inline constexpr const char* kEncodingChoices[] = {"Shift-JIS", "UTF-8", "UTF-16", "-", "JIS", "EUC"};

extern std::shared_ptr<fw::TextConverter> gTc_SJISUTF8;
extern std::shared_ptr<fw::TextConverter> gTc_UTF16UTF8;
extern std::shared_ptr<fw::TextConverter> gTc_UTF8SJIS;
extern std::shared_ptr<fw::TextConverter> gTc_UTF16SJIS;
extern std::shared_ptr<fw::TextConverter> gTc_UTF8UTF16;
extern std::shared_ptr<fw::TextConverter> gTc_EUCUTF8;
extern std::shared_ptr<fw::TextConverter> gTc_JISUTF8;

// Makes the seven cached converters; everything works before it has run, slower.
void gEncInit();

// Text from the `source` name to the `target` name. Characters the target lacks are
// written as "?"; the overload with `lost` tells the caller that happened, so that an
// export can say so.
std::string gEncText(std::string_view text, std::string_view source, std::string_view target);
std::string gEncText(std::string_view text, std::string_view source, std::string_view target, bool& lost);
// The same through a converter made for this call.
std::string gEncTextEtc(std::string_view text, std::string_view source, std::string_view target, bool& lost);
// "Shift-JIS", "UTF-16", "UTF-8" or "デフォルト" for the text's guessed encoding.
std::string gEncTextGetEnc(std::string_view text);
// The encoding for a name; "Auto" and unknown names give the system default.
fw::TextEncoding gEncGet(std::string_view name);

// Text guessed as Shift-JIS or UTF-16 in UTF-8; anything else unchanged.
std::string gEncUTF8(std::string_view text);
// Text guessed as UTF-8 or UTF-16 in Shift-JIS; anything else unchanged. Text holding
// characters that Shift-JIS lacks comes back in UTF-8, whole, which the per-field
// guess of every reader brings back unchanged.
std::string gEncSJIS(std::string_view text);
// gEncUTF8, reading an unguessable text as the encoding of internet name `assumed`.
std::string gEncUTF8alt(std::string_view text, std::string_view assumed);
// Text in memory is UTF-8 already: marking it so changes nothing.
inline std::string gEncDefUTF8(std::string_view text) { return std::string(text); }

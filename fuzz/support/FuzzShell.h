#pragma once
// What the fuzz targets share: a private home (so no run touches the user's
// preferences), an offscreen Qt application for the readers that show windows or
// dialogs, dialogs that are answered at once, and the running program with one document
// for the readers that fill a document window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class App;
class ListWin;

namespace fuzz {

// The offscreen application in a private home, made once; call from
// LLVMFuzzerInitialize. Every modal dialog is dismissed as soon as it opens.
void StartOffscreen(int* argc, char*** argv);

// The bytes written to a file of the private home, replacing what it held; its path.
std::string WriteScratch(const std::string& name, std::string_view bytes);

// The running program (after its Open event) and a document of three columns, the middle
// one of checkboxes, and four rows, made once; make them in LLVMFuzzerInitialize, so
// that what the toolkit keeps for good is not taken for a leak of the first input.
class App& Shell();
ListWin& Document();
// Puts back the document's three columns, four rows and cell texts, and empties its
// text history.
void ResetDocument(ListWin& w);

// Every cell of the document, row by row, and its column and row counts, for comparing.
std::string Cells(ListWin& w);

// Ends the run with a message when a check fails; the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace fuzz

#pragma once
// Importing a delimited text file into a new untitled document window: the step that
// every text import goes through once its options and its file are known.
#include <memory>
#include <string>

#include "platform/AtomicFile.h"
#include "transfer/ImportRules.h"

class ListWin;

// Counts the columns by the rule that settings.pImportMode chooses, creates, sets up,
// titles and registers the window, as the shell creates its windows. Returns the new
// window, or nullptr when none was made: the user has been told why (a file that
// cannot be read, or one without columns), and the window array and the Window menu
// are as they were. pImportHeadString is filled in here.
std::shared_ptr<ListWin> ImportTextIntoNewWindow(const std::string& path, TextImportSettings settings);

// "ファイルを開けませんでした。" with the file's name and the reason.
void ShowImportFailure(const std::string& path, const fw::FileResult& why);

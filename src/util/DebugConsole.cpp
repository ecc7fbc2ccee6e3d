/*
 * Keeps a capped log of lines. The first print creates the console in gDebugConsole, and each
 * print appends to its StatLB. Closing clears that pointer, so the next print starts an empty
 * console. SaveLog writes the rows to a file the user picks.
 */
#include "util/DebugConsole.h"

#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/TextStream.h"

std::shared_ptr<DebugConsole> gDebugConsole;
bool gDCRelease = false;

void StatListBox::Print(const std::string& text) {
  rows_.push_back(text);
  // Dropping the oldest row after each push keeps at most kMaxLines rows.
  if (rows_.size() > kMaxLines) rows_.pop_front();
  listIndex_ = ListCount() - 1;
}

void StatListBox::SaveLog(const std::string& suggestedName) {
  fw::FileDialog dialog(fw::FileDialogKind::Save);
  dialog.SuggestedName = suggestedName;
  fw::Modal::Run(dialog);
  if (dialog.Result.empty()) return;
  fw::FolderItem file(dialog.Result);
  auto stream = fw::TextOutputStream::Create(file);
  if (!stream) return;
  stream->WriteLine("--- ログ開始 ---");
  const size_t count = rows_.size();
  for (size_t r = 0; r < count; ++r) stream->WriteLine(rows_[r]);
  stream->WriteLine("--- ログ終了 ---");
  // A failed close returns before the creator is set, so only a fully written file gets it.
  if (!stream->Close()) return;
  file.SetMacCreator("YoED");
}

DebugConsole::DebugConsole() = default;

void DebugConsole::LogSavePB_Action() { StatLB.SaveLog("記録書類"); }

bool DebugConsole::Event_CancelClose(bool appQuitting) {
  (void)appQuitting;
  gDebugConsole = nullptr;
  return false;
}

void DebugConsole::Close() { Event_CancelClose(false); }

void print(const std::string& text) {
  if (!gDebugConsole) {
    gDebugConsole = std::make_shared<DebugConsole>();
    // While gDCRelease holds, a new console starts at top -300.
    if (gDCRelease) gDebugConsole->SetTop(-300);
  }
  gDebugConsole->StatLB.Print(text);
}

void RUNTRACE(const std::string& text) { print(text); }

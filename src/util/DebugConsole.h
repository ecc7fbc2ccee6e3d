#pragma once
// The debug console: a log of text lines that the old-rule import writes every reduced
// line to. It stands in for a small floating window that is only ever made off screen,
// so it is kept as a model and never shown; its lines can be saved to a text file.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// The console's list: the lines in the order they came, the oldest dropped beyond
// kMaxLines so that a long import does not grow memory without end.
class StatListBox {
 public:
  static constexpr size_t kMaxLines = 100000;

  // Appends the line and selects it.
  void Print(const std::string& text);
  // Asks where to save, then writes the lines between the start and end markers. A
  // cancelled dialog, or a file that cannot be written, writes nothing.
  void SaveLog(const std::string& suggestedName);

  int32_t ListCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::string& Cell(int32_t row) const { return rows_.at(static_cast<size_t>(row)); }
  int32_t ListIndex() const { return listIndex_; }

 private:
  std::deque<std::string> rows_;
  int32_t listIndex_ = -1;
};

class DebugConsole {
 public:
  DebugConsole();
  std::string Title() const { return "デバッグ情報"; }
  int32_t Top() const { return top_; }
  void SetTop(int32_t top) { top_ = top; }

  StatListBox StatLB;
  // "ログ保存..."
  void LogSavePB_Action();
  // Closing the console drops it; the next print starts a new, empty one.
  bool Event_CancelClose(bool appQuitting);
  void Close();

 private:
  int32_t top_ = 50;
};

extern std::shared_ptr<DebugConsole> gDebugConsole;
// While true, a console that print creates is placed off screen.
extern bool gDCRelease;

// Adds the text to the console, creating the console first when there is none.
void print(const std::string& text);
void RUNTRACE(const std::string& text);
// Leaves no trace.
inline void TRACE(const std::string&) {}

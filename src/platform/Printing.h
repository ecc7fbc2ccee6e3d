#pragma once
// Printing: a page setup that travels as a text, the page setup and print dialogs
// (through fw::Modal), and a print job whose pages are drawn through a Graphics in
// points, from the printable area's top left corner.
#include <functional>
#include <memory>
#include <string>

#include "platform/Graphics.h"
#include "platform/Modal.h"

namespace fw {

class Window;

class PrinterSetup {
 public:
  // A4 portrait on the default printer, with margins leaving 578 × 793 points.
  PrinterSetup();

  // The paper, orientation, margins and printer as one text, for keeping in memory.
  std::string SetupString() const;
  // A text that is not a setup string leaves the setup as it was.
  void SetSetupString(const std::string& text);

  // The printable area in whole points.
  int Width() const;
  int Height() const;

  // Runs the page setup dialog; true when the user confirmed it.
  bool PageSetupDialog(Window* parent);

  std::string PrinterName;  // "" for the system's default printer
  std::string Paper = "A4";  // a paper name ("A4", "A5", "Letter", …) or "W×H" in points
  bool Landscape = false;
  double MarginLeft, MarginTop, MarginRight, MarginBottom;  // points
};

// The page setup dialog as fw::Modal runs it (kind "PageSetup").
class PageSetupDialog : public ModalDialog {
 public:
  explicit PageSetupDialog(PrinterSetup& s) : setup(s) {}
  std::string Kind() const override { return "PageSetup"; }
  void RunReal() override;
  PrinterSetup& setup;
  bool Confirmed = false;
  // Answers as the user would.
  void Choose(const std::string& paper, bool landscape) {
    setup.Paper = paper;
    setup.Landscape = landscape;
    Confirmed = answered = true;
  }
  void Cancel() { Confirmed = false, answered = true; }
};

// The print dialog as fw::Modal runs it (kind "PrintDialog"): the user picks a printer
// or a PDF file, and may change the paper and its orientation.
class PrintDialog : public ModalDialog {
 public:
  PrintDialog(PrinterSetup& s, Window* parentWindow) : setup(s), parent(parentWindow) {}
  std::string Kind() const override { return "PrintDialog"; }
  void RunReal() override;
  Window* Owner() const override { return parent; }
  PrinterSetup& setup;
  Window* parent;
  bool Confirmed = false;
  std::string OutputFile;  // a PDF file; "" prints on setup.PrinterName
  void ChoosePdf(const std::string& path) { OutputFile = path, Confirmed = answered = true; }
  void Cancel() { Confirmed = false, answered = true; }
};

// A print job from the print dialog to its last sheet. Pages are drawn in points of
// the printable area; a PDF appears only when the whole job succeeded.
class PrintJob {
 public:
  ~PrintJob();
  // Shows the print dialog; null when the user cancelled it. Check Started() before
  // drawing: the printer or the file may refuse to begin.
  static std::unique_ptr<PrintJob> Open(PrinterSetup& setup, Window* parent);

  bool Started() const { return started_; }
  // Why the job could not start or finish, for the user.
  const std::string& Error() const { return error_; }
  // The printable area of the sheets, as the dialog left it.
  int Width() const { return width_; }
  int Height() const { return height_; }

  Graphics& Page() { return *graphics_; }
  void NextPage();
  // Tells the progress window that a sheet is done; true when the job is to stop: the
  // user has pressed its キャンセル since, or the file takes no more (see Error).
  bool SheetDone(int sheetsDone, int sheetsTotal);
  // Ends the job: the sheets go to the printer, or the PDF takes its place. False when
  // that failed (see Error).
  bool Finish();
  // Drops the job: nothing more is printed and no file is left.
  void Abort();

  // Tests stand in for the user at the progress window: called after every sheet,
  // true presses キャンセル.
  static std::function<bool(int sheetsDone)>& CancelHook();

 private:
  PrintJob();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Graphics> graphics_;
  bool started_ = false;
  std::string error_;
  int width_ = 0, height_ = 0;
};

}  // namespace fw

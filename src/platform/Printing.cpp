#include "platform/Printing.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>
#include <unistd.h>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileStamp.h"
#include "platform/FolderItem.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"

namespace fw {
namespace {

// A4 is 595.28 × 841.89 points; these margins leave the 578 × 793 points that page
// layouts of list documents were made for.
constexpr double kSideMargin = 8.6;
constexpr double kTopMargin = 24.4;
constexpr const char* kSetupTag = "zelvo-page-setup 1";

QPageSize PageSizeOf(const std::string& paper) {
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const auto size = static_cast<QPageSize::PageSizeId>(id);
    if (QPageSize::key(size).toStdString() == paper) return QPageSize(size);
  }
  double w = 0, h = 0;
  if (std::sscanf(paper.c_str(), "%lfx%lf", &w, &h) == 2 && w > 0 && h > 0)
    return QPageSize(QSizeF(w, h), QPageSize::Point);
  return QPageSize(QPageSize::A4);
}

std::string PaperName(const QPageSize& size) {
  if (size.id() != QPageSize::Custom) return QPageSize::key(size.id()).toStdString();
  const QSizeF s = size.size(QPageSize::Point);
  char text[64];
  std::snprintf(text, sizeof text, "%.3fx%.3f", s.width(), s.height());
  return text;
}

QPageLayout LayoutOf(const PrinterSetup& setup) {
  return QPageLayout(PageSizeOf(setup.Paper), setup.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(setup.MarginLeft, setup.MarginTop, setup.MarginRight, setup.MarginBottom),
                     QPageLayout::Point);
}

void ApplyLayout(QPagedPaintDevice& device, const PrinterSetup& setup) {
  QPageLayout layout = LayoutOf(setup);
  // A printer that cannot print as close to the edge keeps its own margins.
  layout.setMode(QPageLayout::StandardMode);
  device.setPageLayout(layout);
}

void ApplySetup(QPrinter& printer, const PrinterSetup& setup) {
  if (!setup.PrinterName.empty()) printer.setPrinterName(QString::fromStdString(setup.PrinterName));
  ApplyLayout(printer, setup);
}

void ReadLayout(const QPagedPaintDevice& device, PrinterSetup& setup) {
  const QPageLayout layout = device.pageLayout();
  setup.Paper = PaperName(layout.pageSize());
  setup.Landscape = layout.orientation() == QPageLayout::Landscape;
  const QMarginsF m = layout.margins(QPageLayout::Point);
  setup.MarginLeft = m.left(), setup.MarginTop = m.top(), setup.MarginRight = m.right(),
  setup.MarginBottom = m.bottom();
}

void ReadSetup(const QPrinter& printer, PrinterSetup& setup) {
  ReadLayout(printer, setup);
  if (printer.outputFormat() == QPrinter::NativeFormat) setup.PrinterName = printer.printerName().toStdString();
}

QWidget* WidgetOrNull(Window* window) { return window ? qt::WidgetOf(*window) : nullptr; }

// Writing a PDF fills and frees buffers of a page's size on every sheet. Handed back to
// the system each time, they cost more in page faults than the drawing itself; kept,
// the next sheet reuses them.
void KeepFreedPageBuffers() {
#if defined(__GLIBC__)
  static const bool once = [] {
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)once;
#endif
}

// The PDF's bytes on their way into the file that takes the old one's place. The PDF
// writer goes on past a write that failed and never says so; the file keeps the first
// failure, and its commit refuses a PDF that lost any of its bytes. The writer's many
// small pieces reach the disk in chunks rather than a system call each.
class PdfBytes : public QIODevice {
 public:
  explicit PdfBytes(AtomicFile& file) : file_(file) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }

  // Hands on what is gathered; the first failure of any write so far.
  FileResult Flush() {
    if (result_ && !held_.empty()) result_ = file_.Write(held_);
    held_.clear();
    return result_;
  }
  bool Failed() const { return !result_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (!result_) return -1;
    held_.append(data, static_cast<size_t>(size));
    if (held_.size() >= kChunk && !Flush()) return -1;
    return size;
  }

 private:
  static constexpr size_t kChunk = size_t{16} << 10;
  AtomicFile& file_;
  std::string held_;
  FileResult result_;
};

}  // namespace

PrinterSetup::PrinterSetup()
    : MarginLeft(kSideMargin), MarginTop(kTopMargin), MarginRight(kSideMargin), MarginBottom(kTopMargin) {}

std::string PrinterSetup::SetupString() const {
  std::ostringstream out;
  out.precision(17);
  out << kSetupTag << '\n'
      << Paper << '\n'
      << (Landscape ? "landscape" : "portrait") << '\n'
      << MarginLeft << ' ' << MarginTop << ' ' << MarginRight << ' ' << MarginBottom << '\n'
      << PrinterName;
  return out.str();
}

void PrinterSetup::SetSetupString(const std::string& text) {
  std::istringstream in(text);
  std::string tag, paper, orientation, margins, printer;
  if (!std::getline(in, tag) || tag != kSetupTag || !std::getline(in, paper) ||
      !std::getline(in, orientation) || !std::getline(in, margins))
    return;
  std::getline(in, printer);
  double l, t, r, b;
  std::istringstream m(margins);
  if (!(m >> l >> t >> r >> b) || l < 0 || t < 0 || r < 0 || b < 0) return;
  Paper = paper;
  Landscape = orientation == "landscape";
  MarginLeft = l, MarginTop = t, MarginRight = r, MarginBottom = b;
  PrinterName = printer;
}

int PrinterSetup::Width() const {
  const QRectF r = LayoutOf(*this).paintRect(QPageLayout::Point);
  return static_cast<int>(std::lround(r.width()));
}

int PrinterSetup::Height() const {
  const QRectF r = LayoutOf(*this).paintRect(QPageLayout::Point);
  return static_cast<int>(std::lround(r.height()));
}

bool PrinterSetup::PageSetupDialog(Window* parent) {
  (void)parent;  // page setup belongs to the application, not to a document
  const PrinterSetup before = *this;
  fw::PageSetupDialog dialog(*this);
  Modal::Run(dialog);
  if (!dialog.Confirmed) *this = before;
  return dialog.Confirmed;
}

void PageSetupDialog::RunReal() {
  QPrinter printer(QPrinter::HighResolution);
  ApplySetup(printer, setup);
  QPageSetupDialog dialog(&printer, nullptr);
  Confirmed = dialog.exec() == QDialog::Accepted;
  if (Confirmed) ReadSetup(printer, setup);
}

void PrintDialog::RunReal() {
  QPrinter printer(QPrinter::HighResolution);
  ApplySetup(printer, setup);
  // Guarded: the dialog is its window's child, and goes with the window should it go.
  QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, WidgetOrNull(parent));
  if (parent) dialog->setWindowModality(Qt::WindowModal);
  Confirmed = dialog->exec() == QDialog::Accepted && dialog;
  delete dialog;
  if (!Confirmed) return;
  ReadSetup(printer, setup);
  OutputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString() : "";
}

// ---- The job -----------------------------------------------------------------

struct PrintJob::Impl {
  // The job goes to a printer of the system's, or to a PDF file through its bytes.
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<AtomicFile> file;
  std::unique_ptr<PdfBytes> bytes;
  std::unique_ptr<QPdfWriter> pdf;
  // After the device it draws on, so that it ends first.
  QPainter painter;
  std::string fileName;  // as the user knows the file
  FileStamp old;         // the file the PDF is to replace, as the job found it
  // The window's child: guarded, as it goes with the window should that go first.
  QPointer<QProgressDialog> progress;
  // From the first sheet to the last, the job waits for the user beneath the event loop.
  std::unique_ptr<Modal::Scope> printing;
  Window* parent = nullptr;
  bool ended = false;

  QPagedPaintDevice& Device() { return pdf ? static_cast<QPagedPaintDevice&>(*pdf) : *printer; }

  // Why the PDF did not take its place, in the words a failed save uses.
  std::string FileFailure(const FileResult& why) const {
    return "「" + fileName + "」は書き出されませんでした。" + why.message + "。" +
           OldFileAfterFailure(old, file->Target().AbsolutePath());
  }

  void End() {
    ended = true;
    delete progress;
    printing.reset();
  }
};

PrintJob::PrintJob() : impl_(std::make_unique<Impl>()) {}

PrintJob::~PrintJob() {
  if (!impl_->ended) Abort();
}

std::function<bool(int)>& PrintJob::CancelHook() {
  static std::function<bool(int)> hook;
  return hook;
}

std::unique_ptr<PrintJob> PrintJob::Open(PrinterSetup& setup, Window* parent) {
  const PrinterSetup before = setup;
  PrintDialog dialog(setup, parent);
  Modal::Run(dialog);
  if (!dialog.Confirmed) {
    setup = before;
    return nullptr;
  }
  KeepFreedPageBuffers();
  std::unique_ptr<PrintJob> job(new PrintJob);
  Impl& d = *job->impl_;
  d.parent = parent;
  if (!dialog.OutputFile.empty()) {
    const FolderItem chosen(dialog.OutputFile);
    d.fileName = chosen.DisplayName();
    // The PDF is written beside its place and put there only once it is whole.
    d.file = std::make_unique<AtomicFile>(chosen);
    // A job that was killed, or whose folder kept its temporary file, left that beside
    // the PDF; the next job to the same file clears it away.
    d.file->RemoveNotedTemporaries();
    d.file->NoteUntilDone();
    d.old = StampOfPath(d.file->Target().AbsolutePath());
    if (FileResult r = d.file->Open(); !r) {
      job->error_ = d.FileFailure(r);
      d.ended = true;
      return job;
    }
    d.bytes = std::make_unique<PdfBytes>(*d.file);
    d.pdf = std::make_unique<QPdfWriter>(d.bytes.get());
    // The resolution of a printer's high-resolution mode: a sheet is drawn alike for
    // paper and for a PDF.
    d.pdf->setResolution(1200);
    ApplyLayout(*d.pdf, setup);
    ReadLayout(*d.pdf, setup);
  } else {
    d.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d.printer->setOutputFormat(QPrinter::NativeFormat);
    ApplySetup(*d.printer, setup);
    ReadSetup(*d.printer, setup);
  }
  if (!d.painter.begin(&d.Device())) {
    job->error_ = d.file ? "ファイル「" + dialog.OutputFile + "」に書き出せません。"
                         : "プリンタ「" + d.printer->printerName().toStdString() + "」を使えません。";
    if (d.file) d.file->Abandon();
    d.ended = true;
    return job;
  }
  // Drawing is in points, as the layouts are; fonts are sized in those units too.
  const double scale = (d.pdf ? d.pdf->resolution() : d.printer->resolution()) / 72.0;
  d.painter.scale(scale, scale);
  job->width_ = setup.Width();
  job->height_ = setup.Height();
  job->graphics_ = std::make_unique<Graphics>(&d.painter, job->width_, job->height_);
  job->started_ = true;
  d.printing = std::make_unique<Modal::Scope>(parent);
  return job;
}

void PrintJob::NextPage() {
  if (started_ && !impl_->ended) impl_->Device().newPage();
}

bool PrintJob::SheetDone(int sheetsDone, int sheetsTotal) {
  Impl& d = *impl_;
  // A file that no longer takes the bytes ends the job here: the sheets still to come
  // would be drawn for nothing.
  if (d.bytes && d.bytes->Failed()) {
    error_ = d.FileFailure(d.bytes->Flush());
    return true;
  }
  if (auto& hook = CancelHook(); hook) return hook(sheetsDone);
  if (!d.progress) {
    d.progress = new QProgressDialog(QString::fromUtf8("プリントしています…"), QString(), 0, sheetsTotal,
                                     WidgetOrNull(d.parent));
    // Not the box's default button: the Return that confirmed the print dialog, pressed
    // once more, would end the job. The button or Escape cancels it.
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"));
    cancel->setAutoDefault(false);
    cancel->setDefault(false);
    d.progress->setCancelButton(cancel);
    d.progress->setWindowModality(Qt::WindowModal);
    d.progress->setMinimumDuration(500);
  }
  d.progress->setValue(sheetsDone);
  QCoreApplication::processEvents();
  return d.progress->wasCanceled();
}

bool PrintJob::Finish() {
  Impl& d = *impl_;
  if (d.ended) return false;
  d.End();
  graphics_.reset();
  const bool painted = d.painter.end();
  if (!painted || (d.printer && d.printer->printerState() == QPrinter::Error)) {
    error_ = "プリントを終えられませんでした。";
    if (d.file) d.file->Abandon();
    return false;
  }
  if (d.file) {
    d.bytes->Flush();
    if (FileResult r = d.file->Commit(); !r) {
      error_ = d.FileFailure(r);
      return false;
    }
  }
  return true;
}

void PrintJob::Abort() {
  Impl& d = *impl_;
  if (d.ended) return;
  d.End();
  graphics_.reset();
  if (d.painter.isActive()) {
    if (d.printer) d.printer->abort();
    d.painter.end();
  }
  if (d.file) d.file->Abandon();
}

}  // namespace fw

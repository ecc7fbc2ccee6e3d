// Printing through the File menu to PDF files, read back with poppler's tools: the
// dialogs on the way, the paper, the text on every page, and jobs that end early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "app/FindWin.h"
#include "app/MenuBar1.h"
#include "platform/AtomicFile.h"
#include "platform/Toolbar.h"
#include "platform/qt/Peers.h"
#include "platform/Printing.h"
#include "platform/SpecialFolder.h"
#include "print/PrintFixture.h"
#include "print/PrintOptDlg.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"
#include "support/NoPermissionOverride.h"
#include "util/Globals.h"

namespace printtest {
namespace {

std::string Run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

std::string Info(const std::string& pdf, const std::string& field) {
  const std::string out = Run("pdfinfo '" + pdf + "' 2>/dev/null");
  const size_t at = out.find(field + ":");
  if (at == std::string::npos) return "";
  size_t start = out.find_first_not_of(' ', at + field.size() + 1);
  return out.substr(start, out.find('\n', start) - start);
}

fw::ToolButton* ToolbarButton(ListWin& w, const std::string& name) {
  for (int i = 0; i < w.Toolbar11->Count(); ++i)
    if (w.Toolbar11->Item(i)->Name == name) return w.Toolbar11->Item(i);
  return nullptr;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PageText(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  return Run("pdftotext -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null");
}

class PrintJobTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    gPgSet.clear();
  }
  void TearDown() override {
    fw::PrintJob::CancelHook() = nullptr;
    PrintTest::TearDown();
  }
  std::string Pdf(const std::string& name) const { return Folder() + "/" + name; }

  // Answers the print dialog with a PDF file, on paper of the user's choice.
  static void ExpectPrintDialog(const std::string& path, const std::string& paper = "", bool landscape = false) {
    zelvotest::Dialogs().Expect("PrintDialog", [=](fw::ModalDialog& d) {
      auto& dlg = dynamic_cast<fw::PrintDialog&>(d);
      if (!paper.empty()) dlg.setup.Paper = paper, dlg.setup.Landscape = landscape;
      if (path.empty()) dlg.Cancel();
      else dlg.ChoosePdf(path);
    });
  }
  static void ExpectPageSetup(const std::string& paper, bool confirm) {
    zelvotest::Dialogs().Expect("PageSetup", [=](fw::ModalDialog& d) {
      auto& dlg = dynamic_cast<fw::PageSetupDialog&>(d);
      dlg.Choose(paper, false);
      if (!confirm) dlg.Cancel();
    });
  }
  bool FolderHoldsOnly(const std::vector<std::string>& names) const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) found.push_back(e.path().filename());
    std::sort(found.begin(), found.end());
    return found == names;
  }
};

TEST_F(PrintJobTest, QualityModePrintsHeadingsCellsAndHeaderOnEveryPage) {
  gPref[27] = 111, gPref[28] = 1, gPref[29] = 1, gPref[30] = 0;
  ListWin& w = Doc({120, 120, 120}, {});
  w.ListBox1->SetHeading(1, "品名");
  const int rows = 60;
  for (int r = 0; r < rows; ++r) w.ListAddRow(rowcol::Tabbed({"r" + std::to_string(r), "りんご", "¥" + std::to_string(r * 100)}));
  const int perPage = 693 / w.ListBox1->DefaultRowHeight();
  const int pages = (rows + perPage - 1) / perPage;
  w.wChanged(false);
  const std::string pdf = Pdf("q.pdf");
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  ASSERT_EQ(Info(pdf, "Pages"), std::to_string(pages));
  EXPECT_EQ(Info(pdf, "Page size"), "595 x 842 pts (A4)");
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE(p);
    const std::string text = PageText(pdf, p);
    for (const std::string& s : {std::string("H0"), std::string("品名"), std::string("page ") + std::to_string(p),
                                 w.Title(), std::string("りんご"), "r" + std::to_string((p - 1) * perPage)})
      EXPECT_NE(text.find(s), std::string::npos) << s;
  }
  EXPECT_NE(PageText(pdf, pages).find("r" + std::to_string(rows - 1)), std::string::npos);
  // The job changed neither the preferences nor the document.
  EXPECT_EQ(gPref[27], 111);
  EXPECT_FALSE(w.pChanged);
}

TEST_F(PrintJobTest, QualityModeLeavesNoHeadingOrCellOffThePaper) {
  gPref[27] = 0, gPref[28] = 0, gPref[29] = 1, gPref[30] = 0;
  const std::vector<std::vector<int>> tables{{300, 300}, {400, 400, 50, 50, 50, 50, 400}};
  for (size_t k = 0; k < tables.size(); ++k) {
    SCOPED_TRACE(k);
    ListWin& w = Doc(tables[k], {20});
    std::vector<std::string> expected;
    for (size_t c = 0; c < tables[k].size(); ++c) {
      const std::string heading = "Head" + std::string(1, char('A' + c));
      // As wide as the 300 columns allow: a cell drawn from a column beyond the edge
      // would run off the paper.
      const std::string cell = (tables[k][c] >= 300 ? std::string(36, 'x') : "") + "C" + std::to_string(c);
      w.ListBox1->SetHeading(static_cast<int>(c), heading);
      w.ListBox1->SetCell(0, static_cast<int>(c), cell);
      expected.push_back(heading);
      expected.push_back(cell);
    }
    const std::string pdf = Pdf("quality" + std::to_string(k) + ".pdf");
    ExpectPrintDialog(pdf);
    Choose("FilePrint");
    const std::string text = printtest::Run("pdftotext '" + pdf + "' - 2>/dev/null");
    for (const std::string& s : expected) EXPECT_NE(text.find(s), std::string::npos) << s;
  }
}

TEST_F(PrintJobTest, PaperChosenInThePrintDialogIsUsed) {
  gPref[27] = 100, gPref[29] = 0, gPref[30] = 0;
  ListWin& w = Doc({100, 100, 100, 100, 100, 100, 100}, {20, 20});
  (void)w;
  const std::string pdf = Pdf("a5.pdf");
  ExpectPrintDialog(pdf, "A5", true);
  Choose("FilePrint");
  // A5 across: 595 × 420 points, so the 700 wide table needs two strips.
  EXPECT_EQ(Info(pdf, "Page size"), "595 x 420 pts (A5)");
  EXPECT_EQ(Info(pdf, "Pages"), "2");
  EXPECT_NE(PageText(pdf, 2).find("page 1"), std::string::npos);
  // Layout mode draws the heading band and the rows through pictures, which stay text
  // on paper rather than turning into images.
  for (const char* text : {"H0", "1,0"}) EXPECT_NE(PageText(pdf, 1).find(text), std::string::npos) << text;
}

TEST_F(PrintJobTest, PageSetupHoldsForLaterPrintsOnlyWhenConfirmed) {
  gPref[30] = 0;
  ExpectPageSetup("Letter", true);
  app->ChooseMenuItem("FilePageSetup");
  const std::string kept = gPgSet;
  ASSERT_FALSE(kept.empty());
  ExpectPageSetup("A3", false);
  app->ChooseMenuItem("FilePageSetup");
  EXPECT_EQ(gPgSet, kept);

  Doc({100}, {20});
  const std::string pdf = Pdf("letter.pdf");
  zelvotest::Dialogs().Expect("PrintDialog", [&](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<fw::PrintDialog&>(d);
    EXPECT_EQ(dlg.setup.Paper, "Letter");  // the dialog opens on the stored setup
    dlg.ChoosePdf(pdf);
  });
  Choose("FilePrint");
  EXPECT_EQ(Info(pdf, "Page size"), "612 x 792 pts (letter)");
}

// The action a user reaches for a menu item: its menu on the window's bar, the submenu
// in it if any, then the item, each by its caption. Menus the bar no longer holds may
// linger unseen with actions of the same captions.
QAction* MenuAction(ListWin& w, const std::string& name) {
  std::vector<const fw::MenuItem*> path;
  for (const fw::MenuItem* item = MenuBar1().Item(name); item && item->Parent(); item = item->Parent())
    path.insert(path.begin(), item);
  QList<QAction*> actions = static_cast<QMainWindow*>(fw::qt::WidgetOf(w))->menuBar()->actions();
  QAction* found = nullptr;
  for (const fw::MenuItem* step : path) {
    const QString caption = QString::fromStdString(step->Text);
    auto at = std::find_if(actions.begin(), actions.end(), [&](QAction* a) { return a->text() == caption; });
    if (at == actions.end()) return nullptr;
    found = *at;
    if (QMenu* menu = found->menu()) actions = menu->actions();
  }
  return found;
}

// What a screen reader does with a menu item or a toolbar button: it triggers the item's
// action, which no click need reach, even when the item shows disabled, as a busy
// window's items do.
void TriggerAsScreenReader(ListWin& w, const std::string& item) {
  QAction* action = MenuAction(w, item);
  if (!action) return ADD_FAILURE() << "no item " << item;
  EXPECT_FALSE(action->isEnabled()) << item;
  action->trigger();
}

bool ShowsEnabled(ListWin& w, const std::string& item) {
  QAction* action = MenuAction(w, item);
  return action && action->isEnabled();
}

std::vector<int> Bounds(ListWin& w) { return {w.Left(), w.Top(), w.Width(), w.Height()}; }

// From its first sheet to its last the window is busy with its job, as under a dialog
// of its own: its close is refused, its menu items show disabled, and no key, shortcut,
// menu item or toolbar button, whichever way it comes, reaches the rows being printed,
// even before any progress box shows. The items that otherwise enable themselves
// whatever the window (the toolbar's, collapse and zoom) show disabled too, leave it as
// it was, and show enabled again once the job is done.
TEST_F(PrintJobTest, TheWindowStaysAsItWasUntilItsJobEnds) {
  gPref[27] = 111, gPref[28] = 1, gPref[29] = 1, gPref[30] = 0;
  ListWin& w = Doc({100, 100}, std::vector<int>(120, 20));
  w.wChanged(false);
  w.ListBox1->EditCell(0, 0);
  zelvotest::ProcessEvents();
  const std::string pdf = Pdf("busy.pdf");
  // The find window stands beside the window while it prints.
  Choose("OpFind");
  w.Show();
  zelvotest::ProcessEvents();
  const bool toolbarShown = w.ToolbarShown();
  const std::vector<int> bounds = Bounds(w);
  int sheets = 0;
  bool closedWhilePrinting = false;
  fw::PrintJob::CancelHook() = [&](int done) {
    sheets = done;
    if (done == 1) {
      EXPECT_FALSE(w.TryClose());  // the close box
      for (const char* item : {"FileClose", "TableDelAllRow", "TableDelAll", "TableGenRow", "OpSortA",
                               "ViewAppear", "WinCollapse", "WinZoom"}) {
        EXPECT_FALSE(Enabled(item)) << item;
        TriggerAsScreenReader(w, item);
      }
      if (fw::ToolButton* add = ToolbarButton(w, "一行生成")) add->Push();
      else ADD_FAILURE() << "no toolbar button 一行生成";
      zelvotest::Key(w, "w", zelvotest::Ctrl);
      zelvotest::Key(w, "h", zelvotest::Ctrl);  // 一行生成
      zelvotest::Type(w, "改");
      zelvotest::Key(w, "Return");
      zelvotest::Key(w, "Delete", zelvotest::Shift);
      // The find window finds nothing there meanwhile.
      FindWin().EditField1.SetText("119,1");
      FindWin().PushButton1.Push();
      FindWin().Close();
    }
    closedWhilePrinting = closedWhilePrinting || w.IsClosed();
    zelvotest::ProcessEvents();
    return false;
  };
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  EXPECT_FALSE(closedWhilePrinting);
  ASSERT_FALSE(w.IsClosed());
  EXPECT_EQ(w.ListBox1->ListCount(), 120);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "0,0");
  EXPECT_EQ(w.ListBox1->EditRow(), 0);
  EXPECT_FALSE(w.Modified());
  EXPECT_EQ(w.ToolbarShown(), toolbarShown);
  EXPECT_FALSE(w.Minimized());
  EXPECT_EQ(Bounds(w), bounds);
  ASSERT_EQ(Info(pdf, "Pages"), std::to_string(sheets));
  EXPECT_NE(PageText(pdf, sheets).find("119,1"), std::string::npos);
  // The job done, the window is the user's again.
  for (const char* item : {"ViewAppear", "WinCollapse", "WinZoom"}) EXPECT_TRUE(ShowsEnabled(w, item)) << item;
  w.Show();
  zelvotest::ProcessEvents();
  zelvotest::Key(w, "h", zelvotest::Ctrl);
  EXPECT_EQ(w.ListBox1->ListCount(), 121);
}

// The progress box ends the job with its button or with Escape, never with Return: the
// Return that confirmed the print dialog, pressed once more, would cancel the job.
TEST_F(PrintJobTest, TheProgressBoxCancelsWithItsButtonOrEscapeNotWithReturn) {
  gPref[30] = 0;
  Doc({100}, std::vector<int>(600, 20));
  const struct {
    const char* name;
    std::function<void(QProgressDialog&)> act;
    bool printed;
  } cases[] = {
      {"Return", [](QProgressDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, true},
      {"Escape", [](QProgressDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }, false},
      {"Button", [](QProgressDialog& box) { QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = Pdf(std::string(c.name) + ".pdf");
    bool slowed = false, acted = false;
    // Runs between the job's sheets.
    QTimer between;
    between.setInterval(0);
    QObject::connect(&between, &QTimer::timeout, [&] {
      // The job takes long enough for its box to show.
      if (!slowed) {
        slowed = true;
        QThread::msleep(700);
        return;
      }
      QProgressDialog* box = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QProgressDialog*>(top); shown && shown->isVisible()) box = shown;
      if (!box || acted) return;
      acted = true;
      // In front with the keyboard, as the window manager shows it.
      box->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(box));
      EXPECT_TRUE(QTest::qWaitFor([&] { return box->isAncestorOf(QApplication::focusWidget()); }));
      c.act(*box);
    });
    between.start();
    ExpectPrintDialog(pdf);
    Choose("FilePrint");
    between.stop();
    ASSERT_TRUE(acted) << "the progress box never showed";
    EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
  }
}

TEST_F(PrintJobTest, CancellingAnyStepLeavesNoFile) {
  gPref[30] = 0;
  Doc({100}, std::vector<int>(200, 20));
  // The print dialog.
  ExpectPrintDialog("");
  Choose("FilePrint");
  // The progress window's キャンセル after the second sheet.
  int asked = 0;
  fw::PrintJob::CancelHook() = [&](int done) {
    asked = done;
    return done == 2;
  };
  ExpectPrintDialog(Pdf("cancelled.pdf"));
  Choose("FilePrint");
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(FolderHoldsOnly({}));
  // An old file of that name stays as it was.
  WriteFile("cancelled.pdf", "old");
  ExpectPrintDialog(Pdf("cancelled.pdf"));
  Choose("FilePrint");
  EXPECT_TRUE(FolderHoldsOnly({"cancelled.pdf"}));
  EXPECT_EQ(std::filesystem::file_size(Pdf("cancelled.pdf")), 3u);
}

// A disk that fills while the PDF is written leaves the PDF that was there byte for
// byte and nothing beside it, and the user is told which file was not written and why:
// whether the disk refuses only the last bytes, or fills with sheets still to come,
// which the job then does not draw for nothing. The PDF goes to the disk some kilobytes
// at a time; the longer document passes the first of them well before its last sheet.
TEST_F(PrintJobTest, APdfTheDiskCannotHoldLeavesTheOldOneAndSaysSo) {
  gPref[27] = 0, gPref[28] = 0, gPref[29] = 1, gPref[30] = 0;
  const std::string pdf = Pdf("out.pdf");
  Doc({100}, {20, 20});
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  ASSERT_EQ(Info(pdf, "Pages"), "1");
  const std::string old = Bytes(pdf);
  const struct {
    const char* name;
    int rows;
    bool stopsEarly;
  } cases[] = {
      {"the last bytes", 40, false},
      {"sheets still to come", 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = Doc({100, 100}, std::vector<int>(c.rows, 20));
    const size_t sheets = w.PrintPlan({578, 793}, PrintMode::QualityPriority).size();
    int printed = 0;
    fw::PrintJob::CancelHook() = [&](int done) {
      printed = done;
      return false;
    };
    std::string message, explanation;
    ExpectPrintDialog(pdf);
    zelvotest::Dialogs().ExpectMessage(2, &message, &explanation);
    {
      zelvotest::FileSizeLimit full(1024);
      Choose("FilePrint");
    }
    EXPECT_EQ(message, "プリントできませんでした。");
    EXPECT_EQ(explanation, "「out.pdf」は書き出されませんでした。ファイルに書き込めません (" +
                               std::string(std::strerror(EFBIG)) + ")。元のファイルは変更されていません。");
    EXPECT_TRUE(Bytes(pdf) == old) << "the PDF that was there is now " << Bytes(pdf).size() << " bytes";
    EXPECT_TRUE(FolderHoldsOnly({"out.pdf"}));
    EXPECT_EQ(static_cast<size_t>(printed) < sheets, c.stopsEarly) << printed << " of " << sheets;
  }
}

// A folder that turns read-only while the PDF is written keeps the PDF that was there,
// and the job's temporary file too, which the job can no longer remove. Once the folder
// may be written again, the next start or the next print to that file removes it.
TEST_F(PrintJobTest, ATemporaryFileThatAReadOnlyFolderKeptGoesAtTheNextStartOrPrint) {
  gPref[30] = 0;
  const std::string pdf = Pdf("out.pdf");
  Doc({100}, {20});
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  const std::string old = Bytes(pdf);
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "the next start" : "the next print");
    Doc({100}, {20, 20});
    fw::PrintJob::CancelHook() = [&](int) {
      chmod(Folder().c_str(), 0555);
      return false;
    };
    std::string explanation;
    ExpectPrintDialog(pdf);
    zelvotest::Dialogs().ExpectMessage(2, nullptr, &explanation);
    {
      zelvotest::NoPermissionOverride bound;
      Choose("FilePrint");
    }
    chmod(Folder().c_str(), 0700);
    fw::PrintJob::CancelHook() = nullptr;
    EXPECT_EQ(explanation, "「out.pdf」は書き出されませんでした。ファイルを置き換えられません (" +
                               std::string(std::strerror(EACCES)) + ")。元のファイルは変更されていません。");
    EXPECT_TRUE(Bytes(pdf) == old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 2) << "no temporary file stayed";
    if (restart) {
      zelvotest::Dialogs().ExpectMsgBox();  // no quit has written the preferences yet
      Restart();
    } else {
      ExpectPrintDialog(pdf);
      Choose("FilePrint");
      EXPECT_FALSE(Bytes(pdf) == old);
    }
    // The start's sweep runs aside.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FolderHoldsOnly({"out.pdf"}); }, 10000));
  }
}

// What killed jobs left beside the PDF, the start of one or nothing yet, goes with the
// next job to the same file. The file of a job still going on stays, and so do the
// user's own files of like names, byte for byte, whatever they hold: a copy of the PDF,
// nothing at all.
TEST_F(PrintJobTest, TheNextPrintRemovesWhatKilledJobsLeftBesideThePdfAndNothingElse) {
  gPref[30] = 0;
  Doc({100}, {20});
  const std::string pdf = Pdf("out.pdf");
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  const std::string printed = Bytes(pdf);
  const std::string killed[] = {zelvotest::KilledWriter(fw::FolderItem(pdf), "%PDF-1.4\n%"),
                                zelvotest::KilledWriter(fw::FolderItem(pdf), "")};
  const std::vector<zelvotest::UsersFile> users = zelvotest::LookAlikes("out.pdf", printed);
  std::vector<std::string> kept = {"out.pdf"};
  for (const auto& user : users) {
    WriteFile(user.name, user.bytes);
    kept.push_back(user.name);
  }
  fw::AtomicFile going{fw::FolderItem(pdf)};
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());
  ASSERT_TRUE(going.Write("%PDF-1.4\n"));
  kept.push_back(fw::FolderItem(going.TemporaryPath()).Name());
  for (const std::string& path : killed) ASSERT_TRUE(std::filesystem::exists(path)) << path;

  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  EXPECT_EQ(Info(pdf, "Pages"), "1");
  std::sort(kept.begin(), kept.end());
  EXPECT_TRUE(FolderHoldsOnly(kept));
  for (const auto& user : users)
    EXPECT_TRUE(std::filesystem::exists(Pdf(user.name)) && Bytes(Pdf(user.name)) == user.bytes) << user.name;
}

// While the PDF is written its temporary file is noted, so that the start after a kill
// of the job finds it.
TEST_F(PrintJobTest, ThePdfsTemporaryFileIsNotedWhileItIsWritten) {
  gPref[30] = 0;
  Doc({100}, std::vector<int>(200, 20));
  const fw::FolderItem notes = fw::SpecialFolder::State().Child("Zelvo").Child("leftovers");
  std::string temporary, noted;
  fw::PrintJob::CancelHook() = [&](int) {
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      if (entry.path().filename().string().rfind(".out.pdf.", 0) == 0) {
        temporary = std::filesystem::canonical(entry.path());
        noted = zelvotest::NotedPath(notes, temporary);
      }
    return false;
  };
  ExpectPrintDialog(Pdf("out.pdf"));
  Choose("FilePrint");
  ASSERT_FALSE(temporary.empty()) << "no temporary file while the job ran";
  EXPECT_EQ(noted, temporary);
  EXPECT_TRUE(FolderHoldsOnly({"out.pdf"}));
}

// A folder removed while the job runs takes the PDF that was there with it, and the
// message does not say that file is as it was; nor when another file has its name now.
TEST_F(PrintJobTest, TheMessageSaysTheOldPdfIsUnchangedOnlyWhenItIs) {
  gPref[30] = 0;
  const std::string folder = Folder() + "/sub";
  const std::string pdf = folder + "/out.pdf";
  const struct {
    const char* name;
    bool madeAnew;
    const char* said;
  } cases[] = {
      {"the folder removed", false, "元のファイルは見つかりません。"},
      {"the folder made anew with another file", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(pdf), "old"));
    Doc({100}, {20});
    fw::PrintJob::CancelHook() = [&](int) {
      std::filesystem::remove_all(folder);
      if (c.madeAnew) std::filesystem::create_directory(folder), std::ofstream(pdf) << "another";
      return false;
    };
    std::string explanation;
    ExpectPrintDialog(pdf);
    zelvotest::Dialogs().ExpectMessage(2, nullptr, &explanation);
    Choose("FilePrint");
    EXPECT_EQ(explanation, "「out.pdf」は書き出されませんでした。ファイルを置き換えられません (" +
                               std::string(std::strerror(ENOENT)) + ")。" + c.said);
    std::filesystem::remove_all(folder);
  }
}

TEST_F(PrintJobTest, OptionsDialogHoldsForOneJobAndItsCancelPrintsNothing) {
  gPref[27] = 0, gPref[28] = 0, gPref[29] = 0, gPref[30] = 1;
  ListWin& w = Doc({100}, {20});
  w.ListBox1->SetCell(0, 0, "一行目\r二行目");
  // キャンセル: no print dialog follows.
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class PrintOptDlg&>(dynamic_cast<fw::WindowModal&>(d).window);
    EXPECT_TRUE(dlg.RadioButton7.Value());
    EXPECT_FALSE(dlg.CheckPpage.Value());
    dlg.CheckPpage.SetValue(true);
    zelvotest::Key(dlg, "Escape");
    d.answered = true;
  });
  Choose("FilePrint");
  EXPECT_FALSE(PrintOptDlg().pReturn);
  w.Show();  // back in front, as the window system does once the dialog is gone
  zelvotest::ProcessEvents();
  // 実行 after choosing quality mode and the page number: this job alone has them.
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class PrintOptDlg&>(dynamic_cast<fw::WindowModal&>(d).window);
    EXPECT_FALSE(dlg.CheckPpage.Value());  // the preferences again, not the last choice
    dlg.RadioButton8.SetValue(true);
    dlg.CheckPpage.SetValue(true);
    zelvotest::Key(dlg, "Return");
    d.answered = true;
  });
  const std::string pdf = Pdf("options.pdf");
  ExpectPrintDialog(pdf);
  Choose("FilePrint");
  const std::string text = PageText(pdf, 1);
  EXPECT_NE(text.find("page 1"), std::string::npos);
  // Quality mode splits the cell into its lines.
  EXPECT_NE(text.find("一行目"), std::string::npos);
  EXPECT_NE(text.find("二行目"), std::string::npos);
  EXPECT_EQ(gPref[27], 0);
  EXPECT_EQ(gPref[29], 0);
  EXPECT_EQ(gPref[30], 1);
  // The close box after a job confirmed with 実行 is キャンセル too: no print dialog.
  w.Show();
  zelvotest::ProcessEvents();
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    EXPECT_TRUE(dynamic_cast<fw::WindowModal&>(d).window.TryClose());
    d.answered = true;
  });
  Choose("FilePrint");
  EXPECT_FALSE(PrintOptDlg().pReturn);
  EXPECT_TRUE(FolderHoldsOnly({"options.pdf"}));
}

TEST_F(PrintJobTest, PaperTooSmallOrAnUnwritableFileIsReported) {
  gPref[30] = 0;
  Doc({100}, {20});
  ExpectPageSetup("50x90", true);
  app->ChooseMenuItem("FilePageSetup");
  ExpectPrintDialog(Pdf("small.pdf"));
  rowcol::ExpectCaution("用紙が小さすぎるため印刷できません。");
  Choose("FilePrint");
  EXPECT_TRUE(FolderHoldsOnly({}));

  gPgSet.clear();
  ExpectPrintDialog(Folder() + "/missing/out.pdf");
  rowcol::ExpectCaution("プリントできませんでした。");
  Choose("FilePrint");
  EXPECT_TRUE(FolderHoldsOnly({}));
}

}  // namespace
}  // namespace printtest

// Add-ons as a user meets them: scripts written by the tests into the add-on folder,
// found at start-up, listed, and run on a document for export.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

#include "app/MenuBar1.h"
#include "document/MenusFixture.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/Printing.h"
#include "platform/SpecialFolder.h"
#include "storage/ListDocumentReader.h"
#include "transfer/AddonInfoDlg.h"
#include "transfer/AddonLocation.h"
#include "transfer/ListWinExport.h"
#include "transfer/ListWinImport.h"

namespace {

using zelvotest::Dialogs;

std::string ReadAll(const fw::FolderItem& f) {
  auto s = fw::BinaryStream::Open(f);
  return s ? s->Read(f.Length()) : std::string();
}

// The file an add-on writes last, once it is there.
std::string WaitFor(const fw::FolderItem& f) {
  for (int i = 0; i < 800 && !f.Exists(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return ReadAll(f);
}

class AddonTest : public rowcol::DocTest {
 protected:
  void SetUp() override {
    rowcol::DocTest::SetUp();
    saved_ = gAddonTimeouts();
    work_ = fw::FolderItem(Folder());
  }
  void TearDown() override {
    gAddonTimeouts() = saved_;
    fw::DeleteTree(fw::SpecialFolder::ApplicationSupport().Child("Zelvo"));
    rowcol::DocTest::TearDown();
  }
  // An executable add-on with this script text.
  void AddOn(const std::string& name, const std::string& script, bool executable = true) {
    fw::FolderItem folder = AddonFolder();
    fw::FolderItem zelvo = folder.Parent();
    if (!zelvo.Exists()) zelvo.CreateAsFolder();
    if (!folder.Exists()) folder.CreateAsFolder();
    fw::FolderItem file = folder.Child(name);
    ASSERT_TRUE(fw::AtomicFile::WriteFile(file, script).ok);
    chmod(file.AbsolutePath().c_str(), executable ? 0755 : 0644);
  }
  // An export add-on that records its arguments, one a line, and its standard input.
  void Recorder(const std::string& name, const std::string& encoding) {
    AddOn(name, "#!/bin/sh\n"
                "[ $# -eq 0 ] && { printf 'Rec,2.0,export," + encoding + "\\n'; exit 0; }\n"
                "cat > '" + work_.Child("stdin").AbsolutePath() + "'\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + work_.Child("args.tmp").AbsolutePath() + "'\n"
                "mv '" + work_.Child("args.tmp").AbsolutePath() + "' '" + work_.Child("args").AbsolutePath() + "'\n");
  }
  // Starts again, so that discovery finds the add-ons the test has just written. The
  // preferences folder is there without its file, which a start says once.
  void StartWithAddons() {
    Dialogs().ExpectMsgBox();
    Restart();
  }
  std::vector<std::pair<std::string, std::string>> Items() {
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < app->pAcnt; ++i) items.emplace_back(AddonName(i)->Text, AddonName(i)->TextTag);
    return items;
  }
  // Answers the export options dialog with its defaults changed by `change`.
  void AnswerOptions(std::function<void(class ListWinExport&)> change = nullptr, bool confirm = true) {
    Dialogs().Expect("Window", [change, confirm](fw::ModalDialog& d) {
      auto& dlg = static_cast<class ListWinExport&>(static_cast<fw::WindowModal&>(d).window);
      if (change) change(dlg);
      (confirm ? dlg.Save : dlg.Cancel).Push();
      d.answered = true;
    });
  }
  std::vector<std::string> RunFolders() {
    std::vector<std::string> left;
    for (auto& item : fw::SpecialFolder::Temporary().Items())
      if (item.Name().rfind("zelvo-addon-", 0) == 0) left.push_back(item.Name());
    return left;
  }

  AddonTimeouts saved_;
  fw::FolderItem work_;
};

TEST_F(AddonTest, DiscoveryListsEachAddonWithItsLine) {
  AddOn("a-crlf", "#!/bin/sh\nprintf 'A,1,import,UTF-8\\r\\nmore'\n");
  AddOn("b-lf", "#!/bin/sh\nprintf 'x\\ny\\r\\nz'\n");
  AddOn("c-cr", "#!/bin/sh\nprintf 'C,1,export,EUC\\r'\n");
  AddOn("d-whole", "#!/bin/sh\nprintf 'D,1,import,UTF-8'\n");
  AddOn("e-fails", "#!/bin/sh\necho 'E,1,export,UTF-8'\nexit 3\n");
  AddOn("f-silent", "#!/bin/sh\n");
  AddOn("g-lf-first", "#!/bin/sh\nprintf '\\nG,1,import,UTF-8\\n'\n");
  AddOn("h-noshebang", "printf 'H,1,export,UTF-8\\n'\n");
  AddOn("i-stderr", "#!/bin/sh\necho noise >&2\necho 'I,1,import,UTF-8'\n");
  AddOn("j-not-runnable", "#!/bin/sh\necho 'J,1,import,UTF-8'\n", /*executable=*/false);
  AddOn(".hidden", "#!/bin/sh\necho 'hidden,1,import,UTF-8'\n");
  AddonFolder().Child("k-folder").CreateAsFolder();
  StartWithAddons();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"a-crlf", "A,1,import,UTF-8"},
      {"b-lf", "x\ny"},
      {"c-cr", "C,1,export,EUC"},
      {"d-whole", "D,1,import,UTF-8"},
      {"e-fails", "e-fails,unknown,import,Shift-JIS"},
      {"h-noshebang", "H,1,export,UTF-8"},
      {"i-stderr", "I,1,import,UTF-8"},
      {"j-not-runnable", "j-not-runnable,unknown,import,Shift-JIS"},
      {"k-folder", "k-folder,unknown,import,Shift-JIS"},
  };
  EXPECT_EQ(Items(), expected);
  EXPECT_TRUE(Enabled("AddonName"));

  // The information dialog shows the four fields of each line.
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = static_cast<AddonInfoDlg&>(static_cast<fw::WindowModal&>(d).window);
    ASSERT_EQ(dlg.ListBox1.ListCount(), 9);
    EXPECT_EQ(dlg.ListBox1.Cell(0, 0), "A");
    EXPECT_EQ(dlg.ListBox1.Cell(0, 3), "UTF-8");
    EXPECT_EQ(dlg.ListBox1.Cell(4, 1), "unknown");
    EXPECT_EQ(dlg.ListBox1.Cell(1, 1), "");
    dlg.PushButton1.Push();
    d.answered = true;
  });
  Choose("AddonInfo");
}

TEST_F(AddonTest, NoAddonFolderLeavesThePlaceholder) {
  EXPECT_EQ(app->pAcnt, 0);
  EXPECT_EQ(AddonName(0)->Text, kNoneCaption);
  EXPECT_FALSE(Enabled("AddonName"));
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = static_cast<AddonInfoDlg&>(static_cast<fw::WindowModal&>(d).window);
    EXPECT_EQ(dlg.ListBox1.ListCount(), 0);
    EXPECT_EQ(dlg.ListBox1.Heading(3), "エンコーディング");
    dlg.PushButton1.Push();
    d.answered = true;
  });
  Choose("AddonInfo");
}

TEST_F(AddonTest, HangingQueriesAreStoppedTogetherAtTheirTimeOut) {
  // Each slow add-on waits until all three have started before it hangs, which it sees
  // only when they run side by side: one after another, the first two would wait alone.
  const std::string dir = work_.AbsolutePath() + "/";
  std::string allStarted;
  for (const char* name : {"slow1", "slow2", "slow3"})
    allStarted += std::string(allStarted.empty() ? "" : " && ") + "[ -e '" + dir + name + ".started' ]";
  for (const char* name : {"slow1", "slow2", "slow3"})
    AddOn(name, "#!/bin/sh\ntouch '" + dir + name + ".started'\nuntil " + allStarted + "; do sleep 0.05; done\n" +
                    "touch '" + dir + name + ".together'\nsleep 30\necho 'S,1,export,UTF-8'\n");
  AddOn("quick", "#!/bin/sh\necho 'Q,1,export,UTF-8'\n");
  gAddonTimeouts().queryMs = 3000;
  const auto start = std::chrono::steady_clock::now();
  StartWithAddons();
  for (const char* name : {"slow1", "slow2", "slow3"})
    EXPECT_TRUE(work_.Child(std::string(name) + ".together").Exists()) << name << " did not run beside the others";
  // Stopped at their time-out, not at the end of their 30 s sleep; the bound lies well
  // below that sleep and leaves a busy machine room to start them.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(Items(), (std::vector<std::pair<std::string, std::string>>{{"quick", "Q,1,export,UTF-8"},
                                                                      {"slow1", "slow1,unknown,import,Shift-JIS"},
                                                                      {"slow2", "slow2,unknown,import,Shift-JIS"},
                                                                      {"slow3", "slow3,unknown,import,Shift-JIS"}}));
}

// The largest the process has been since the count was reset, in KB.
long PeakKb(bool reset) {
  if (reset) {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f) std::fputs("5", f), std::fclose(f);
  }
  std::FILE* f = std::fopen("/proc/self/status", "r");
  long kb = -1;
  char line[256];
  while (f && std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  if (f) std::fclose(f);
  return kb;
}

TEST_F(AddonTest, AFloodingQueryCostsNoMemoryAndKeepsItsTimeOut) {
  // One floods until it is stopped, one prints more than the memory bound after its line
  // and ends.
  AddOn("flood", "#!/bin/sh\nprintf 'F,1,export,UTF-8\\n'\nexec cat /dev/zero\n");
  AddOn("verbose", "#!/bin/sh\nprintf 'V,1,import,UTF-8\\n'\nhead -c 100000000 /dev/zero\n");
  // Long enough for a busy machine, or the sanitizer build, to drain the verbose one.
  gAddonTimeouts().queryMs = 4000;
  const long before = PeakKb(true);
  const auto start = std::chrono::steady_clock::now();
  StartWithAddons();
  // The flood never ends by itself: any end at all is its time-out's, and the bound only
  // says that it came at about the time-out even on a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * gAddonTimeouts().queryMs));
  EXPECT_LT(PeakKb(false) - before, 64 * 1024);
  EXPECT_EQ(Items(), (std::vector<std::pair<std::string, std::string>>{{"flood", "flood,unknown,import,Shift-JIS"},
                                                                      {"verbose", "V,1,import,UTF-8"}}));
}

TEST_F(AddonTest, ExportAddonReceivesItsArgumentsAndTheDocument) {
  Recorder("rec", "EUC");
  StartWithAddons();
  ListWin& w = NewDoc({"X", "Y"}, 2);
  w.ListBox1->SetCell(0, 0, "表");
  w.ListBox1->SetCell(1, 1, "q,\"r\"");
  w.ListBox1->ColumnWidth[1] = 80;
  w.ListBox1->tAlign[1] = 3;
  w.ListBox1->tColors[1] = Color(153, 0, 9);
  w.ListBox1->myBold[1] = true;
  w.ListBox1->myUnderline[1] = true;
  // A name that a shell would have run a command for reaches the add-on whole.
  const std::string out = work_.Child("a\"$(touch x) `touch y`.csv").AbsolutePath();
  AnswerOptions([](class ListWinExport& d) {
    EXPECT_FALSE(d.RadioButton2.Enabled());
    EXPECT_TRUE(d.CheckBox2.Visible());
    d.PopupMenu1.SetListIndex(0);
  });
  Dialogs().ExpectFile("SaveDialog", out);
  rowcol::ExpectCaution("アドオンを実行しました。");
  app->ChooseMenuItem("AddonName", 0);

  EXPECT_EQ(WaitFor(work_.Child("args")),
            out + "\nShift-JIS\nhead\n100;left;#000000;;;,80;right;#990009;b;;u\n");
  EXPECT_EQ(ReadAll(work_.Child("stdin")), "X,Y\n\xC9\xBD,\"0,1\"\n\"1,0\",\"q,\"\"r\"\"\"\n");
  EXPECT_FALSE(fw::FolderItem("x").Exists());
  EXPECT_FALSE(work_.Child("x").Exists());
  EXPECT_FALSE(fw::FolderItem("y").Exists());
  EXPECT_TRUE(RunFolders().empty());
  EXPECT_FALSE(w.pChanged);
}

TEST_F(AddonTest, ExportWithoutDecorationTransposed) {
  Recorder("rec", "UTF-8");
  StartWithAddons();
  NewDoc({"X", "Y"}, 1);
  AnswerOptions([](class ListWinExport& d) {
    d.CheckBoxH.SetValue(false);
    d.CheckBox1.SetValue(true);  // turns the decoration off
  });
  Dialogs().ExpectFile("SaveDialog", work_.Child("out.csv").AbsolutePath());
  rowcol::ExpectCaution("アドオンを実行しました。");
  app->ChooseMenuItem("AddonName", 0);
  EXPECT_EQ(WaitFor(work_.Child("args")), work_.Child("out.csv").AbsolutePath() + "\nUTF-8\nnone\n");
  EXPECT_EQ(ReadAll(work_.Child("stdin")), "\"0,0\"\n\"0,1\"\n");
}

TEST_F(AddonTest, ExportRunsThatStopEarlyLeaveNothingBehind) {
  AddOn("gone", "#!/bin/sh\necho 'G,1,export,UTF-8'\n");
  AddOn("bad", "#!/bin/sh\necho 'B,1,export,UTF-8'\n");
  AddonFolder().Child("tool").CreateAsFolder();
  StartWithAddons();
  // The folder add-on lists by the fallback line; make it an export add-on by hand.
  AddonName(2)->TextTag = "tool,1,export,UTF-8";
  NewDoc({"X"}, 1);

  AnswerOptions(nullptr, /*confirm=*/false);
  app->ChooseMenuItem("AddonName", 1);  // キャンセル: nothing at all

  AddonFolder().Child("gone").Delete();
  AnswerOptions();
  rowcol::ExpectCaution("アドオン・プログラムを取得できませんでした。");
  app->ChooseMenuItem("AddonName", 1);

  AnswerOptions();
  rowcol::ExpectCaution("アドオン・ソフトウェアを取得できませんでした。");
  app->ChooseMenuItem("AddonName", 2);

  // A program that cannot be started says so with the shell's code.
  chmod(AddonFolder().Child("bad").AbsolutePath().c_str(), 0644);
  AnswerOptions();
  Dialogs().ExpectFile("SaveDialog", work_.Child("out.csv").AbsolutePath());
  std::string explanation;
  Dialogs().Expect("MessageDialog", [&explanation](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    EXPECT_EQ(m.Message, "アドオン・ソフトウェア内でエラーが発生しました。");
    explanation = m.Explanation;
    m.Press(m.ActionButton);
  });
  app->ChooseMenuItem("AddonName", 0);
  EXPECT_EQ(explanation, "code = 126");

  AnswerOptions();
  Dialogs().ExpectFile("SaveDialog", "");
  app->ChooseMenuItem("AddonName", 0);
  EXPECT_TRUE(RunFolders().empty());
}

// The descriptors an add-on's shell has, from `ls -l /proc/PID/fd`, without the one it
// reads its own script through.
std::set<int> OpenDescriptors(const std::string& listing, const std::string& script) {
  std::set<int> fds;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos || line.substr(arrow + 4) == script) continue;
    fds.insert(std::stoi(line.substr(line.rfind(' ', arrow - 1) + 1)));
  }
  return fds;
}

TEST_F(AddonTest, AnAddonIsHandedOnlyTheStandardStreams) {
  // The program was itself handed a descriptor it may not close-on-exec, as a launcher
  // may leave one open.
  const int inherited = open(work_.Child("launcher's").AbsolutePath().c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(inherited, 3);
  // The listing is made from a subshell, so that no redirection of the add-on's own
  // shell shows in it.
  const std::string at = work_.AbsolutePath() + "/$name";
  AddOn("rec", "#!/bin/sh\n"
               "name=run; [ $# -eq 0 ] && name=query\n"
               "(exec > \"" + at + ".tmp\"; ls -l /proc/$$/fd)\n"
               "mv \"" + at + ".tmp\" \"" + at + "\"\n"
               "[ $# -eq 0 ] && echo 'Rec,1,export,UTF-8'\n"
               "exit 0\n");
  StartWithAddons();
  NewDoc({"X"}, 1);
  AnswerOptions();
  Dialogs().ExpectFile("SaveDialog", work_.Child("out.csv").AbsolutePath());
  rowcol::ExpectCaution("アドオンを実行しました。");
  app->ChooseMenuItem("AddonName", 0);
  const std::string script = AddonFolder().Child("rec").AbsolutePath();
  const std::set<int> standard = {0, 1, 2};
  // Asked for its line while the program starts, and run on a document.
  EXPECT_EQ(OpenDescriptors(ReadAll(work_.Child("query")), script), standard);
  EXPECT_EQ(OpenDescriptors(WaitFor(work_.Child("run")), script), standard);
  close(inherited);
}

TEST_F(AddonTest, AnExportAddonNeedsADocument) {
  AddOn("exp", "#!/bin/sh\necho 'E,1,export,UTF-8'\n");
  AddOn("none", "#!/bin/sh\necho 'N,1,other,UTF-8'\n");
  StartWithAddons();
  rowcol::ExpectCaution("書類が開かれていない状態では利用できません。");
  app->ChooseMenuItem("AddonName", 0);
  app->ChooseMenuItem("AddonName", 1);  // neither kind: nothing happens
}

// An export add-on is a command of the document it reads: while the document prints,
// its item shows disabled and choosing it starts nothing; an import add-on, which reads
// no document, stays on.
TEST_F(AddonTest, AnExportAddonWaitsWhileItsDocumentPrints) {
  AddOn("exp", "#!/bin/sh\n[ $# -eq 0 ] && { echo 'E,1,export,UTF-8'; exit 0; }\ntouch '" +
                   work_.Child("ran").AbsolutePath() + "'\n");
  AddOn("imp", "#!/bin/sh\necho 'I,1,import,UTF-8'\n");
  StartWithAddons();
  NewDoc({"X"}, 1);
  gPref[30] = 0;  // no options before the print dialog
  bool seen = false;
  fw::PrintJob::CancelHook() = [&](int) {
    app->RefreshMenus();
    EXPECT_FALSE(AddonName(0)->Enabled);
    EXPECT_TRUE(AddonName(1)->Enabled);
    EXPECT_FALSE(app->ChooseMenuItem("AddonName", 0));
    seen = true;
    return false;
  };
  Dialogs().Expect("PrintDialog",
                   [&](fw::ModalDialog& d) { dynamic_cast<fw::PrintDialog&>(d).ChoosePdf(work_.Child("p.pdf").AbsolutePath()); });
  app->ChooseMenuItem("FilePrint");
  fw::PrintJob::CancelHook() = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(work_.Child("ran").Exists());
  app->RefreshMenus();
  EXPECT_TRUE(AddonName(0)->Enabled);
}

}  // namespace

namespace {

class AddonImportTest : public AddonTest {
 protected:
  void AnswerImportOptions(bool confirm = true) {
    Dialogs().Expect("Window", [confirm](fw::ModalDialog& d) {
      auto& dlg = static_cast<class ListWinImport&>(static_cast<fw::WindowModal&>(d).window);
      EXPECT_FALSE(dlg.BevelButton1.Visible());
      EXPECT_FALSE(dlg.RadioButton2.Enabled());
      EXPECT_TRUE(dlg.CheckBox4.Visible());
      dlg.PopupMenu1.SetListIndex(0);  // the input file is Shift-JIS
      (confirm ? dlg.Save : dlg.Cancel).Push();
      d.answered = true;
    });
  }
  // An import add-on declaring UTF-8 that records its arguments and prints `output`.
  void Converter(const std::string& name, const std::string& output, int exitCode = 0) {
    AddOn(name, "#!/bin/sh\n"
                "[ $# -eq 0 ] && { echo 'Conv,1.0,import,UTF-8'; exit 0; }\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + work_.Child("args").AbsolutePath() + "'\n"
                "printf '" + output + "'\n"
                "exit " + std::to_string(exitCode) + "\n");
  }
};

TEST_F(AddonImportTest, TheOutputOpensAsAnUntitledDocumentNamedAfterTheInput) {
  Converter("conv", "品名,数\\n\"x,y\",z\\n");
  StartWithAddons();
  const std::string input = WriteFile("sales.csv", "ignored");
  AnswerImportOptions();
  Dialogs().ExpectFile("OpenDialog", input);
  app->ChooseMenuItem("AddonName", 0);
  EXPECT_EQ(ReadAll(work_.Child("args")), input + "\nShift-JIS\n");
  ASSERT_EQ(WindowMenu(), std::vector<std::string>{"sales"});
  ListWin& w = Doc(0);
  // Counted by the rule it is read with: no field of the quoted line is lost.
  ASSERT_EQ(w.DocColumnCount(), 3);
  EXPECT_EQ(w.ListBox1->Heading(0), "品名");
  ASSERT_EQ(w.ListBox1->ListCount(), 1);
  EXPECT_EQ(w.ListBox1->Cell(0, 2), "z");
  EXPECT_TRUE(w.pIdxPath.empty() || !fw::FolderItem(w.pIdxPath).Exists());
  EXPECT_TRUE(RunFolders().empty());
}

TEST_F(AddonImportTest, FailuresOpenNothingAndLeaveNothing) {
  Converter("conv", "a,b\\n", 2);
  AddonFolder().Child("Tool").CreateAsFolder();
  AddOn("slow", "#!/bin/sh\n[ $# -eq 0 ] && { echo 'S,1,import,UTF-8'; exit 0; }\nsleep 30\n");
  StartWithAddons();
  const std::string input = WriteFile("in.csv", "x");
  std::string explanation;
  auto failure = [&explanation](const std::string& message) {
    Dialogs().Expect("MessageDialog", [&explanation, message](fw::ModalDialog& d) {
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      EXPECT_EQ(m.Message, message);
      explanation = m.Explanation;
      m.Press(m.ActionButton);
    });
  };
  AnswerImportOptions();
  Dialogs().ExpectFile("OpenDialog", input);
  failure("アドオン・ソフトウェア内でエラーが発生しました。");
  app->ChooseMenuItem("AddonName", 1);  // conv, after Tool
  EXPECT_EQ(explanation, "code = 2");

  gAddonTimeouts().importMs = 300;
  AnswerImportOptions();
  Dialogs().ExpectFile("OpenDialog", input);
  failure("アドオン・ソフトウェア内でエラーが発生しました。");
  app->ChooseMenuItem("AddonName", 2);
  EXPECT_EQ(explanation, "code = 137");

  AnswerImportOptions();
  failure("アドオン・ソフトウェアを取得できませんでした。");
  app->ChooseMenuItem("AddonName", 0);
  EXPECT_EQ(explanation, "Tool");

  AddonFolder().Child("conv").Delete();
  AnswerImportOptions();
  failure("アドオン・プログラムを取得できませんでした。v");
  app->ChooseMenuItem("AddonName", 1);

  AnswerImportOptions(/*confirm=*/false);
  app->ChooseMenuItem("AddonName", 1);

  EXPECT_EQ(app->pWEcnt, 0);
  EXPECT_TRUE(RunFolders().empty());
}

// A file's headings and rows as the reader gives them back, cells joined by "|".
std::vector<std::string> SavedRows(const std::string& path) {
  const ListDocumentRead read = LoadListDocument(path);
  EXPECT_TRUE(read) << path;
  const ListDocument& doc = read.document;
  std::vector<std::string> rows(1);
  for (size_t c = 0; c < doc.ColumnCount(); ++c) rows[0] += (c ? "|" : "") + doc.columns[c].heading;
  for (size_t r = 0; r < doc.RowCount(); ++r) {
    std::string row;
    for (size_t c = 0; c < doc.ColumnCount(); ++c) row += (c ? "|" : "") + std::string(doc.Cell(r, c));
    rows.push_back(row);
  }
  return rows;
}

// The window a close question asks about, from its message.
std::string Asked(const std::string& message) {
  const size_t open = message.find("「"), close = message.find("」");
  return open == std::string::npos || close == std::string::npos ? message
                                                                 : message.substr(open + 3, close - open - 3);
}

// A quit that comes while an import add-on runs, once its progress is up and the event
// loop runs beneath the wait (another window's Quit, a session's end), waits for the
// add-on: no window is asked or closed under it, the document it makes opens, and then
// every window is asked as in any quit, that document first, the one changed before
// after it.
TEST_F(AddonImportTest, AQuitDuringTheRunWaitsForTheAddonsDocument) {
  const fw::FolderItem gate = work_.Child("gate");
  // It runs until the test lets it go, however busy the machine: long past the moment
  // its progress shows. A bound of its own ends it should the test never do so.
  AddOn("conv", "#!/bin/sh\n"
                "[ $# -eq 0 ] && { echo 'Conv,1.0,import,UTF-8'; exit 0; }\n"
                "i=0; until [ -e '" + gate.AbsolutePath() + "' ] || [ $i -ge 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
                "printf '品名,数\\nりんご,3\\n'\n");
  StartWithAddons();
  ListWin& b = NewDoc({"名前"}, 1);
  const std::string bPath = work_.Child("b.zlv").AbsolutePath();
  Dialogs().ExpectFile("SaveDialog", bPath);
  Choose("FileSaveAs");
  const std::string bSaved = ReadAll(fw::FolderItem(bPath));
  Choose("TableAddRow");
  ASSERT_TRUE(b.Modified());

  std::vector<std::string> seen;  // what happened, in order
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    bool progress = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      progress = progress || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
    if (!progress) return;
    user.stop();
    seen.push_back("quit");
    app->ChooseMenuItem("FileQuit");
    EXPECT_FALSE(b.IsClosed());
    EXPECT_FALSE(app->QuitDone());
    seen.push_back("add-on let go");
    EXPECT_TRUE(fw::AtomicFile::WriteFile(gate, "").ok);
  });
  user.start();

  const std::string input = WriteFile("sales.csv", "ignored");
  const std::string kept = work_.Child("sales.zlv").AbsolutePath();
  auto question = [&seen](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    seen.push_back(Asked(m.Message));
    m.Press(Asked(m.Message) == "sales" ? m.ActionButton : m.AlternateButton);  // 保存する, 保存しない
  };
  AnswerImportOptions();
  Dialogs().ExpectFile("OpenDialog", input);
  Dialogs().Expect("MessageDialog", question);
  Dialogs().ExpectFile("SaveDialog", kept);
  Dialogs().Expect("MessageDialog", question);
  app->ChooseMenuItem("AddonName", 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app->QuitDone() || !app->Quitting(); }, 60000));
  user.stop();

  EXPECT_EQ(seen, (std::vector<std::string>{"quit", "add-on let go", "sales", "b.zlv"}));
  EXPECT_TRUE(app->QuitDone());
  EXPECT_EQ(SavedRows(kept), (std::vector<std::string>{"品名|数", "りんご|3"}));
  EXPECT_EQ(ReadAll(fw::FolderItem(bPath)), bSaved);
  EXPECT_TRUE(RunFolders().empty());
}

}  // namespace

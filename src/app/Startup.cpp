#include "app/Startup.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "history/UndoLeftovers.h"
#include "platform/FolderItem.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "util/Caution.h"
#include "util/DebugConsole.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {

constexpr const char* kNotHandedOver = "起動中の Zelvo に書類を渡せませんでした。もう一度開いてください。";
constexpr const char* kNotHandedOverList = "渡せなかった書類:";
// The most names of documents not handed over a message box lists.
constexpr size_t kNamesShown = 5;

// Said in a message box too: a launch from the desktop or a file manager has no
// terminal. When part of a long launch went over, only the rest is named, so that
// opening again hands nothing over twice.
void TellNotHandedOver(const std::vector<std::string>& documents, const std::vector<std::string>& left) {
  std::fprintf(stderr, "zelvo: %s\n", kNotHandedOver);
  std::string explanation;
  if (left.size() < documents.size()) {
    std::fprintf(stderr, "zelvo: %s\n", kNotHandedOverList);
    explanation = kNotHandedOverList;
    for (size_t i = 0; i < left.size(); ++i) {
      std::fprintf(stderr, "%s\n", left[i].c_str());
      if (i < kNamesShown) explanation += "\n" + fw::FolderItem(left[i]).DisplayName();
    }
    if (left.size() > kNamesShown) explanation += "\nほか " + std::to_string(left.size() - kNamesShown) + " 件";
  }
  gCautionDlg1(nullptr, kNotHandedOver, explanation);
}

}  // namespace

std::unique_ptr<class App> StartApplication() {
  FileTypes::Initialize();
  RemoveEndedRunsUndoFolders();
  auto app = std::make_unique<class App>();
  app->SetMenuBar(BuildMenuBar1());
  ApplicationAddMenuHandlers();
  app->CreateDefaultWindow();
  return app;
}

bool ListenForLaunches(fw::SingleInstance& instance, class App& app) {
  return instance.Listen([&app](const std::vector<std::string>& handed) {
    if (handed.empty()) {
      if (fw::Window* front = app.FrontWindow()) front->Show();
      return;
    }
    for (const auto& path : handed) app.Event_OpenDocument(path);
  });
}

int RunApplication(int argc, char** argv) {
  // Paths are made absolute here: the running program has another current folder.
  std::vector<std::string> documents;
  for (int i = 1; i < argc; ++i) documents.push_back(fw::FolderItem(argv[i]).AbsolutePath());

  // From the hand-off on, the instance holds the lock that makes this launch the one
  // program, until it ends: a launch meanwhile waits for it to listen.
  fw::SingleInstance instance;
  switch (instance.HandOff(documents)) {
    case fw::HandOffResult::Taken:
      return 0;
    case fw::HandOffResult::Refused:
      // The running program never said it took them: they do not open, and the
      // launcher must not think otherwise.
      TellNotHandedOver(documents, instance.NotHandedOver());
      return 1;
    case fw::HandOffResult::NoneRunning:
      break;
  }

  std::unique_ptr<class App> app = StartApplication();
  ListenForLaunches(instance, *app);
  if (!instance.Problem().empty()) std::fprintf(stderr, "zelvo: %s\n", instance.Problem().c_str());
  const int code = app->Run(documents);
  ReleaseWindows();
  return code;
}

void ReleaseWindows() {
  for (const auto& window : gIwinS)
    if (window) window->Close();
  gIwinS.assign(1, nullptr);
  if (gDebugConsole) gDebugConsole->Close();
  gDebugConsole.reset();
}

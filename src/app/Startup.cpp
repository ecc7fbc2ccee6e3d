#include "app/Startup.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "history/UndoLeftovers.h"
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/KeyCodes.h"
#include "platform/Launch.h"
#include "platform/Settle.h"
#include "platform/SingleInstance.h"
#include "platform/SpecialFolder.h"
#include "platform/Timer.h"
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

// How often documents still to open look again whether a quit was cancelled.
constexpr int kQuittingLookMs = 100;

// The documents later launches handed over, opened one a turn of the event loop in the
// order the launches came. A launch made meanwhile is read between two documents,
// before the next opens; its sender would otherwise wait on every open ahead of it.
// One open at a time: a dialog that an open shows (a damaged file's message, the
// multi-line question) runs the event loop, and a document opened under it would come
// before the one that asked.
class HandedDocuments {
 public:
  HandedDocuments(fw::SingleInstance& instance, class App& app) : instance_(instance), app_(app) {
    lookAgain_.SetPeriod(kQuittingLookMs);
    lookAgain_.Action = [this] { Schedule(); };
  }

  // The launch goes with each of its documents, and ends its start-up sequence once
  // the last of them has opened.
  void Add(const std::vector<std::string>& documents, const std::shared_ptr<fw::Launch>& launch) {
    for (const std::string& path : documents) queue_.push_back({path, launch, false});
    Schedule();
  }

  // Nothing opens before the program is open: a launch handed over while it starts
  // (under its first-run message, say) comes after the program's own launch, which
  // began as this process did.
  void Start(const std::vector<std::string>& own) {
    const auto launch = std::make_shared<fw::Launch>(fw::Launch::OwnStartupId(), fw::Launch::Began());
    for (auto it = own.rbegin(); it != own.rend(); ++it) queue_.push_front({*it, launch, true});
    ownLeft_ = own.size();
    started_ = true;
    if (own.empty()) app_.DefaultWindowFollowDocuments();
    Schedule();
  }

 private:
  void Schedule() {
    if (!started_ || scheduled_ || opening_ || queue_.empty()) return;
    scheduled_ = true;
    // What the user typed before the document opens counts in where it comes up, though
    // the program had no turn to read it yet.
    instance_.AfterLaunchesRead([this, alive = std::weak_ptr<bool>(alive_)] {
      fw::Launch::AfterInputSoFar([this, alive] {
        if (!alive.lock()) return;
        scheduled_ = false;
        OpenNext();
      });
    });
  }

  void OpenNext() {
    if (opening_ || queue_.empty()) return;
    // Nothing opens while the windows are asked whether they may close: the rest opens
    // if the user cancels the quit, and goes with the program if not.
    if (app_.Quitting()) {
      if (!app_.QuitDone()) lookAgain_.SetMode(fw::Timer::ModeSingle);
      return;
    }
    // Nor under a dialog: the new window would stand over the question the user is
    // answering, and take the keys meant for it.
    if (!fw::Settled()) {
      fw::WhenSettled([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) Schedule();
      });
      return;
    }
    Handed next = std::move(queue_.front());
    queue_.pop_front();
    opening_ = true;
    {
      fw::ShownForALaunch launch(std::move(next.launch));
      app_.Event_OpenDocument(next.path);
      // A document that stands behind the one the user types in leaves that one checked
      // in the Window menu.
      if (auto* front = dynamic_cast<ListWin*>(app_.FrontWindow()); front && !front->IsClosed())
        app_.MenuCheckDoc(front->pNo);
    }
    opening_ = false;
    // None of the start's own documents may have opened (a damaged file, say): the
    // window that holds the menus then shows, once every one of them was tried.
    if (next.own && --ownLeft_ == 0) app_.DefaultWindowFollowDocuments();
    Schedule();
  }

  fw::SingleInstance& instance_;
  class App& app_;
  struct Handed {
    std::string path;
    std::shared_ptr<fw::Launch> launch;
    bool own;  // one of the start's own documents
  };
  std::deque<Handed> queue_;
  size_t ownLeft_ = 0;  // the start's own documents still to be tried
  bool started_ = false;
  bool scheduled_ = false;  // the next open waits for its turn
  bool opening_ = false;
  fw::Timer lookAgain_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<class App> StartApplication(bool documentsToCome) {
  FileTypes::Initialize();
  RemoveEndedRunsUndoFolders();
  fw::KeepLeftoverNotesIn(fw::SpecialFolder::State().Child("Zelvo").Child("leftovers"));
  auto app = std::make_unique<class App>();
  // From the first window on, for a message answered as the program starts counts in
  // where its documents come up, as the window manager counts it.
  fw::Keyboard::Track();
  app->SetMenuBar(BuildMenuBar1());
  ApplicationAddMenuHandlers();
  app->CreateDefaultWindow(documentsToCome);
  // Temporary files that a killed print or save, or a folder that turned read-only
  // under a failed one, left beside their files. Aside, once the window is up: a noted
  // folder on a file system that does not answer must not keep this start, the
  // launches waiting for it, nor the program's end from going on.
  fw::StartRemovingNotedLeftovers();
  return app;
}

DocumentOpener ListenForLaunches(fw::SingleInstance& instance, class App& app) {
  auto documents = std::make_shared<HandedDocuments>(instance, app);
  const bool listening = instance.Listen([&app, documents](const fw::SingleInstance::HandedOver& handed) {
    auto launch = std::make_shared<fw::Launch>(handed.startupId, handed.launchTime);
    if (handed.documents.empty()) {
      fw::Launch::AfterInputSoFar([&app, launch] {
        fw::ShownForALaunch shown(launch);
        if (fw::Window* front = app.FrontWindow()) front->Show();
      });
      return;
    }
    documents->Add(handed.documents, launch);
  });
  if (!listening) return {};
  // A launch made while the program quits is told to ask again: the documents open here
  // if the quit is cancelled, and in the next program if it is not.
  instance.AnswerLaterWhile([&app] { return app.Quitting(); });
  return [documents](const std::vector<std::string>& own) { documents->Start(own); };
}

int RunApplication(int argc, char** argv) {
  // From the hand-off on, the instance holds the lock that makes this launch the one
  // program, until it ends: a launch meanwhile waits for it to listen.
  fw::SingleInstance instance;
  return RunApplication(argc, argv, instance);
}

int RunApplication(int argc, char** argv, fw::SingleInstance& instance) {
  // Paths are made absolute here: the running program has another current folder.
  std::vector<std::string> documents;
  for (int i = 1; i < argc; ++i) documents.push_back(fw::FolderItem(argv[i]).AbsolutePath());

  // When this launch began, for the running program to place its documents by: letters
  // the user typed there since came after it, though the hand-off comes in later.
  const uint32_t began = fw::Launch::Began();
  const fw::HandOffResult handed = instance.HandOff(documents, fw::Launch::OwnStartupId(), began);
  // The running program ends the launcher's sequence where the id went with the
  // documents; this launch ends it otherwise, as it ends.
  if (instance.CarriedStartupId()) fw::Launch::OwnStartupIdHandedOver();
  switch (handed) {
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

  std::unique_ptr<class App> app = StartApplication(!documents.empty());
  // This launch's own documents open in turns as later launches' do: a launch made while
  // they open is answered between two of them.
  const DocumentOpener openOwn = ListenForLaunches(instance, *app);
  if (!instance.Problem().empty()) std::fprintf(stderr, "zelvo: %s\n", instance.Problem().c_str());
  const int code = app->Run(documents, openOwn);
  // Launches from now on wait for this program to end and become the next one, rather
  // than meet a program that will never open them.
  instance.StopListening();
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

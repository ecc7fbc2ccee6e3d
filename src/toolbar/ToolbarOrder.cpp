// The application's toolbar order: its default, and the file that keeps it between runs,
// read at start-up and written at quit.
#include "app/App.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/SpecialFolder.h"
#include "toolbar/ToolbarOrderFile.h"
#include "util/Caution.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {
const char* const kOrderFileName = "toolbaritem";
const char* const kOrderNotSaved = "ツールバーの設定を保存できませんでした。";

fw::FolderItem PreferencesFolder() { return fw::SpecialFolder::Preferences().Child(gPrefName); }
}  // namespace

void App::InitToolbarOrder() { pToolbarOrder = DefaultToolbarOrder(); }

void App::OpenToolbarItem() {
  fw::FolderItem folder = PreferencesFolder();
  if (!folder.Directory()) return;
  fw::FolderItem file = folder.Child(kOrderFileName);
  if (!file.Exists()) return;
  std::unique_ptr<fw::BinaryStream> stream = fw::BinaryStream::Open(file);
  // A file that cannot be read or makes no sense leaves the toolbar as a first run has it.
  std::optional<std::vector<int32_t>> order;
  if (stream) order = ParseToolbarOrder(stream->Data());
  pToolbarOrder = order ? *order : DefaultToolbarOrder();
}

void App::SaveToolbarItem() {
  fw::FolderItem folder = PreferencesFolder();
  if (!folder.Directory()) return;
  fw::FolderItem file = folder.Child(kOrderFileName);
  const fw::FileResult written = fw::AtomicFile::WriteFile(file, ToolbarOrderBytes(pToolbarOrder));
  if (!written) {
    gCautionDlg1(nullptr, kOrderNotSaved, written.message);
    return;
  }
  FileTypes::SetFileType(file, FileTypes::pPrefFile);
}

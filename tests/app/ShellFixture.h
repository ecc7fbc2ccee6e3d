#pragma once
// A running shell for each test: the application object with its menu bar, handlers and
// default window, after its Open event, over fresh globals and an empty preferences
// folder. Helpers read the Window menu and write small document heads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "document/ListWin.h"

namespace zelvotest {

class ShellTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Quits nothing: drops the running shell and starts a new one, as a restart does.
  void Restart();

  // The captions of the Window menu's document items that show, in menu order.
  std::vector<std::string> WindowMenu() const;
  // The window registered in a slot.
  ListWin& Doc(int slot) const;
  // A folder of this test for documents.
  std::string Folder() const { return folder_; }
  // Writes the head of a list document (header, settings count, settings 0 to 3).
  std::string WriteHead(const std::string& name, const std::string& header = "zelvo:1",
                        const std::string& linesPerCell = "0");
  std::string WriteFile(const std::string& name, const std::string& bytes);
  std::string PrefFolder() const;

  std::unique_ptr<class App> app;

 private:
  void Stop();
  std::string folder_;
};

}  // namespace zelvotest

// Test entry point: an offscreen Qt application in a private home, so tests never read
// or write the user's real preferences and draw the same pixels on every machine.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/FreshGlobals.h"
#include "support/ModalAnswerer.h"

namespace {

std::string MakePrivateHome() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelvo-test-XXXXXX";
  char* dir = mkdtemp(pattern.data());
  if (!dir) std::abort();
  std::string home = dir;
  for (const char* sub : {"/config", "/data", "/state", "/tmp", "/home"}) {
    std::string path = home + sub;
    mkdir(path.c_str(), 0700);
  }
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
  setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  setenv("HOME", (home + "/home").c_str(), 1);
  setenv("ZELVO_TEST_ROOT", home.c_str(), 1);
  return home;
}

// Every run makes its own home; without this a few runs leave hundreds behind.
struct RemoveAtExit {
  std::string folder;
  ~RemoveAtExit() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_QPA_FONTDIR", "/usr/share/fonts/opentype/ipafont-gothic", 0);
  const RemoveAtExit home{MakePrivateHome()};
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setFont(QFont("IPAGothic", 12));
  testing::AddGlobalTestEnvironment(new zelvotest::ModalEnvironment);
  testing::UnitTest::GetInstance()->listeners().Append(zelvotest::FreshGlobalsListener());
  return RUN_ALL_TESTS();
}

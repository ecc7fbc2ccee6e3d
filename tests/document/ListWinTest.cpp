// What the shell relies on of a document window: shown at once, untitled, wider than
// any other window, and closed through its own Close item.
#include "app/MenuBar1.h"
#include "app/ShellFixture.h"

namespace {

using ListWinTest = zelvotest::ShellTest;

TEST_F(ListWinTest, ANewWindowShowsUntitledAndClosesThroughItsMenuItem) {
  ASSERT_FALSE(app->ChooseMenuItem("FileNew"));
  ListWin& doc = Doc(0);
  EXPECT_TRUE(doc.Visible());
  EXPECT_EQ(doc.Title(), "名称未設定");
  EXPECT_EQ(doc.MinWidth, 420);
  EXPECT_FALSE(doc.pImport);
  app->RefreshMenus();
  EXPECT_TRUE(FileClose()->Enabled);
  EXPECT_TRUE(app->ChooseMenuItem("FileClose"));
  EXPECT_TRUE(doc.IsClosed());
  EXPECT_EQ(app->pWEcnt, 0);
  // With no document in front the Close item is not available.
  app->RefreshMenus();
  EXPECT_FALSE(FileClose()->Enabled);
}

}  // namespace

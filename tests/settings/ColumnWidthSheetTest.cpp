// The width sheet of "列幅をリセット...": Return confirms and Escape cancels, from its field.
#include "settings/ListWinColW.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using ColumnWidthSheetTest = SettingsTest;

TEST_F(ColumnWidthSheetTest, ReturnConfirmsAndEscapeCancels) {
  for (const char* key : {"Return", "Escape"}) {
    ListWin& w = NewDoc({"a", "b"}, 1);
    SelectColumn(w, 0);
    AnswerWindow<ListWinColW>([key](ListWinColW& d) {
      d.EditField1.SetText("80");
      zelvotest::Key(d.EditField1, key);
      EXPECT_EQ(d.pReturn, std::string(key) == "Return");
    });
    Choose("OpResetColW");
    const int width = std::string(key) == "Return" ? 80 : 100;
    EXPECT_EQ(Widths(w), (std::vector<int>{width, width})) << key;
    // The next use starts from a new sheet: the caller's width, not the one typed.
    std::string offered;
    AnswerWindow<ListWinColW>([&](ListWinColW& d) {
      offered = d.EditField1.Text();
      d.PushButton1.Push();
    });
    Choose("OpResetColW");
    EXPECT_EQ(offered, std::to_string(width)) << key;
  }
}

}  // namespace
}  // namespace settingstest

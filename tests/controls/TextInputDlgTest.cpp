// The count input dialog: Return confirms, Escape cancels, each use starts from the
// layout, and counts are read with a range check.
#include <gtest/gtest.h>


#include "controls/TextInputDlg.h"
#include "platform/WindowModal.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"

namespace {

using zelvotest::Dialogs;

// Types the text into the field and presses a key in it, as the user would.
void AnswerWith(const std::string& text, const std::string& key, std::string* prompt = nullptr) {
  Dialogs().Expect("Window", [=](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class TextInputDlg&>(dynamic_cast<fw::WindowModal&>(d).window);
    if (prompt) *prompt = dlg.StaticText1.Text();
    EXPECT_EQ(dlg.EditField1.Text(), "");
    for (char c : text) dlg.EditField1.TypeKey(std::string(1, c));
    zelvotest::Key(dlg.EditField1, key);
    d.answered = true;
  });
}

TEST(TextInputDlgTest, ReturnConfirmsEscapeCancelsAndEachUseStartsAfresh) {
  const struct {
    const char* typed;
    const char* key;
    bool confirmed;
  } cases[] = {
      {"12", "Return", true},
      {"", "Return", true},
      {"5", "Escape", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string prompt;
    AnswerWith(c.typed, c.key, &prompt);
    class TextInputDlg& dlg = TextInputDlg();
    dlg.ShowModal();
    EXPECT_EQ(prompt, "行数を入力して下さい。(1〜9999)");
    EXPECT_EQ(dlg.pReturn, c.confirmed);
    EXPECT_FALSE(dlg.Visible());
    EXPECT_EQ(dlg.EditField1.Text(), c.typed);
    dlg.Close();
  }
  // A changed prompt lasts only until the dialog is closed.
  TextInputDlg().StaticText1.SetText("列数を入力して下さい。(総計64迄)");
  TextInputDlg().Close();
  EXPECT_EQ(TextInputDlg().StaticText1.Text(), "行数を入力して下さい。(1〜9999)");
  EXPECT_FALSE(TextInputDlg().pReturn);
  TextInputDlg().Close();
}

// Each prompt names the range the caller accepts, so none may be cut off.
TEST(TextInputDlgTest, BothPromptsShowWhole) {
  class TextInputDlg& dlg = TextInputDlg();
  for (const char* prompt : {"行数を入力して下さい。(1〜9999)", "列数を入力して下さい。(総計64迄)"}) {
    SCOPED_TRACE(prompt);
    dlg.StaticText1.SetText(prompt);
    EXPECT_TRUE(zelvotest::FitsOnOneLine(dlg.StaticText1, prompt));
  }
  dlg.Close();
}

TEST(TextInputDlgTest, CountsOutsideThirtyTwoBitsAreRefusedNotWrapped) {
  const struct {
    const char* text;
    std::optional<int32_t> count;
  } cases[] = {
      {"12", 12},     {"", 0},          {"abc", 0},           {"7 rows", 7},
      {"3.9", 3},     {"-4", -4},       {"2147483647", 2147483647},
      {"2147483648", std::nullopt},     {"99999999999999999999", std::nullopt},
      {"-2147483649", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CountFromText(c.text), c.count) << c.text;
  // What a caller does with the largest count: added in 64 bits, it stays far above 64.
  EXPECT_GT(int64_t{*CountFromText("2147483647")} + 3, 64);
}

}  // namespace

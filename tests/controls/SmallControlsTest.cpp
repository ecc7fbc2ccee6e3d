#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ClrCanvas.h"
#include "controls/TextFieldJP.h"
#include "platform/ColorPicker.h"
#include "platform/Picture.h"
#include "platform/Window.h"
#include "support/ModalAnswerer.h"

namespace {

TEST(TextFieldJPTest, KeysKeepTheSelectionAndReachTheOwner) {
  fw::Window window;
  TextFieldJP field(window);
  field.SetText("検索文字列");
  std::vector<std::string> seen;
  field.KeyDown = [&](const std::string& key) {
    seen.push_back("down " + key);
    return key == "x";  // the owner takes "x"
  };
  field.KeyUp = [&](const std::string& key) { seen.push_back("up " + key); };

  // A selection the user is making stays through key-downs and key-ups alike, a
  // key-up with no key-down before it (Shift let go) included.
  field.SetSelection(1, 2);
  field.Event_KeyUp("");
  EXPECT_FALSE(field.Event_KeyDown("a"));
  field.Event_KeyUp("a");
  EXPECT_EQ(field.SelStart(), 1);
  EXPECT_EQ(field.SelLength(), 2);
  field.SetSelection(3, 0);
  field.Event_KeyUp("a");
  EXPECT_EQ(field.SelStart(), 3);
  EXPECT_EQ(field.SelLength(), 0);

  // Typing goes through the field's key-down: the owner's "x" is not inserted.
  field.SetSelection(5, 0);
  field.TypeKey("x");
  field.TypeKey("!");
  EXPECT_EQ(field.Text(), "検索文字列!");
  EXPECT_EQ(seen.front(), "up ");
  EXPECT_EQ(seen.back(), "down !");

  // Without handlers the key is simply typed.
  TextFieldJP plain(window);
  plain.TypeKey("あ");
  EXPECT_EQ(plain.Text(), "あ");
}

TEST(ClrCanvasTest, PickingAndDrawingTheColour) {
  fw::Window window;
  ClrCanvas swatch(window);
  swatch.SetBounds(10, 10, 25, 20);
  EXPECT_EQ(swatch.Caption, "色を指定して下さい。");
  swatch.Clr = 18 * 65536 + 52 * 256 + 86;
  EXPECT_EQ(swatch.ClrItoC(swatch.Clr), Color(18, 52, 86));
  for (Color c : {Color(0, 0, 0), Color(255, 255, 255), Color(1, 254, 128)})
    EXPECT_EQ(swatch.ClrItoC(swatch.ClrCtoI(c)), c);

  // Cancelled: the colour stays. Confirmed: the chosen one is kept.
  std::string prompt;
  zelvotest::Dialogs().Expect("ColorPicker", [&](fw::ModalDialog& d) {
    auto& picker = dynamic_cast<fw::ColorPickerDialog&>(d);
    prompt = picker.Prompt;
    EXPECT_EQ(picker.Initial, (fw::Color{18, 52, 86}));
    picker.Cancel();
  });
  EXPECT_FALSE(swatch.Event_MouseDown(3, 3));
  EXPECT_EQ(swatch.Clr, 18 * 65536 + 52 * 256 + 86);
  EXPECT_EQ(prompt, "色を指定して下さい。");
  zelvotest::Dialogs().Expect("ColorPicker", [](fw::ModalDialog& d) {
    dynamic_cast<fw::ColorPickerDialog&>(d).Choose({200, 10, 0});
  });
  swatch.Event_MouseDown(3, 3);
  EXPECT_EQ(swatch.Clr, 200 * 65536 + 10 * 256);

  // The colour fills the 23 × 18 pixels inside a one-pixel black frame.
  fw::Picture picture(25, 20);
  swatch.Event_Paint(picture.Graphics());
  struct Px { int x, y; fw::Color c; };
  for (Px p : std::vector<Px>{{0, 0, {0, 0, 0}}, {24, 19, {0, 0, 0}}, {1, 1, {200, 10, 0}},
                              {23, 18, {200, 10, 0}}, {12, 0, {0, 0, 0}}})
    EXPECT_EQ(picture.Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

}  // namespace

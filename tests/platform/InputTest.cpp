// The test harness's keys reach widgets and menu shortcuts as a person's would.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "support/Input.h"

namespace {

TEST(Input, KeysTypeIntoFieldsAndFireMenuShortcuts) {
  fw::Application app;
  auto bar = std::make_shared<fw::MenuBar>();
  auto* menu = bar->Root().Append(std::make_unique<fw::MenuItem>("EditMenu", "編集"));
  auto* item = menu->Append(std::make_unique<fw::MenuItem>("EditKey", "キー"));
  item->Shortcut = "Ctrl+K";
  app.SetMenuBar(bar);
  int fired = 0;
  app.AddMenuHandler("EditKey", [&] { ++fired; return true; });

  fw::Window w;
  fw::TextField field(w);
  w.Show();
  field.SetFocus();
  zelvotest::Key(field, "a");
  zelvotest::Key(field, "b");
  zelvotest::Type(field, "日本");
  EXPECT_EQ(field.Text(), "ab日本");
  zelvotest::Key(field, "K", zelvotest::Ctrl);
  EXPECT_EQ(fired, 1);
  item->AutoEnable = false;  // now disabled at every refresh: the shortcut must not fire
  zelvotest::Key(field, "K", zelvotest::Ctrl);
  EXPECT_EQ(fired, 1);
}

}  // namespace

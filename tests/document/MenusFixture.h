#pragma once
// Small documents in windows made through the File menu, menu items chosen the way a
// user chooses them (only while enabled), header gestures sent to the real header, and
// what a test reads back of the grid and the operation log.
#include <string>
#include <vector>

#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "controls/TextInputDlg.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/WindowModal.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace rowcol {

// A column's settings: width, alignment, digits, automatic digits, colour, bold,
// italic, underline, kind, heading.
inline std::string Settings(int kind, const std::string& heading, int width = 100) {
  const std::string t = gUsep2;
  return std::to_string(width) + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
         "false" + t + "false" + t + "false" + t + std::to_string(kind) + t + heading;
}

inline std::string Record(int code, const std::vector<std::string>& fields) {
  std::string r = std::to_string(code);
  for (const std::string& f : fields) r += gUsep1 + f;
  return r;
}

inline std::string Tabbed(const std::vector<std::string>& fields) {
  std::string s;
  for (size_t i = 0; i < fields.size(); ++i) s += (i ? gUsep2 : std::string()) + fields[i];
  return s;
}

// Answers a count or width dialog with a text, or cancels it when text is null.
template <class Dialog>
void AnswerField(const char* text) {
  zelvotest::Dialogs().Expect("Window", [text](fw::ModalDialog& d) {
    auto& dlg = static_cast<Dialog&>(static_cast<fw::WindowModal&>(d).window);
    if (text) {
      dlg.EditField1.SetText(text);
      dlg.PushButton2_Action();
    } else {
      dlg.PushButton1_Action();
    }
    d.answered = true;
  });
}
inline void AnswerCount(const char* text) { AnswerField<class TextInputDlg>(text); }

// Expects the one-button caution with this message.
inline void ExpectCaution(const std::string& message) {
  zelvotest::Dialogs().Expect("MessageDialog", [message](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    EXPECT_EQ(m.Message, message);
    m.Press(m.ActionButton);
  });
}

class DocTest : public zelvotest::ShellTest {
 protected:
  // A new document whose columns carry these headings (one starting with "☑" holds
  // checkboxes) and whose text cell (r, c) reads "r,c"; unchanged, its log at its start.
  ListWin& NewDoc(const std::vector<std::string>& headings, int rows) {
    app->ChooseMenuItem("FileNew");
    ListWin& w = Doc(app->pWcnt - 1);
    ListBoxEx& grid = *w.ListBox1;
    for (size_t c = 0; c < headings.size(); ++c) {
      int kind = headings[c].rfind("☑", 0) == 0 ? 1 : 0;
      if (c == 0) grid.AddColumn0(Settings(kind, headings[c]), "");
      else grid.AddColumn(Settings(kind, headings[c]), "");
    }
    w.head->Column = !headings.empty();
    grid.AddRows(rows);
    grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
    for (int r = 0; r < rows; ++r)
      for (size_t c = 0; c < headings.size(); ++c)
        if (grid.myCellKind[c] != 1) grid.SetCell(r, static_cast<int>(c), std::to_string(r) + "," + std::to_string(c));
    w.SetDone();
    w.wChanged(false);
    zelvotest::ProcessEvents();
    return w;
  }

  bool Enabled(const std::string& name) {
    app->RefreshMenus();
    fw::MenuItem* item = MenuBar1().Item(name);
    return item && item->Enabled && item->Visible;
  }
  // Chooses an item from the menu bar; it has to be available, as for a user.
  void Choose(const std::string& name) {
    ASSERT_TRUE(Enabled(name)) << name;
    app->ChooseMenuItem(name);
  }
  // A click inside the cell, clear of its borders.
  static void ClickCell(ListWin& w, int row, int column, int modifiers = zelvotest::NoMod) {
    const ListBoxEx& g = *w.ListBox1;
    zelvotest::Click(*w.ListBox1, g.ColumnLeft(column) + 6, g.RowTop(row) + 4, modifiers);
  }
  void SaveAs(const std::string& path) {
    zelvotest::Dialogs().ExpectFile("SaveDialog", path);
    Choose("FileSaveAs");
  }
  // Chooses the item until it turns off, as a user runs Undo until nothing is left; at
  // most `most` times, so that a fault that keeps it on fails the test instead of hanging it.
  testing::AssertionResult ChooseUntilOff(const std::string& name, int most) {
    for (int i = 0; i < most && Enabled(name); ++i) Choose(name);
    if (!Enabled(name)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " is still on after choosing it " << most << " times";
  }

  // A point on a heading, in the header's own coordinates, clear of its borders.
  static int HeadingX(ListWin& w, int column) { return w.ListBox1->ColumnLeft(column) + 20; }
  static void SelectColumn(ListWin& w, int column) {
    // A user's separate clicks, not the two halves of a double click.
    gTic = fw::Ticks() - 4 * fw::DoubleClickTicks();
    zelvotest::Move(*w.head, HeadingX(w, column), 10, false);
    zelvotest::Click(*w.head, HeadingX(w, column), 10);
  }

  static std::string LastRecord(ListWin& w) {
    const UndoLog& log = w.undo->log;
    return log.pUndoOpIndex > 0 ? log.pUndoOp[log.pUndoOpIndex - 1] : std::string();
  }
  static int Records(ListWin& w) { return w.undo->log.pUndoOpIndex; }

  static std::vector<std::string> Column(ListWin& w, int c) {
    std::vector<std::string> v;
    for (int r = 0; r < w.ListBox1->ListCount(); ++r) v.push_back(w.ListBox1->Cell(r, c));
    return v;
  }
  static std::vector<std::string> Headings(ListWin& w) {
    std::vector<std::string> v;
    for (int c = 0; c < w.DocColumnCount(); ++c) v.push_back(w.ListBox1->Heading(c));
    return v;
  }
  static std::vector<int> Widths(ListWin& w) {
    return std::vector<int>(w.ListBox1->ColumnWidth.begin(), w.ListBox1->ColumnWidth.end());
  }
};

}  // namespace rowcol

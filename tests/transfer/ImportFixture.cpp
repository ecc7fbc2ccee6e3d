/*
 * Runs the import command the way a user does. ExpectOptions queues an answer for the options
 * dialog, and Import queues that answer and then the Open dialog's path before it chooses the menu
 * item, so both answers are ready when the command asks for them. Headings and Rows read the
 * resulting grid back through ListBox1.
 */
#include "transfer/ImportFixture.h"

#include "controls/ListBoxEx.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"
#include "transfer/ListWinImport.h"
#include "util/Globals.h"

namespace zelvotest {

// choice.radio must be 1, 2 or 3. The lambda copies choice because it runs later, once the dialog
// opens.
void ImportTest::ExpectOptions(const ImportChoice& choice) {
  Dialogs().Expect("Window", [choice](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class ListWinImport&>(dynamic_cast<fw::WindowModal&>(d).window);
    fw::RadioButton* radios[] = {&dlg.RadioButton1, &dlg.RadioButton2, &dlg.RadioButton3};
    radios[choice.radio - 1]->SetValue(true);
    dlg.CheckBoxC.SetValue(choice.comma);
    dlg.CheckBoxT.SetValue(choice.tab);
    dlg.CheckBoxS.SetValue(choice.space);
    dlg.PopupMenu1.SetListIndex(choice.encoding);
    dlg.CheckBox1.SetValue(choice.head);
    dlg.CheckBox2.SetValue(choice.cutD);
    dlg.CheckBox3.SetValue(choice.cutZ);
    dlg.CheckBox4.SetValue(choice.bsc);
    dlg.Save.Push();
    d.answered = true;
  });
}

// If the command added no window, for example when the import failed, the count is unchanged and
// nullptr is returned.
ListWin* ImportTest::Import(const std::string& path, const ImportChoice& choice) {
  const size_t before = gIwinS.size();
  ExpectOptions(choice);
  Dialogs().ExpectFile("OpenDialog", path);
  app->ChooseMenuItem("FileImport");
  return gIwinS.size() > before ? gIwinS.back().get() : nullptr;
}

std::vector<std::string> ImportTest::Headings(const ListWin& w) {
  std::vector<std::string> out;
  for (int c = 0; c < w.ListBox1->ColumnCount(); ++c) out.push_back(w.ListBox1->Heading(c));
  return out;
}

// Each row gets one cell per list-box column, so short rows come back padded with whatever the
// grid holds.
std::vector<std::vector<std::string>> ImportTest::Rows(const ListWin& w) {
  std::vector<std::vector<std::string>> out;
  for (int r = 0; r < w.ListBox1->ListCount(); ++r) {
    out.emplace_back();
    for (int c = 0; c < w.ListBox1->ColumnCount(); ++c) out.back().push_back(w.ListBox1->Cell(r, c));
  }
  return out;
}

}  // namespace zelvotest

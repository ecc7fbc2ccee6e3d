// A document wider than the 64 columns a user may make (opened or imported so): Undo and
// Redo give back every column, for the limit belongs to the user's own commands.
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

class WideDocumentUndoTest : public DocTest {};

TEST_F(WideDocumentUndoTest, RemovingAColumnOfSeventyIsUndoneAndRedoneExactly) {
  std::vector<std::string> headings;
  for (int c = 0; c < 70; ++c) headings.push_back("h" + std::to_string(c));
  ListWin& w = NewDoc(headings, 2);
  const std::vector<std::string> before = DocumentState(w);
  SelectColumn(w, 5);
  Choose("TableDelCol");
  const std::vector<std::string> after = DocumentState(w);
  ASSERT_EQ(w.DocColumnCount(), 69);

  // Twice round: a replay that quietly failed would show only the second time.
  for (int round = 0; round < 2; ++round) {
    Choose("EditUndo");
    ASSERT_EQ(DocumentDiff(before, DocumentState(w)), "") << "undo " << round;
    Choose("EditRedo");
    ASSERT_EQ(DocumentDiff(after, DocumentState(w)), "") << "redo " << round;
  }
  Choose("EditUndo");
  EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");

  // The user's own command still meets the limit.
  zelvotest::Dialogs().Expect("MessageDialog", [](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    EXPECT_EQ(m.Message, "作成できる列は最大64列迄です。");
    m.Press(m.ActionButton);
  });
  Choose("TableAddCol");
  EXPECT_EQ(w.DocColumnCount(), 70);
}

}  // namespace
}  // namespace rowcol

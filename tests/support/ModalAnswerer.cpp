/*
 * Keeps one queue of expected dialogs for the whole process and answers each dialog the framework
 * raises from its front. ModalEnvironment::SetUp sends every fw::Modal dialog to Handle and adds a
 * listener that fails a test whose expectations are still queued when it ends, then clears them.
 * Handle takes one expectation per dialog, checks its kind, runs its answer and requires that
 * answer to mark the dialog answered.
 */
#include "support/ModalAnswerer.h"

namespace zelvotest {

namespace {
class LeftoverCheck : public testing::EmptyTestEventListener {
  // Reset runs whether or not the check failed, so one test's leftovers never fail the next test.
  void OnTestEnd(const testing::TestInfo&) override {
    auto& answerer = ModalAnswerer::Get();
    EXPECT_EQ(answerer.Pending(), 0u) << "expected dialogs never appeared";
    answerer.Reset();
  }
};
}  // namespace

ModalAnswerer& ModalAnswerer::Get() {
  static ModalAnswerer instance;
  return instance;
}

void ModalAnswerer::Expect(const std::string& kind, std::function<void(fw::ModalDialog&)> answer) {
  queue_.push_back({kind, std::move(answer)});
}

void ModalAnswerer::ExpectMessage(int role, std::string* messageSeen, std::string* explanationSeen) {
  Expect("MessageDialog", [role, messageSeen, explanationSeen](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    if (messageSeen) *messageSeen = m.Message;
    if (explanationSeen) *explanationSeen = m.Explanation;
    // A role of 2 presses ActionButton, 0 AlternateButton, and any other value CancelButton.
    m.Press(role == 2 ? m.ActionButton : role == 0 ? m.AlternateButton : m.CancelButton);
  });
}

void ModalAnswerer::ExpectMsgBox(std::string* messageSeen) {
  Expect("MsgBox", [messageSeen](fw::ModalDialog& d) {
    if (messageSeen) *messageSeen = dynamic_cast<fw::MsgBoxDialog&>(d).Message;
    d.answered = true;
  });
}

void ModalAnswerer::ExpectFile(const std::string& kind, const std::string& path) {
  Expect(kind, [path](fw::ModalDialog& d) {
    dynamic_cast<fw::FileDialog&>(d).Result = path;
    d.answered = true;
  });
}

void ModalAnswerer::Reset() {
  queue_.clear();
  answered_ = 0;
}

void ModalAnswerer::Handle(fw::ModalDialog& dialog) {
  if (queue_.empty()) {
    std::string text;
    if (auto* m = dynamic_cast<fw::MessageDialog*>(&dialog)) text = ": " + m->Message;
    if (auto* b = dynamic_cast<fw::MsgBoxDialog*>(&dialog)) text = ": " + b->Message;
    ADD_FAILURE() << "unexpected dialog " << dialog.Kind() << text;
    // Leave it as a dismissal so the code under test can go on and show more faults.
    if (auto* m = dynamic_cast<fw::MessageDialog*>(&dialog)) m->Result = m->DismissalButton();
    dialog.answered = true;
    return;
  }
  // The expectation is popped before its answer runs, so a dialog the answer itself raises meets
  // the following expectation.
  Expected next = std::move(queue_.front());
  queue_.pop_front();
  EXPECT_EQ(next.kind, dialog.Kind()) << "a different dialog appeared";
  next.answer(dialog);
  EXPECT_TRUE(dialog.answered) << "dialog " << dialog.Kind() << " was left unanswered";
  // The count rises even when the kind or answered check above failed.
  ++answered_;
}

void ModalEnvironment::SetUp() {
  fw::Modal::SetAnswerer([](fw::ModalDialog& d) { ModalAnswerer::Get().Handle(d); });
  testing::UnitTest::GetInstance()->listeners().Append(new LeftoverCheck);
}

}  // namespace zelvotest

#pragma once
// Answers dialogs for tests. Each test queues the dialogs it expects, in order, with
// what to answer; a dialog nobody expected, or one the answer leaves open, fails the
// test at once, and expectations left over fail it at its end.
#include <deque>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/Modal.h"

namespace zelvotest {

struct Expected {
  std::string kind;
  std::function<void(fw::ModalDialog&)> answer;
};

class ModalAnswerer {
 public:
  static ModalAnswerer& Get();
  void Expect(const std::string& kind, std::function<void(fw::ModalDialog&)> answer);
  // Shorthands for the common answers.
  // role: 2 action, 1 cancel, 0 alternate
  void ExpectMessage(int role, std::string* messageSeen = nullptr, std::string* explanationSeen = nullptr);
  void ExpectMsgBox(std::string* messageSeen = nullptr);
  void ExpectFile(const std::string& kind, const std::string& path);  // "" cancels
  size_t Pending() const { return queue_.size(); }
  int Answered() const { return answered_; }
  void Reset();
  void Handle(fw::ModalDialog& dialog);

 private:
  std::deque<Expected> queue_;
  int answered_ = 0;
};

inline ModalAnswerer& Dialogs() { return ModalAnswerer::Get(); }

// Installs the answerer for every test and checks that no expectation is left over.
class ModalEnvironment : public testing::Environment {
 public:
  void SetUp() override;
};

}  // namespace zelvotest

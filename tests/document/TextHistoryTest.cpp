#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/TextHistory.h"

namespace {

// A history of "a", "ab", "abc" in the cell (2, 3), with an empty slot (a key that
// changed nothing) between "a" and "ab".
TextHistory Typed() {
  TextHistory h;
  h.Begin(2, 3);
  h.Record("a", 1);
  h.Append();
  h.Append();
  h.Record("ab", 2);
  h.Append();
  h.Record("abc", 3);
  return h;
}

std::string Shown(const TextHistory& h) { return h.Texts()[h.Index()]; }

}  // namespace

TEST(TextHistory, StepsSkipEmptySlotsAndStopAtBothEnds) {
  struct Case { const char* steps; std::vector<std::string> shown; };
  // 'b' steps back, 'f' forward, "-" where the step is refused; an upper-case letter
  // types that letter in lower case after what the cell shows, '.' is a key that changes
  // nothing (a caret movement).
  const Case cases[] = {
      {"bbb", {"ab", "a", "-"}},
      {"bbff", {"ab", "a", "ab", "abc"}},
      {"f", {"-"}},
      {"bf", {"ab", "abc"}},
      {"bbfff", {"ab", "a", "ab", "abc", "-"}},
      {"ffb", {"-", "-", "ab"}},  // refused redos leave no gap before the last state
      {"bbXfYb", {"ab", "a", "ax", "-", "axy", "ax"}},  // a refused redo between typings
      {"b.Xb", {"ab", "ab", "abx", "ab"}},  // a caret movement after stepping back
      {"b.f", {"ab", "ab", "abc"}},
      {"b.b", {"ab", "ab", "a"}},
      {"bX.b", {"ab", "abx", "abx", "ab"}},
  };
  for (const Case& c : cases) {
    TextHistory h = Typed();
    std::string cell = Shown(h);
    std::vector<std::string> shown;
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'b' || *s == 'f') {
        const bool moved = *s == 'b' ? h.StepBack() : h.StepForward();
        if (moved) cell = Shown(h);
        shown.push_back(moved ? cell : "-");
        continue;
      }
      h.Append();
      if (*s != '.') {
        cell += static_cast<char>(*s - 'A' + 'a');
        h.Record(cell, static_cast<int32_t>(cell.size()));
      }
      shown.push_back(cell);
    }
    EXPECT_EQ(shown, c.shown) << c.steps;
  }
}

TEST(TextHistory, StepBackFromEmptySlotsAboveTheLastStateGoesToTheOneBefore) {
  TextHistory h = Typed();
  h.Append();  // keys that changed nothing after "abc"
  h.Append();
  ASSERT_TRUE(h.StepBack());
  EXPECT_EQ(Shown(h), "ab");
  TextHistory first;
  first.Begin(0, 0);
  first.Record("x", 1);
  EXPECT_FALSE(first.StepBack());
  EXPECT_EQ(first.Index(), 0);
}

TEST(TextHistory, RecordingAfterAStepBackDropsTheStatesAhead) {
  TextHistory h = Typed();
  ASSERT_TRUE(h.StepBack());
  h.Append();
  h.Record("abX", 3);
  EXPECT_FALSE(h.StepForward());
  h.ToLast();
  EXPECT_EQ(Shown(h), "abX");
}

TEST(TextHistory, SnapshotKeepsTheStatesUpToTheShownOneAndItsCell) {
  TextHistory h = Typed();
  ASSERT_TRUE(h.StepBack());
  TextHistory::Snapshot s = h.ToSnapshot(9, 9);
  EXPECT_EQ(s.texts, (std::vector<std::string>{"a", "", "ab"}));
  EXPECT_EQ(s.carets, (std::vector<int32_t>{1, -1, 2}));
  EXPECT_EQ(s.row, 2);
  EXPECT_EQ(s.column, 3);
  h.Append();  // a caret movement: no state of its own
  EXPECT_EQ(h.ToSnapshot(9, 9).texts, s.texts);

  TextHistory loaded;
  loaded.FromSnapshot(s);
  loaded.ToLast();
  ASSERT_TRUE(loaded.StepBack());
  EXPECT_EQ(Shown(loaded), "a");
  EXPECT_TRUE(loaded.BelongsTo(2, 3));
  EXPECT_FALSE(loaded.BelongsTo(2, 4));

  TextHistory cellless;  // a history from no cell takes the cell it is saved for
  EXPECT_EQ(cellless.ToSnapshot(5, 6).row, 5);
  EXPECT_TRUE(cellless.BelongsTo(7, 7));
}

// Where the state Undo shows differs from the one it leaves, counted in characters of
// the state shown.
TEST(TextHistory, TheChangedSpanIsWhatTheOtherTextLacksOrHoldsOtherwise) {
  const struct {
    const char* text;
    const char* other;
    TextHistory::Span span;
  } cases[] = {
      {"abcdef", "abcdefg", {6, 0}},     // typed at the end
      {"abcdef", "abXYef", {2, 2}},      // typed over a selection
      {"abcdef", "abdef", {2, 1}},       // erased
      {"abcdef", "", {0, 6}},            // cleared
      {"", "abc", {0, 0}},
      {"aaa", "aa", {2, 1}},             // of a repeated letter, the last
      {"日本語の本", "日本の本", {2, 1}},  // characters, not bytes
      {"日本", "日曜", {1, 1}},            // 本 and 曜 begin with the same byte
      {"😀a", "😀", {1, 1}},              // one character outside the basic plane
  };
  for (const auto& c : cases) {
    const TextHistory::Span span = TextHistory::ChangedSpan(c.text, c.other);
    EXPECT_EQ(span, c.span) << c.text << " / " << c.other << ": " << span.start << "+" << span.length;
  }
}

/*
 * Tests the sort helpers that turn cell texts into orders. NumericSortKey turns one cell into a
 * double key. NumericRowOrder and TextRowOrder return a permutation giving the old row index at
 * each new position. HeadingOrder fills an order and reports whether anything moved. JoinOrder and
 * ParseOrder turn an order into tab-separated text and back. The row orders are checked against
 * std::stable_sort over the same comparisons. ParseOrder is checked to refuse any text that is not
 * a permutation of exactly the given count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document/SortOrder.h"
#include "util/Globals.h"

namespace {

using Order = std::vector<int32_t>;

// Reads the items in their new order: out[k] = items[order[k]], so every entry of order must be a
// valid index into items.
std::vector<std::string> Apply(const std::vector<std::string>& items, const Order& order) {
  std::vector<std::string> out;
  for (int32_t i : order) out.push_back(items[i]);
  return out;
}

}  // namespace

TEST(SortOrder, NumericRowsCompareTheWholeNumber) {
  struct Case { std::vector<std::string> cells; bool ascending; std::vector<std::string> want; };
  // In the first case the whole number is compared, so "9" comes before "10" and "2.5" falls
  // between "2" and "3". In the fourth, "b", "" and "a" all get key 0 like "0", so ascending gives
  // "-1" and then those four in their input order.
  const Case cases[] = {
      {{"3", "2.5", "2", "10", "9"}, true, {"2", "2.5", "3", "9", "10"}},
      {{"3000000000", "2000000000", "-3", "0"}, true, {"-3", "0", "2000000000", "3000000000"}},
      {{"1", "3", "2"}, false, {"3", "2", "1"}},
      // Texts without a number count as 0; equal keys keep their order both ways.
      {{"b", "0", "", "-1", "a"}, true, {"-1", "b", "0", "", "a"}},
      {{"b", "0", "", "5", "a"}, false, {"5", "b", "0", "", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<double> keys;
    // Each key is computed once per cell, up front, and only the keys reach NumericRowOrder.
    for (const std::string& cell : c.cells) keys.push_back(NumericSortKey(cell));
    EXPECT_EQ(Apply(c.cells, NumericRowOrder(keys, c.ascending)), c.want) << c.cells[0];
  }
}

TEST(SortOrder, TextRowsIgnoreCaseFirstAndStayStable) {
  // The views point into cells, so cells must outlive every use of views below.
  std::vector<std::string> cells{"b", "B", "a", "あ", "A", "b"};
  std::vector<std::string_view> views(cells.begin(), cells.end());
  // "B" < "b" by bytes once letter case is set aside; the two "b" keep their order.
  EXPECT_EQ(Apply(cells, TextRowOrder(views, true)), (std::vector<std::string>{"A", "a", "B", "b", "b", "あ"}));
  Order down = TextRowOrder(views, false);
  EXPECT_EQ(Apply(cells, down), (std::vector<std::string>{"あ", "b", "b", "B", "a", "A"}));
  // The two "b" sit at indices 0 and 5; descending still lists 0 before 5, so equal texts are not
  // reversed.
  EXPECT_EQ(down[1], 0) << "equal texts keep their order when descending";
  EXPECT_EQ(down[2], 5);
}

// The orders worked out from keys made once must be exactly those of a stable sort that
// compares every pair the slow way, on texts and numbers chosen to trip a key: letter
// case beyond ASCII, ill-formed bytes, stray continuation bytes after kana, zero bytes,
// prefixes, and many equal keys.
TEST(SortOrder, KeyedOrdersMatchPairwiseComparison) {
  const std::vector<std::string> pieces = {
      "a", "A", "b", "Z", "あ", "ア", "ｱ", "漢", "Σ", "σ", "ς", "Ä", "ä", "ß", "Ａ", "ａ", "İ",
      "\xFF", "\x80", "\xE3\x81", "\xE3\x81\x82\x82", std::string(1, '\0'), "1", " ", "😀", "Ω", "ω"};
  // A fixed seed keeps the 3000 texts and keys the same on every run.
  std::mt19937 rng(11);
  std::vector<std::string> texts(3000);
  std::vector<double> keys(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Each text gets 0 to 3 pieces, so some texts are empty and many repeat.
    const int n = static_cast<int>(rng() % 4);
    for (int k = 0; k < n; ++k) texts[i] += pieces[rng() % pieces.size()];
    // 0.0 and -0.0 compare equal under <, so they too must keep their input order.
    const double values[] = {0.0, -0.0, 1.5, -1.5, 1e300, -1e300, 3000000000.0, -2.0, 7.0};
    keys[i] = values[rng() % 9];
  }
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  for (bool ascending : {true, false}) {
    Order want(texts.size());
    std::iota(want.begin(), want.end(), 0);
    // Ascending places a first when CompareSortText gives -1, descending when it gives 1; a 0
    // leaves the pair in place, which is what makes the expected order stable.
    std::stable_sort(want.begin(), want.end(), [&](int32_t a, int32_t b) {
      return CompareSortText(views[a], views[b]) == (ascending ? -1 : 1);
    });
    EXPECT_EQ(TextRowOrder(views, ascending), want) << ascending;
    std::iota(want.begin(), want.end(), 0);
    std::stable_sort(want.begin(), want.end(), [&](int32_t a, int32_t b) {
      // Descending swaps the operands instead of using >, so equal keys still count as not less
      // and keep their order.
      return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    EXPECT_EQ(NumericRowOrder(keys, ascending), want) << ascending;
  }
}

TEST(SortOrder, HeadingsUseTheExchangeSort) {
  struct Case { std::vector<std::string> headings; bool ascending, numeric, moved; Order want; };
  // Unlike the row orders, equal keys may change places: {"2", "2", "1"} ascending gives {2, 1,
  // 0}, with the two "2" reversed. moved is false whenever the result is the identity order.
  const Case cases[] = {
      {{"C", "A", "B"}, true, false, true, {1, 2, 0}},
      {{"C", "A", "B"}, false, false, true, {0, 2, 1}},
      {{"a", "B", "c"}, false, false, true, {2, 1, 0}},
      {{"2", "2", "1"}, true, true, true, {2, 1, 0}},  // equal headings change places
      {{"10", "9", "9.5"}, true, true, true, {1, 2, 0}},
      {{"3000000000", "2000000000"}, true, true, true, {1, 0}},
      {{"x", "y", "z"}, true, true, false, {0, 1, 2}},  // no numbers: all 0, nothing moves
      {{"only"}, true, false, false, {0}},
      {{}, true, false, false, {}},
  };
  for (const Case& c : cases) {
    Order order;
    EXPECT_EQ(HeadingOrder(c.headings, c.ascending, c.numeric, order), c.moved);
    EXPECT_EQ(order, c.want);
  }
}

TEST(SortOrder, OrdersRoundTripAndDamagedOnesAreRefused) {
  InitVal();
  Order order{2, 0, 1};
  // Entries are joined by tabs with no trailing tab.
  std::string text = JoinOrder(order);
  EXPECT_EQ(text, "2\t0\t1");
  Order back;
  EXPECT_TRUE(ParseOrder(text, 3, back));
  EXPECT_EQ(back, order);
  // An empty text is the only valid order for a count of 0.
  EXPECT_TRUE(ParseOrder("", 0, back));
  EXPECT_TRUE(back.empty());

  struct Bad { const char* text; int32_t count; };
  // Refused in turn: too few entries, too many, a duplicate, one out of range, a negative, a
  // non-number, an empty text for a count of 2, and an empty field.
  for (const Bad& b : {Bad{"0\t1", 3}, Bad{"0\t1\t2\t3", 3}, Bad{"0\t0\t1", 3}, Bad{"0\t1\t3", 3},
                       Bad{"0\t-1\t2", 3}, Bad{"0\tx\t2", 3}, Bad{"", 2}, Bad{"0\t\t1", 3}})
    EXPECT_FALSE(ParseOrder(b.text, b.count, back)) << b.text;
}

#pragma once
// The orders that row sorting and column reordering put a document in, worked out on
// plain data before the grid moves anything. An order lists, for each new position k,
// the index the row or column had before (entry k = old index). Undo records carry an
// order as text, so that undoing puts back exactly what stood there, whatever the keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The numeric key of a cell or heading: its whole leading number, fraction and all, so
// 2 < 2.5 < 3 and 3000000000 > 2000000000; a text that does not start with a number is 0.
double NumericSortKey(std::string_view text);

// Stable orders of a row sort: rows with equal keys keep their relative order, also
// when descending.
std::vector<int32_t> NumericRowOrder(const std::vector<double>& keys, bool ascending);
std::vector<int32_t> TextRowOrder(const std::vector<std::string_view>& texts, bool ascending);

// The ordering of texts in a row sort by text: letter case first ignored, then byte order.
int CompareSortText(std::string_view a, std::string_view b);

// Reordering columns by heading. Compares every pair (i, j), i < j, and swaps the two
// when they are out of order: the exchange sort users have always got, equal headings
// included (it is not stable). Returns false when nothing had to move.
bool HeadingOrder(const std::vector<std::string>& headings, bool ascending, bool numeric,
                  std::vector<int32_t>& order);

// An order as undo records hold it: the entries in decimal joined by gUsep2.
std::string JoinOrder(const std::vector<int32_t>& order);
// Reads an order back. False unless it holds each of 0 to count - 1 exactly once, so a
// damaged record can never scramble a document.
bool ParseOrder(std::string_view text, int32_t count, std::vector<int32_t>& order);

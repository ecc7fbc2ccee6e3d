#pragma once
// Reading the tab-separated settings and value lists of a column: each is split once,
// so a column of 100,000 values is read in one pass rather than field by field.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string_view> SplitColumnFields(std::string_view text);
// Field k counted from 1; missing fields read empty.
std::string_view ColumnField(const std::vector<std::string_view>& fields, int k);
// The integer part of the number the text starts with; 0 when there is none.
int ColumnFieldInt(std::string_view text);
// "true" in any letter case.
bool ColumnFieldBool(std::string_view text);

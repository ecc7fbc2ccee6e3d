#include "transfer/ImportRules.h"

#include "platform/Strings.h"
#include "util/CsvFields.h"
#include "util/LineReduce.h"

namespace {

// Never part of well-formed UTF-8, which is all the decoder hands on.
constexpr std::string_view kProtectedComma = "\xFF";

std::string ProtectEscapedCommas(std::string_view line) {
  // Most lines hold none; each pattern ends in a comma preceded by a backslash or the
  // last byte of "＼" or "¥".
  bool escaped = false;
  for (size_t at = line.find(','); at != std::string_view::npos && !escaped; at = line.find(',', at + 1))
    escaped = at > 0 && (line[at - 1] == '\\' || line[at - 1] == '\xBC' || line[at - 1] == '\xA5');
  if (!escaped) return std::string(line);
  std::string s = fw::ReplaceAllB(line, "＼,", kProtectedComma);
  s = fw::ReplaceAllB(s, "\\,", kProtectedComma);
  return fw::ReplaceAllB(s, "¥,", kProtectedComma);
}

}  // namespace

std::array<bool, 3> ImportSeparatorFlags(int32_t code) {
  if (code == kSepTab) return {false, true, false};
  if (code == kSepComma) return {true, false, false};
  return {code / 100 >= 1, (code % 100) / 10 >= 1, code % 10 >= 1};
}

std::string NewRuleSeparator(int32_t code) {
  if (code == kSepTab) return "\t";
  if (code == kSepComma) return ",";
  return " ";
}

std::string ImportWidthList(int32_t columns) {
  std::string list;
  for (int32_t c = 0; c < columns; ++c) list += c ? ",100" : "100";
  return list;
}

int32_t NewRuleFieldCount(std::string_view line, std::string_view separator) {
  return static_cast<int32_t>(gEscapeStringCount(line, separator));
}

OldRuleLine::OldRuleLine(const TextImportSettings& settings)
    : settings_(settings), flags_(ImportSeparatorFlags(settings.pImportSep)) {}

void OldRuleLine::Reduce(std::string_view line) {
  if (settings_.pBsc) reduced_ = gReduceSpace(ProtectEscapedCommas(line), flags_, separator_, false);
  else reduced_ = gReduceSpace(line, flags_, separator_, false);
}

std::string OldRuleLine::Shown() const {
  if (!settings_.pBsc || reduced_.find(kProtectedComma) == std::string::npos) return reduced_;
  return fw::ReplaceAllB(reduced_, kProtectedComma, "¥，");
}

int32_t OldRuleLine::FieldCount() const {
  if (reduced_.empty() || separator_.empty()) return 0;
  int32_t count = 1;
  for (size_t at = reduced_.find(separator_); at != std::string::npos; at = reduced_.find(separator_, at + 1))
    ++count;
  return count;
}

void OldRuleLine::Fields(int32_t columns, std::vector<std::string>& out) const {
  out.resize(static_cast<size_t>(columns));
  std::string_view rest = reduced_;
  bool more = !separator_.empty();
  for (int32_t c = 0; c < columns; ++c) {
    if (!more) {
      out[c].clear();
      continue;
    }
    const size_t at = rest.find(separator_);
    out[c] = CleanField(rest.substr(0, at));
    if (at == std::string_view::npos) more = false;
    else rest.remove_prefix(at + separator_.size());
  }
}

std::string OldRuleLine::CleanField(std::string_view field) const {
  std::string r(field);
  if (settings_.pBsc && r.find(kProtectedComma) != std::string::npos) r = fw::ReplaceAllB(r, kProtectedComma, ",");
  if (settings_.pImportSep != kSepComma || (!settings_.pCutD && !settings_.pCutZ)) return r;
  if (r.size() >= 1 && r.front() == '"' && r.back() == '"') {
    // A lone quote is both first and last: stripping leaves nothing.
    if (settings_.pCutD) r = r.size() >= 2 ? r.substr(1, r.size() - 2) : std::string();
  } else if (settings_.pCutZ) {
    r = gEscapeStringZero(r);
  }
  return r;
}

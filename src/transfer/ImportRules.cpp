/*
 * Turns one decoded line into fields for the text import. Under the old rule, gReduceSpace reduces
 * the line using comma, tab and space flags derived from the separator code, and the line is then
 * split on the separator that reduction leaves in separator_. The new rule only counts fields on
 * one separator with gEscapeStringCount. OldRuleLine holds the settings by reference and keeps the
 * separator and reduced line between calls, so the settings must outlive it and Reduce must run
 * before FieldCount, AppendShown or AppendFields. With pBsc set, escaped commas become a protected
 * byte before reduction and turn back into commas only when a field is appended.
 */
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
  // The scan stops at the first escaped comma. A comma at position 0 has no byte before it and
  // never counts. Example: "a\,b" finds its comma at 2, after a backslash, so all three
  // replacements run.
  for (size_t at = line.find(','); at != std::string_view::npos && !escaped; at = line.find(',', at + 1))
    escaped = at > 0 && (line[at - 1] == '\\' || line[at - 1] == '\xBC' || line[at - 1] == '\xA5');
  if (!escaped) return std::string(line);
  std::string s = fw::ReplaceAllB(line, "＼,", kProtectedComma);
  s = fw::ReplaceAllB(s, "\\,", kProtectedComma);
  return fw::ReplaceAllB(s, "¥,", kProtectedComma);
}

}  // namespace

// The two negative codes are tested first because the arithmetic would give false for all three
// flags on them. Example: 101 gives comma true (101 / 100 = 1), tab false (1 / 10 = 0) and space
// true (101 % 10 = 1); code 0 gives all three false.
std::array<bool, 3> ImportSeparatorFlags(int32_t code) {
  if (code == kSepTab) return {false, true, false};
  if (code == kSepComma) return {true, false, false};
  return {code / 100 >= 1, (code % 100) / 10 >= 1, code % 10 >= 1};
}

// Every compound code, 110 included, falls through to a single space.
std::string NewRuleSeparator(int32_t code) {
  if (code == kSepTab) return "\t";
  if (code == kSepComma) return ",";
  return " ";
}

std::string ImportWidthList(int32_t columns) {
  std::string list;
  // Example: 3 gives "100,100,100". Zero or a negative count gives "".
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

void OldRuleLine::AppendShown(std::string& out) const {
  // A protected byte is shown as "¥，" so that it stands apart from a real comma. With pBsc off, no
  // byte was protected and the reduced line goes out unchanged.
  if (!settings_.pBsc || reduced_.find(kProtectedComma) == std::string::npos) out.append(reduced_);
  else out.append(fw::ReplaceAllB(reduced_, kProtectedComma, "¥，"));
}

int32_t OldRuleLine::FieldCount() const {
  // An empty separator yields 0, as an empty line does. Example: "a,b,,c" with "," counts 4.
  if (reduced_.empty() || separator_.empty()) return 0;
  int32_t count = 1;
  for (size_t at = reduced_.find(separator_); at != std::string::npos; at = reduced_.find(separator_, at + 1))
    ++count;
  return count;
}

void OldRuleLine::AppendFields(int32_t columns, std::string& text, std::vector<uint32_t>& ends) const {
  std::string_view rest = reduced_;
  bool more = !separator_.empty();
  // Each requested column pushes exactly one end. Once no separator is left, the last field takes
  // the rest of the line and the later columns are empty. Example: "a,b" with 3 columns gives text
  // "ab" and ends 1, 2, 2.
  for (int32_t c = 0; c < columns; ++c) {
    if (more) {
      const size_t at = rest.find(separator_);
      AppendClean(rest.substr(0, at), text);
      if (at == std::string_view::npos) more = false;
      else rest.remove_prefix(at + separator_.size());
    }
    ends.push_back(static_cast<uint32_t>(text.size()));
  }
}

void OldRuleLine::AppendClean(std::string_view field, std::string& out) const {
  const size_t start = out.size();
  if (settings_.pBsc && field.find(kProtectedComma) != std::string_view::npos)
    out.append(fw::ReplaceAllB(field, kProtectedComma, ","));
  else
    out.append(field);
  // Quote and zero cleaning apply only under the comma code (-1), and only when at least one of
  // the two options is ticked.
  if (settings_.pImportSep != kSepComma || (!settings_.pCutD && !settings_.pCutZ)) return;
  const std::string_view r = std::string_view(out).substr(start);
  // A field that starts and ends with a quote is only unquoted, never zero-trimmed. Any other
  // field is trimmed by gEscapeStringZero when pCutZ is set. Example: "12" in quotes becomes 12
  // with pCutD.
  if (r.size() >= 1 && r.front() == '"' && r.back() == '"') {
    // A lone quote is both first and last: stripping leaves nothing.
    if (settings_.pCutD) {
      if (r.size() >= 2) {
        out.pop_back();
        out.erase(start, 1);
      } else {
        out.resize(start);
      }
    }
  } else if (settings_.pCutZ) {
    const std::string trimmed = gEscapeStringZero(r);
    out.replace(start, std::string::npos, trimmed);
  }
}

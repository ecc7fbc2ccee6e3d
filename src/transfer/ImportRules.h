#pragma once
// How one line of delimited text becomes fields under the two import rules. Plain
// functions over decoded text, shared by the column count and the reader, so that both
// see the same fields on every line.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ImportedRows;

// The separator code of the options dialog: -1 comma, -2 tab, otherwise
// 100 × comma + 10 × tab + space, each 1 or 0.
constexpr int32_t kSepComma = -1;
constexpr int32_t kSepTab = -2;

// What a text import is told: the dialog's six options and the rule to read with.
struct TextImportSettings {
  int32_t pImportSep = kSepComma;
  bool pImportHead = true;
  std::string pEnc = "UTF-8";
  bool pCutD = true;
  bool pCutZ = false;
  bool pBsc = true;
  // 1 the new rule, any other value the old one.
  int32_t pImportMode = 1;
  // One "100" per column, joined by ","; the reader takes only their number.
  std::string pImportHeadString;
  // What the pass that counted the columns read, for the new window to take over; the
  // window reads the file itself when this is empty.
  std::shared_ptr<ImportedRows> pRead;

  bool NewRule() const { return pImportMode == 1; }
};

// The old rule's separator flags from the code: [0] comma, [1] tab, [2] space.
std::array<bool, 3> ImportSeparatorFlags(int32_t code);
// The new rule's one separator: tab for -2, comma for -1, a space for any other code.
std::string NewRuleSeparator(int32_t code);
// "100,100,…" for `columns` columns; "" for none.
std::string ImportWidthList(int32_t columns);

// One line's fields under the old rule, cleaned as the rule's options say, and the
// reduced line the debug console is shown. The separator carries over from line to
// line. An escaped comma is protected by a byte that decoded text never holds, so
// that whatever the file itself holds ("¥，" included) comes through unchanged.
class OldRuleLine {
 public:
  explicit OldRuleLine(const TextImportSettings& settings);
  // Reduces the line; its fields then follow from Field.
  void Reduce(std::string_view line);
  const std::string& Reduced() const { return reduced_; }
  // Appends the reduced line as the console shows it, a protected comma as "¥，".
  void AppendShown(std::string& out) const;
  // How many fields the reduced line holds: 0 when it is empty.
  int32_t FieldCount() const;
  // Appends fields 0 to columns - 1, cleaned, end to end to `text` (missing ones
  // empty), pushing each one's end onto `ends`.
  void AppendFields(int32_t columns, std::string& text, std::vector<uint32_t>& ends) const;

 private:
  // Appends one field after the escaped-comma, quote and zero options.
  void AppendClean(std::string_view field, std::string& out) const;

  const TextImportSettings& settings_;
  std::array<bool, 3> flags_;
  std::string separator_;
  std::string reduced_;
};

// The new rule's number of fields on one line (at least 1).
int32_t NewRuleFieldCount(std::string_view line, std::string_view separator);

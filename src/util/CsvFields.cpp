#include "util/CsvFields.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kQuote = '"';

struct Span {
  size_t begin, end;
};

// Finds the separator at or after `from`; npos when there is none.
inline size_t FindSep(std::string_view line, std::string_view sep, size_t from) {
  if (sep.size() == 1) {
    const void* p = std::memchr(line.data() + from, sep[0], line.size() - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - line.data()) : std::string_view::npos;
  }
  return line.find(sep, from);
}

// Quotes outside the quoted form: each doubled quote stands for one, the others go.
void AppendLoose(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const void* q = std::memchr(text.data() + i, kQuote, text.size() - i);
    const size_t at = q ? static_cast<size_t>(static_cast<const char*>(q) - text.data()) : text.size();
    out.append(text.data() + i, at - i);
    if (at == text.size()) break;
    if (at + 1 < text.size() && text[at + 1] == kQuote) {
      out.push_back(kQuote);
      i = at + 2;
    } else {
      i = at + 1;
    }
  }
}

// The older handling, for the rest of a line that is not in the quoted form: the
// line is cut at every separator; a piece with an odd number of quotes swallows the
// pieces after it until the quotes balance, unless the next piece is a complete quoted
// text of its own.
void CutLoose(std::string_view line, std::string_view sep, size_t from, std::vector<Span>& out) {
  // Kept from call to call: a file may hand every line to this handling.
  thread_local std::vector<Span> pieces;
  thread_local std::vector<size_t> quotes;
  pieces.clear();
  quotes.clear();
  for (size_t pos = from;;) {
    size_t s = pos == line.size() ? std::string_view::npos : FindSep(line, sep, pos);
    size_t end = s == std::string_view::npos ? line.size() : s;
    pieces.push_back({pos, end});
    quotes.push_back(static_cast<size_t>(std::count(line.begin() + pos, line.begin() + end, kQuote)));
    if (s == std::string_view::npos) break;
    pos = s + sep.size();
  }
  const size_t last = pieces.size() - 1;
  for (size_t i = 0; i <= last;) {
    if (quotes[i] % 2 == 0) {
      out.push_back(pieces[i++]);
      continue;
    }
    Span joined = pieces[i];
    size_t count = quotes[i];
    ++i;
    while (i <= last) {
      if (quotes[i] > 0 && quotes[i] % 2 == 0) break;  // left for the outer loop
      joined.end = pieces[i].end;
      count += quotes[i];
      ++i;
      if (count % 2 == 0) break;
    }
    out.push_back(joined);
  }
}

// Cuts the line into field spans. A field in the quoted form keeps its quotes in the
// span; the first field that is not in that form hands the rest of the line to the
// older handling.
void Cut(std::string_view line, std::string_view sep, std::vector<Span>& fields, size_t* open) {
  size_t pos = 0;
  for (;;) {
    if (pos < line.size() && line[pos] == kQuote) {
      size_t i = pos + 1;
      for (;;) {
        const void* q = std::memchr(line.data() + i, kQuote, line.size() - i);
        if (!q) {  // unclosed: the rest of the line
          fields.push_back({pos, line.size()});
          if (open) *open = pos;
          return;
        }
        i = static_cast<size_t>(static_cast<const char*>(q) - line.data());
        if (i + 1 < line.size() && line[i + 1] == kQuote) {
          i += 2;
          continue;
        }
        break;
      }
      size_t after = i + 1;  // just past the closing quote
      if (after == line.size()) {
        fields.push_back({pos, after});
        return;
      }
      if (line.compare(after, sep.size(), sep) == 0) {
        fields.push_back({pos, after});
        pos = after + sep.size();
        continue;
      }
      CutLoose(line, sep, pos, fields);
      return;
    }
    size_t s = FindSep(line, sep, pos);
    size_t end = s == std::string_view::npos ? line.size() : s;
    if (std::memchr(line.data() + pos, kQuote, end - pos)) {
      CutLoose(line, sep, pos, fields);
      return;
    }
    fields.push_back({pos, end});
    if (s == std::string_view::npos) return;
    pos = s + sep.size();
  }
}

}  // namespace

namespace {

// The unquoted field appended to `out`.
void UnquoteAppend(std::string& out, std::string_view field) {
  if (field.empty()) return;
  if (field[0] != kQuote && !std::memchr(field.data(), kQuote, field.size())) {
    out.append(field);
    return;
  }
  if (field[0] == kQuote) {
    // The quoted form, closed at the very end or not at all: the quotes around go,
    // doubled quotes inside stand for one.
    size_t i = 1;
    while (i < field.size()) {
      const void* q = std::memchr(field.data() + i, kQuote, field.size() - i);
      if (!q) {
        i = field.size();
        break;
      }
      i = static_cast<size_t>(static_cast<const char*>(q) - field.data());
      if (i + 1 < field.size() && field[i + 1] == kQuote) i += 2;
      else break;
    }
    if (i >= field.size() - 1) {
      AppendLoose(out, field.substr(1, std::min(i, field.size()) - 1));
      return;
    }
  }
  AppendLoose(out, field);
}

// The unquoted field into `out`, which keeps its storage from one call to the next.
void UnquoteInto(std::string& out, std::string_view field) {
  out.clear();
  UnquoteAppend(out, field);
}

// Whether gEscapeStringZero may change the field: it only ever changes a number.
bool MayTrimZeros(std::string_view field) {
  for (char c : field)
    if ((c < '0' || c > '9') && c != '.' && c != '+' && c != '-') return false;
  return !field.empty();
}

}  // namespace

std::string gEscapeStringDQ(std::string_view field) {
  std::string out;
  UnquoteInto(out, field);
  return out;
}

std::vector<std::string> gEscapeStringSep(std::string_view line, std::string_view separator) {
  std::vector<std::string> out;
  if (separator.empty()) {
    out.emplace_back(line);
    return out;
  }
  std::vector<Span> spans;
  Cut(line, separator, spans, nullptr);
  out.reserve(spans.size());
  for (const Span& s : spans) out.emplace_back(line.substr(s.begin, s.end - s.begin));
  return out;
}

std::vector<std::string> gEscapeString(std::string_view line, std::string_view separator, bool cutZeros) {
  std::vector<std::string> out;
  gEscapeStringInto(line, separator, cutZeros, out);
  return out;
}

void gEscapeStringInto(std::string_view line, std::string_view separator, bool cutZeros,
                       std::vector<std::string>& out) {
  thread_local std::vector<Span> spans;
  spans.clear();
  if (separator.empty()) spans.push_back({0, line.size()});
  else Cut(line, separator, spans, nullptr);
  if (out.size() < spans.size()) out.resize(spans.size());
  else out.erase(out.begin() + static_cast<std::ptrdiff_t>(spans.size()), out.end());
  for (size_t k = 0; k < spans.size(); ++k) {
    UnquoteInto(out[k], line.substr(spans[k].begin, spans[k].end - spans[k].begin));
    if (cutZeros) out[k] = gEscapeStringZero(out[k]);
  }
}

size_t gEscapeStringAppend(std::string_view line, std::string_view separator, bool cutZeros, std::string& text,
                           std::vector<uint32_t>& ends, size_t* open) {
  thread_local std::vector<Span> spans;
  spans.clear();
  if (separator.empty()) spans.push_back({0, line.size()});
  else Cut(line, separator, spans, open);
  for (const Span& span : spans) {
    const size_t start = text.size();
    UnquoteAppend(text, line.substr(span.begin, span.end - span.begin));
    if (cutZeros && MayTrimZeros(std::string_view(text).substr(start))) {
      const std::string trimmed = gEscapeStringZero(std::string_view(text).substr(start));
      text.replace(start, std::string::npos, trimmed);
    }
    ends.push_back(static_cast<uint32_t>(text.size()));
  }
  return spans.size();
}

size_t gEscapeStringCount(std::string_view line, std::string_view separator, size_t* open) {
  if (separator.empty()) return 1;
  thread_local std::vector<Span> spans;
  spans.clear();
  Cut(line, separator, spans, open);
  return spans.size();
}

namespace {

// Just past the quote that closes the field `text` is read inside of; npos when none does.
size_t ClosingQuoteEnd(std::string_view text) {
  for (size_t i = 0;;) {
    const void* q = std::memchr(text.data() + i, kQuote, text.size() - i);
    if (!q) return std::string_view::npos;
    size_t end = static_cast<size_t>(static_cast<const char*>(q) - text.data());
    const size_t run = end;
    while (end < text.size() && text[end] == kQuote) ++end;
    // Doubled quotes are quotes in the text; a run of odd length ends the field.
    if ((end - run) % 2) return end;
    i = end;
  }
}

}  // namespace

bool gEscapeStringCloses(std::string_view text) { return ClosingQuoteEnd(text) != std::string_view::npos; }

bool gEscapeStringStaysOpen(std::string_view line, std::string_view separator) {
  const size_t after = ClosingQuoteEnd(line);
  if (after == std::string_view::npos) return true;
  // As Cut goes on after a closed quoted field: the line's end ends the record, a
  // separator starts the next field, anything else hands the rest to the older
  // handling, which leaves nothing open.
  if (separator.empty() || line.compare(after, separator.size(), separator) != 0) return false;
  size_t open = std::string_view::npos;
  thread_local std::vector<Span> spans;
  spans.clear();
  Cut(line.substr(after + separator.size()), separator, spans, &open);
  return open != std::string_view::npos;
}

std::string gEscapeStringZero(std::string_view field) {
  size_t i = 0;
  bool negative = false, sign = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    sign = true;
    negative = field[i] == '-';
    ++i;
  }
  size_t intBegin = i;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
  std::string_view intPart = field.substr(intBegin, i - intBegin);
  std::string_view fracPart;
  if (i < field.size() && field[i] == '.') {
    size_t f = ++i;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
    fracPart = field.substr(f, i - f);
  }
  if (i != field.size() || (intPart.empty() && fracPart.empty())) return std::string(field);

  intPart.remove_prefix(std::min(intPart.find_first_not_of('0'), intPart.size()));
  while (!fracPart.empty() && fracPart.back() == '0') fracPart.remove_suffix(1);
  if (intPart.empty() && fracPart.empty()) return sign ? std::string(field) : std::string("0");

  std::string out;
  if (negative) out.push_back('-');
  if (intPart.empty()) out.push_back('0');
  else out.append(intPart);
  if (!fracPart.empty()) out.append(".").append(fracPart);
  return out;
}

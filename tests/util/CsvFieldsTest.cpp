#include "util/CsvFields.h"

#include <gtest/gtest.h>

using Fields = std::vector<std::string>;

TEST(CsvFields, CutsQuotedFieldsAsCsvDoes) {
  struct { const char* line; const char* sep; Fields want; } cases[] = {
      {R"(a,"b,c",,d)", ",", {"a", "b,c", "", "d"}},
      {R"("a,b",c,"d,e")", ",", {"a,b", "c", "d,e"}},
      {R"("a,b,c")", ",", {"a,b,c"}},
      {R"("x""y",z)", ",", {"x\"y", "z"}},
      {R"("a,""b""",c)", ",", {"a,\"b\"", "c"}},
      {R"("x,""y"",z")", ",", {"x,\"y\",z"}},
      {R"("",x,"""")", ",", {"", "x", "\""}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b", ""}},
      {"", ",", {""}},
      {"\"a b\" c", " ", {"a b", "c"}},
      {"a  b", " ", {"a", "", "b"}},
      {"\"a\tb\"\tc", "\t", {"a\tb", "c"}},
      {"日本,\"語,ｱ\"", ",", {"日本", "語,ｱ"}},
      {"a--b--\"c--d\"", "--", {"a", "b", "c--d"}},
  };
  for (const auto& c : cases) EXPECT_EQ(gEscapeString(c.line, c.sep, false), c.want) << c.line;
}

TEST(CsvFields, LinesOutsideTheQuotedFormKeepTheOlderHandling) {
  struct { const char* line; Fields want; } cases[] = {
      {R"(ab"c)", {"abc"}},               // a quote inside an unquoted field is dropped
      {R"(a""b)", {"a\"b"}},              // a doubled one stands for one
      {R"("a,b)", {"a,b"}},               // an unclosed quote takes the rest of the line
      {R"(x,"a,b""c)", {"x", "a,b\"c"}},
      {R"("a,"b",c)", {"a", "b", "c"}},  // not joined with a complete quoted text
      {R"("a",b")", {"a", "b"}},
      {R"(a"b,c"d,e)", {"ab,cd", "e"}},  // an odd piece swallows until the quotes balance
  };
  for (const auto& c : cases) EXPECT_EQ(gEscapeString(c.line, ",", false), c.want) << c.line;
}

TEST(CsvFields, RawPiecesKeepTheirQuotes) {
  EXPECT_EQ(gEscapeStringSep(R"(a,"b,c",d)", ","), (Fields{"a", "\"b,c\"", "d"}));
  EXPECT_EQ(gEscapeStringSep(R"("a,"b",c)", ","), (Fields{"\"a", "\"b\"", "c"}));
  EXPECT_EQ(gEscapeStringDQ(R"("a""b")"), "a\"b");
  EXPECT_EQ(gEscapeStringDQ("plain"), "plain");
}

TEST(CsvFields, ZeroCleaningTouchesOnlyDecimalNumbers) {
  struct { const char* in; const char* want; } cases[] = {
      {"000", "0"}, {"0.00", "0"}, {".0", "0"}, {"0.", "0"}, {"007", "7"}, {"1.50", "1.5"},
      {"-007.10", "-7.1"}, {"+5", "5"}, {".5", "0.5"}, {"10", "10"}, {"100.0", "100"},
      {"-0", "-0"}, {"0a", "0a"}, {"abc", "abc"}, {".", "."}, {"", ""}, {"-", "-"},
      {"2024-01-15", "2024-01-15"}, {"090-1234-5678", "090-1234-5678"}, {"12abc", "12abc"},
      {"1e5", "1e5"}, {" 7", " 7"},
      {"0001234567890123456789012345", "1234567890123456789012345"},
  };
  for (const auto& c : cases) EXPECT_EQ(gEscapeStringZero(c.in), c.want) << c.in;
  EXPECT_EQ(gEscapeString(R"("007",x,0.50)", ",", true), (Fields{"7", "x", "0.5"}));
  EXPECT_EQ(gEscapeString(R"("007",x)", ",", false), (Fields{"007", "x"}));
}

// A line read inside a quoted field leaves the record open exactly when cutting the
// whole record, from the field's opening quote on, leaves a field open: the line alone
// tells what the record does there.
TEST(CsvFields, ALineTellsWhetherARecordInsideAQuotedFieldStaysOpen) {
  struct { const char* line; const char* sep; bool open; } cases[] = {
      {"abc", ",", true},            // nothing closes the field
      {R"(a""b)", ",", true},        // a doubled quote is a quote in the text
      {"", ",", true},
      {R"(a")", ",", false},         // closed at the line's end
      {R"(a",b)", ",", false},       // closed, then a plain field
      {R"(a",)", ",", false},        // closed, then an empty field
      {R"(a","b)", ",", true},       // closed, and the next field opens
      {R"(a",b,"c)", ",", true},
      {R"(a",b,"c")", ",", false},
      {R"(a""","b)", ",", true},     // a run of three closes
      {R"(a"x,"b)", ",", false},     // what follows the quote goes to the older handling
      {"a\"\t\"b", "\t", true},
      {R"(a" "b)", ",", false},
      {R"(a","b""","c)", ",", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gEscapeStringStaysOpen(c.line, c.sep), c.open) << c.line;
    size_t open = std::string::npos;
    gEscapeStringCount(std::string("\"x\n") + c.line, c.sep, &open);
    EXPECT_EQ(open != std::string::npos, c.open) << c.line;
  }
}

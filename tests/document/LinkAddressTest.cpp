#include <gtest/gtest.h>

#include "document/LinkAddress.h"

TEST(LinkAddress, SchemesStayMailGetsMailtoOthersGetHttp) {
  struct { const char* text; const char* address; } cases[] = {
      {"http://example.com/a?b=1", "http://example.com/a?b=1"},
      {"https://example.com", "https://example.com"},
      {"ftp://files.example.com/x", "ftp://files.example.com/x"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"someone@example.com", "mailto:someone@example.com"},
      {"www.example.com", "http://www.example.com"},
      {"example.com/x", "http://example.com/x"},
      {"localhost:8080", "http://localhost:8080"},
      {"example.com:8080/x", "http://example.com:8080/x"},
      {"HTTPS://example.com", "https://example.com"},
      {"example.jp/パス", "http://example.jp/%E3%83%91%E3%82%B9"},
  };
  for (auto c : cases) {
    auto got = LinkAddress(c.text);
    // ASSERT stops this case at a refused text, so the dereference below never meets an empty
    // optional.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.address) << c.text;
  }
}

TEST(LinkAddress, RefusesWhatIsNotAWebOrMailAddress) {
  const char* refused[] = {
      "",                              // nothing to open
      "javascript:alert(1)",           // http://javascript:alert(1): not a port
      "http://exa\nmple.com",          // control characters never pass
      "http://example.com/\x1b[0m",
      "www.example.com; rm -rf ~",     // a space is not part of an address
  };
  for (const char* text : refused) EXPECT_FALSE(LinkAddress(text).has_value()) << text;
}

TEST(LinkAddress, TextsWithAnotherSchemeAreNotMadeWebAddresses) {
  // Scheme names match without regard to case, so File: is refused just as file: is.
  for (const char* text : {"file:///etc/passwd", "smb://server/share", "javascript:alert(1)",
                           "data:text/html,x", "File:/etc/passwd", "news:comp.lang", "abc:user@example.com"})
    EXPECT_FALSE(LinkAddress(text).has_value()) << text;
}

TEST(LinkAddress, AMailLinkKeepsOnlyTheFieldsOfAMessage) {
  // A mail link keeps only its subject, body, cc and bcc fields, in any letter case, and drops the
  // rest. A bare address filtered this way also gains mailto:, while an http link keeps its query
  // untouched.
  struct { const char* text; const char* address; } cases[] = {
      {"mailto:a@example.com?subject=Hi&body=x%20y&cc=b@example.com&bcc=c@example.com",
       "mailto:a@example.com?subject=Hi&body=x%20y&cc=b@example.com&bcc=c@example.com"},
      {"mailto:a@example.com?attach=/etc/passwd", "mailto:a@example.com"},
      {"mailto:a@example.com?Subject=Hi&attachment=~/.ssh/id_rsa&X-Mailer=z&body=b",
       "mailto:a@example.com?Subject=Hi&body=b"},
      {"a@example.com?attach=%2Fetc%2Fshadow&cc=b@example.com", "mailto:a@example.com?cc=b@example.com"},
      {"http://example.com/?attach=1", "http://example.com/?attach=1"},  // only mail links
  };
  for (auto c : cases) {
    auto got = LinkAddress(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.address) << c.text;
  }
}

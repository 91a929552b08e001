#include "engine/core/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using namespace std::string_literals;

TEST(LogText, OutsideTextCannotForgeCutOrFloodALine) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"plain text, \xc3\xa9 kept", "plain text, \xc3\xa9 kept"},
      {"30\n[error] forged", "30\\n[error] forged"},
      {"a\rb\tc", "a\\rb\\tc"},
      {"before\0after"s, "before\\x00after"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"back\\slash\\n", "back\\\\slash\\\\n"},
      {std::string(205, 'x'), std::string(200, 'x') + "... (5 more bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafe(c.text), c.logged) << c.logged;
  EXPECT_EQ(LogSafe("abcdef", 3), "abc... (3 more bytes)");
}

TEST(LogText, AddressesLoseTheirCredentials) {
  struct Case {
    const char* url;
    const char* logged;
  };
  const Case cases[] = {
      {"https://user:secret@cdn.example/v.mp4", "https://***@cdn.example/v.mp4"},
      {"http://token@host:8080/a?b=c@d", "http://***@host:8080/a?b=c@d"},
      {"https://host/path@not-credentials", "https://host/path@not-credentials"},
      {"https://host/v.mp4\n[error] x", "https://host/v.mp4\\n[error] x"},
      {"no scheme at all", "no scheme at all"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafeUrl(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace eng

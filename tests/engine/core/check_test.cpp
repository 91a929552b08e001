#include "engine/core/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

// The error lines written while it lives.
class ErrorLines {
 public:
  ErrorLines() {
    eng::Log::SetStderr(false);
    sink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      if (level == eng::LogLevel::Error) lines.push_back(line);
    });
  }
  ~ErrorLines() {
    eng::Log::RemoveSink(sink_);
    eng::Log::SetStderr(true);
  }
  std::vector<std::string> lines;

 private:
  int sink_ = 0;
};

int guardLine = 0;
int Halved(int value) {
  guardLine = __LINE__ + 1;
  ENG_GUARD_V(value % 2 == 0, -1);
  return value / 2;
}

int reached = 0;
void CountUnlessNull(const int* p) {
  ENG_GUARD(p != nullptr);
  ++reached;
}

std::string Where(const char* function, int line) {
  return std::string(function) + " at tests/engine/core/check_test.cpp:" + std::to_string(line);
}

TEST(CheckTest, AGuardThatHoldsSaysNothingAndOneThatFailsLogsWhereAndWhyAndReturns) {
  ErrorLines errors;
  EXPECT_EQ(Halved(8), 4);
  EXPECT_TRUE(errors.lines.empty());

  EXPECT_EQ(Halved(7), -1);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0],
            "check failed: value % 2 == 0, in " + Where("int {anonymous}::Halved(int)", guardLine));

  const int one = 1;
  reached = 0;
  CountUnlessNull(&one);
  CountUnlessNull(nullptr);
  EXPECT_EQ(reached, 1);
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[1].find("check failed: p != nullptr, in void "
                                 "{anonymous}::CountUnlessNull(const int*) at "
                                 "tests/engine/core/check_test.cpp:"),
            std::string::npos)
      << errors.lines[1];
}

TEST(CheckTest, AFailedAssertCallsTheHandlerWithWhereAndWhy) {
  std::vector<eng::CheckFailure> failures;
  eng::AssertHandler before =
      eng::SetAssertHandler([&](const eng::CheckFailure& f) { failures.push_back(f); });
  EXPECT_FALSE(before);  // the default was in place

  int pieces = 1;
  ENG_ASSERT(pieces >= 1);
  EXPECT_TRUE(failures.empty());
  const int line = __LINE__ + 1;
  ENG_ASSERT(pieces >= 2);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_STREQ(failures[0].condition, "pieces >= 2");
  EXPECT_STREQ(failures[0].file, "tests/engine/core/check_test.cpp");
  EXPECT_EQ(failures[0].line, line);
  EXPECT_NE(std::string(failures[0].function).find("AFailedAssertCallsTheHandler"),
            std::string::npos);

  // Setting the default back hands over the test's handler.
  EXPECT_TRUE(eng::SetAssertHandler(nullptr));
}

TEST(CheckTest, TheDefaultAssertStopsDebugBuildsAndOnlyLogsInRelease) {
#ifdef NDEBUG
  ErrorLines errors;
  ENG_ASSERT(1 + 1 == 3);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0].rfind("check failed: 1 + 1 == 3, in ", 0), 0u);
#else
  // The line goes to stderr, where the death test reads it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3), "check failed: 1 \\+ 1 == 3, in ");
#endif
}

TEST(CheckTest, FilesAreNamedAsTheRepositoryNamesThem) {
  struct Case {
    const char* given;
    const char* shown;
  };
  const std::string root = std::string(__FILE__).substr(
      0, std::string(__FILE__).size() - std::string("tests/engine/core/check_test.cpp").size());
  const std::string underRoot = root + "core/level/level.cpp";
  for (const Case& c : {Case{underRoot.c_str(), "core/level/level.cpp"},
                        Case{"../../engine/scene/scene.cpp", "engine/scene/scene.cpp"},
                        Case{"./ui/home/home.cpp", "ui/home/home.cpp"},
                        Case{"hand/drag_hand/drag_hand.cpp", "hand/drag_hand/drag_hand.cpp"}}) {
    EXPECT_STREQ(eng::check_detail::ShownFile(c.given), c.shown) << c.given;
  }
}

}  // namespace

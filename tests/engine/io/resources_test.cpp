/*
 * Checks that Resources::ReadFile returns a whole file up to its size limit and otherwise no text
 * but a reason.
 */
#include "engine/io/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/io/temp_folder.h"

namespace eng {
namespace {

TEST(ResourcesTest, ReadsWholeFilesUpToTheLimitAndNoFurther) {
  TempFolder folder;
  auto fileOf = [&](const std::string& name, size_t bytes) {
    std::string file = folder.File(name);
    std::ofstream(file, std::ios::binary) << std::string(bytes, ' ');
    return file;
  };
  struct Case {
    std::string file;
    bool readable;
    const char* why;
  };
  // The limit is inclusive: exactly kMaxFileBytes is read, one byte more is refused. /dev/zero
  // never ends and reports no useful size, so the reader has to stop by counting what it reads.
  for (const Case& c : {Case{fileOf("at_limit.json", Resources::kMaxFileBytes), true, ""},
                        Case{fileOf("past_limit.json", Resources::kMaxFileBytes + 1), false,
                             "larger than the 16 MiB a file may have"},
                        Case{"/dev/zero", false, "larger than the 16 MiB a file may have"},
                        Case{folder.File("absent.json"), false, "cannot read the file"}}) {
    SCOPED_TRACE(c.file);
    std::string why;
    auto text = Resources::ReadFile(c.file, &why);
    EXPECT_EQ(text.has_value(), c.readable);
    if (text) {
      EXPECT_EQ(text->size(), Resources::kMaxFileBytes);
    }
    // On success the reason must stay empty.
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
}  // namespace eng

#include "services/cross/ads_infor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CrossDocument, ReadsEveryRecordInOrderWithTheFieldsInTheirPlaces) {
  struct Case {
    const char* text;
    std::vector<AdsInfor> entries;
  };
  // The last case ends in "-", so its fourth field exists but is empty, and that is accepted.
  const Case cases[] = {
      {"7-V7-G7-Seven;8-V8-G8-Eight", {{7, "V7", "G7", "Seven"}, {8, "V8", "G8", "Eight"}}},
      // White space and a sign around the ID are taken; fields after the fourth are ignored.
      {" 12 -V-G-Twelve", {{12, "V", "G", "Twelve"}}},
      {"+3-V-G-Three-extra-more", {{3, "V", "G", "Three"}}},
      // The other fields are kept as they come, spaces and all.
      {"4- V - G - Four ", {{4, " V ", " G ", " Four "}}},
      {"5-http://a/v.mp4-https://b/s?id=1-", {{5, "http://a/v.mp4", "https://b/s?id=1", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto entries = ParseCrossDocument(c.text, error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(*entries, c.entries);
  }
}

TEST(CrossDocument, AMalformedDocumentGivesNothingAndNamesTheRecord) {
  struct Case {
    const char* text;
    const char* error;
  };
  // A closing ";" starts one more, empty record, hence record 3 after two good ones. 99999999999
  // has only digits but does not fit a 32-bit int.
  const Case cases[] = {
      {"7-V7-G7-Seven;8-V8-G8-Eight;", "record 3: expected ID-video-store-name"},
      {"", "record 1: expected ID-video-store-name"},
      {"7-V7-G7", "record 1: expected ID-video-store-name"},
      {"x7-V-G-N", "record 1: the ID is not an integer"},
      {"7.5-V-G-N", "record 1: the ID is not an integer"},
      {" -V-G-N", "record 1: the ID is not an integer"},
      {"99999999999-V-G-N", "record 1: the ID is not an integer"},
      {"1-V-G-N;;2-V-G-N", "record 2: expected ID-video-store-name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseCrossDocument(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(CrossDocument, ALongDocumentIsRefusedWholeBeforeItIsRead) {
  auto records = [](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
      if (i) text += ';';
      text += std::to_string(i);
      text += "-V-G-N";
    }
    return text;
  };
  std::string error;
  auto full = ParseCrossDocument(records(kMaxCrossEntries), error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->size(), kMaxCrossEntries);

  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {records(kMaxCrossEntries + 1), "33 records, more than the 32 a promotion document may have"},
      {records(100000), "100000 records, more than the 32 a promotion document may have"},
      // One record whose name alone is too long.
      {"1-V-G-" + std::string(kMaxCrossDocumentBytes, 'n'),
       "larger than the 2097152 bytes a promotion document may have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_FALSE(ParseCrossDocument(c.text, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(CrossStoredEntry, IsWrittenInMemberOrderWithoutSpacesAndReadBackByName) {
  const AdsInfor entry(7, "V7", "G7", "Seven \"7\"");
  const std::string json = AdsInforToJson(entry);
  EXPECT_EQ(json, R"({"ID":7,"GameUrl":"G7","videoUrl":"V7","NameGame":"Seven \"7\""})");
  EXPECT_EQ(AdsInforFromJson(json), entry);
  // By name, in any order; a missing member keeps its default.
  EXPECT_EQ(AdsInforFromJson(R"({"NameGame":"N","ID":3})"), AdsInfor(3, "", "", "N"));
  // A fraction is refused for the ID, not rounded.
  for (const char* broken : {"", "{", "[]", "{\"ID\":\"7\"}", "{\"NameGame\":5}", "{\"ID\":1.5}"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(AdsInforFromJson(broken));
  }
}

}  // namespace

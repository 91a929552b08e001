// Typing a line by whole characters: the caret never stands inside a character's bytes, typed
// text is cleaned, and the limit counts characters, not bytes.

#include "engine/ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

// One step of typing: text typed at the caret, or a key.
struct Step {
  std::string typed;
  // A step with any other key ignores its typed text. Since Enter marks typing, this table cannot
  // press Enter itself; the next test passes that key to Apply directly.
  EditKey key = EditKey::Enter;  // Enter: no key, the step types
  static Step Type(std::string text) { return {std::move(text), EditKey::Enter}; }
  static Step Press(EditKey key) { return {"", key}; }
};

// One row of the table: start is set under the limit, the steps run in order, and only the final
// text and caret are compared.
struct EditCase {
  const char* name;
  std::string start;  // the line before, the caret at its end
  // Counted in characters; 0 sets no limit. With limit 3, two "é" leave room for one "😀", giving 3
  // characters in 8 bytes.
  size_t limit;
  std::vector<Step> steps;
  std::string text;  // the line after
  // A byte offset, not a character index: after "ab", "é" and "€" it is 2 + 2 + 3 = 7.
  size_t caret;      // bytes before the caret after
};

// "é" is 2 bytes, "€" 3, "😀" 4.
const std::string kE = "\xc3\xa9", kEuro = "\xe2\x82\xac", kSmile = "\xf0\x9f\x98\x80";

TEST(LineEditor, EditsByWholeCharacters) {
  using K = EditKey;
  // Some literals are split in two because a hex escape takes every hex digit after it: "\x7fd"
  // would be read as one escape, not as DEL and then "d". In the rows on bad bytes, the letter
  // after each broken sequence must survive, so a cut-off "\xe2\x82" may not swallow the "d"
  // behind it.
  const std::vector<EditCase> cases = {
      {"types at the end", "ab", 0, {Step::Type("c")}, "abc", 3},
      {"types at the caret", "ac", 0, {Step::Press(K::Left), Step::Type("b")}, "abc", 2},
      {"backspace takes a two-byte character whole",
       "a" + kE,
       0,
       {Step::Press(K::Backspace)},
       "a",
       1},
      {"backspace takes a four-byte character whole",
       kSmile + kSmile,
       0,
       {Step::Press(K::Backspace)},
       kSmile,
       4},
      {"left steps over a character's bytes",
       "a" + kEuro + "b",
       0,
       {Step::Press(K::Left), Step::Press(K::Left)},
       "a" + kEuro + "b",
       1},
      {"right steps over them too",
       kEuro + kE,
       0,
       {Step::Press(K::Home), Step::Press(K::Right)},
       kEuro + kE,
       3},
      {"delete takes the character after the caret",
       "a" + kSmile + "b",
       0,
       {Step::Press(K::Home), Step::Press(K::Right), Step::Press(K::Delete)},
       "ab",
       1},
      {"home goes to the start",
       "x" + kE + "y",
       0,
       {Step::Press(K::Home), Step::Type(kEuro)},
       kEuro + "x" + kE + "y",
       3},
      {"end goes back to the end",
       "a" + kE,
       0,
       {Step::Press(K::Home), Step::Press(K::End), Step::Type("b")},
       "a" + kE + "b",
       4},
      {"backspace at the start and delete at the end do nothing",
       "ab",
       0,
       {Step::Press(K::Delete), Step::Press(K::Home), Step::Press(K::Backspace)},
       "ab",
       0},
      {"moves stop at the ends",
       "ab",
       0,
       {Step::Press(K::Right), Step::Press(K::Home), Step::Press(K::Left)},
       "ab",
       0},
      {"the limit counts characters, not bytes",
       kE + kE,
       3,
       {Step::Type(kSmile)},
       kE + kE + kSmile,
       8},
      {"typing past the limit is cut at a whole character",
       "ab",
       4,
       {Step::Type(kE + kEuro + kSmile)},
       "ab" + kE + kEuro,
       7},
      {"a full line takes nothing more", "abcd", 4, {Step::Type("e")}, "abcd", 4},
      {"a line set longer than the limit is cut", "abcdef", 4, {}, "abcd", 4},
      {"line breaks, tabs and control characters are dropped",
       "",
       0,
       {Step::Type("a\nb\tc\r\x7f"
                   "d\xc2\x85")},
       "abcd",
       4},
      {"bytes that are not UTF-8 are dropped alone",
       "",
       0,
       {Step::Type("a\x80"
                   "b\xc3"
                   "c\xe2\x82"
                   "d\xff")},
       "abcd",
       4},
      {"overlong forms and surrogates are not characters",
       "",
       0,
       {Step::Type("a\xc0\xaf"
                   "b\xed\xa0\x80"
                   "c\xf4\x90\x80\x80")},
       "abc",
       3},
  };
  for (const EditCase& c : cases) {
    // A new editor for each row, so no text or caret carries over from the row before.
    LineEditor line(c.limit);
    // Leaves the caret at the end and applies the limit at once: "abcdef" under limit 4 is already
    // "abcd" with the caret at 4 before any step.
    line.SetText(c.start);
    for (const Step& step : c.steps) {
      if (step.key == EditKey::Enter) {
        line.Insert(step.typed);
      } else {
        line.Apply(step.key);
      }
    }
    EXPECT_EQ(line.text(), c.text) << c.name;
    EXPECT_EQ(line.caret(), c.caret) << c.name;
  }
}

TEST(LineEditor, SaysWhetherAStepChangedAnything) {
  LineEditor line(2);
  EXPECT_TRUE(line.Insert("a"));
  // The line has room, but cleaning drops the line break and leaves nothing to insert.
  EXPECT_FALSE(line.Insert("\n"));
  EXPECT_FALSE(line.Apply(EditKey::Right));  // already at the end
  EXPECT_TRUE(line.Apply(EditKey::Left));
  // The caret is at 0 after Left, so the line becomes "éa": full at 2 characters, though it holds
  // 3 bytes.
  EXPECT_TRUE(line.Insert(kE));
  EXPECT_FALSE(line.Insert("b"));  // full
  // Enter and Escape do not edit the line or move the caret, so they report no change.
  EXPECT_FALSE(line.Apply(EditKey::Enter));
  EXPECT_FALSE(line.Apply(EditKey::Escape));
  EXPECT_EQ(line.length(), 2u);
}

TEST(LineEditor, ACaretSetInsideACharacterStandsBeforeIt) {
  LineEditor line;
  line.SetText("a" + kEuro + "b");  // the euro sign is bytes 1 to 3
  // Offset asked for, then offset expected. 2 and 3 fall inside the euro sign and go back to its
  // first byte, 4 is the boundary after it and stays, and 9 is past the end and stops at 5.
  const std::pair<size_t, size_t> cases[] = {{0, 0}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {9, 5}};
  for (auto [at, caret] : cases) {
    line.SetCaret(at);
    EXPECT_EQ(line.caret(), caret) << "set at byte " << at;
  }
}

}  // namespace
}  // namespace eng

// The text field through simulated taps and typing: focus, typing, commit, cancel, focus moving
// between fields, and the caret and scrolling measured with a rasterizer whose characters are
// all 20 pixels wide.

#include "engine/ui/text_field.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/code_built_ui.h"
#include "engine/ui/line_editor.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

class FixedWidthRasterizer : public TextRasterizer {
 public:
  static constexpr int kAdvance = 20;
  bool Rasterize(const std::string& utf8, const TextStyle&, Image& out, std::string&) override {
    out = utf8.empty() ? Image() : Image(Width(utf8, {}), 10);
    return true;
  }
  int Width(const std::string& utf8, const TextStyle&) override {
    return static_cast<int>(Utf8Length(utf8)) * kAdvance;
  }
};

class TextFieldTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    TextRasterizer::Install(std::make_shared<FixedWidthRasterizer>());
    field = MakeField("Title", {0, 0});
  }
  void TearDown() override {
    // The fields commit as they go away, and their listeners count into this fixture: the
    // scene goes while the fixture is whole, not later with the base's members.
    scene.Clear();
    TextRasterizer::Install(nullptr);
    UiFixture::TearDown();
  }
  // A 400 by 80 field: its line is 400 - 2 * 16 = 368 units wide, 18 characters and a bit.
  TextField* MakeField(const std::string& name, Vec2 center) {
    TextField* f = CreateUiTextField(scene, name, canvasRect->gameObject(), {0.5f, 0.5f}, center,
                                     {400, 80}, "Name it", 40, {1, 1, 1, 1}, {0, 0, 0, 1});
    f->onSubmit.AddListener([this] { ++submits; });
    f->onCancel.AddListener([this] { ++cancels; });
    f->onValueChanged.AddListener([this] { ++changes; });
    return f;
  }
  void Tap(Vec2 pixels) {
    Frame(pixels, true);
    Frame(pixels, false);
  }
  /// One frame in which the platform delivers this typing.
  void Type(const std::vector<TypedInput>& typed) {
    Input::BeginFrame();
    for (const TypedInput& in : typed) {
      if (in.kind == TypedInput::Kind::Text) {
        Input::AddTypedText(in.text);
      } else {
        Input::PressEditKey(in.key);
      }
    }
    scene.Frame(1.0f / 60);
  }
  static TypedInput Text_(const std::string& t) { return {TypedInput::Kind::Text, t}; }
  static TypedInput Key(EditKey k) { return {TypedInput::Kind::Key, "", k}; }
  static Vec2 Px(Vec2 fromCentre) { return fromCentre + Vec2{540, 960}; }

  TextField* field = nullptr;
  int submits = 0, cancels = 0, changes = 0;
};

TEST_F(TextFieldTest, ATapFocusesEnterCommitsAndEscapeCancels) {
  field->SetText("Old");
  Type({Text_("ignored")});  // nothing has focus: typing goes nowhere
  EXPECT_EQ(field->text, "Old");
  EXPECT_FALSE(Input::textEntryActive());

  Tap(Px({0, 0}));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(Input::textEntryActive());
  EXPECT_EQ(scene.Service<UiSystem>().focusedField(), field);
  Type({Text_(" room"), Key(EditKey::Backspace), Text_("\xc3\xa9")});
  EXPECT_EQ(field->line(), "Old roo\xc3\xa9");
  EXPECT_EQ(field->text, "Old") << "typing is not committed before Enter";
  EXPECT_EQ(changes, 1) << "one change a frame of typing";
  Type({Key(EditKey::Enter), Text_("after")});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textEntryActive());
  EXPECT_EQ(field->text, "Old roo\xc3\xa9") << "what came after Enter is not the field's";
  EXPECT_EQ(submits, 1);

  Tap(Px({0, 0}));
  Type({Key(EditKey::End), Key(EditKey::Backspace), Key(EditKey::Backspace)});
  EXPECT_EQ(field->line(), "Old ro");
  Type({Key(EditKey::Escape)});
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textEntryActive());
  EXPECT_EQ(field->text, "Old roo\xc3\xa9");
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(submits, 1);
}

TEST_F(TextFieldTest, APressElsewhereOrAnotherFieldCommitsTheTyping) {
  TextField* other = MakeField("Other", {0, -300});
  Tap(Px({0, 0}));
  Type({Text_("one")});
  // A press on the world commits; the world still gets its press.
  Frame(Px({0, 700}), true);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text, "one");
  EXPECT_FALSE(Input::pointerConsumed());
  Frame(Px({0, 700}), false);

  Tap(Px({0, 0}));
  Type({Text_(" two")});
  Tap(Px({0, -300}));  // the other field takes the focus
  EXPECT_EQ(field->text, "one two");
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  EXPECT_TRUE(Input::textEntryActive());
  Type({Text_("x")});
  EXPECT_EQ(other->line(), "x");
  EXPECT_EQ(field->text, "one two");

  // The field going away commits too, and text entry ends with it.
  other->gameObject()->SetActive(false);
  EXPECT_EQ(other->text, "x");
  EXPECT_FALSE(Input::textEntryActive());
  EXPECT_EQ(submits, 3);
}

TEST_F(TextFieldTest, ADragOffTheFieldOrAFieldThatCannotBeTypedInDoesNotFocus) {
  Frame(Px({0, 0}), true);
  Frame(Px({0, 300}), false);  // released off the field
  EXPECT_FALSE(field->isFocused());
  field->interactable = false;
  Tap(Px({0, 0}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::textEntryActive());
}

TEST_F(TextFieldTest, TheLimitHoldsWhileTypingAndForTextSetByCode) {
  field->characterLimit = 3;
  field->SetText("abcdef");
  EXPECT_EQ(field->text, "abc");
  Tap(Px({0, 0}));
  Type({Key(EditKey::Backspace), Text_("\xf0\x9f\x98\x80"
                                       "zz")});
  Type({Key(EditKey::Enter)});
  EXPECT_EQ(field->text, "ab\xf0\x9f\x98\x80");
}

TEST_F(TextFieldTest, ThePlaceholderShowsWhileTheLineIsEmpty) {
  Text* hint = field->placeholder.get();
  ASSERT_NE(hint, nullptr);
  Frame(Px({0, 700}), false);
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(hint->text, "Name it");
  Tap(Px({0, 0}));
  Type({Text_("a")});
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(field->textComponent->text, "a");
  Type({Key(EditKey::Backspace)});
  EXPECT_TRUE(hint->enabled());
}

TEST_F(TextFieldTest, TheCaretStandsAfterTheTypedCharactersAndBlinks) {
  Tap(Px({0, 0}));
  Graphic* caret = field->caret.get();
  ASSERT_NE(caret, nullptr);
  Type({Text_("ab\xc3\xa9")});
  EXPECT_FLOAT_EQ(field->caretX(), 3 * 20);
  Type({Key(EditKey::Left)});
  EXPECT_FLOAT_EQ(field->caretX(), 2 * 20);
  auto* mark = dynamic_cast<RectTransform*>(caret->transform());
  EXPECT_FLOAT_EQ(mark->anchoredPosition().x, 40);
  // Shown right after typing, hidden for the next stretch, shown again.
  EXPECT_TRUE(caret->enabled());
  const int half = static_cast<int>(field->caretBlinkSeconds * 60);
  for (int i = 0; i < half + 2; ++i) Frame(Px({0, 0}), false);
  EXPECT_FALSE(caret->enabled());
  for (int i = 0; i < half; ++i) Frame(Px({0, 0}), false);
  EXPECT_TRUE(caret->enabled());
  Type({Key(EditKey::Enter)});
  EXPECT_FALSE(caret->enabled()) << "no caret without focus";
}

TEST_F(TextFieldTest, TheLineScrollsToKeepTheCaretInTheBox) {
  auto* line = dynamic_cast<RectTransform*>(field->textComponent->transform());
  const float home = line->anchoredPosition().x;
  Tap(Px({0, 0}));
  Type({Text_(std::string(25, 'w'))});  // 500 units of line in a 368-unit box
  EXPECT_FLOAT_EQ(field->scroll(), 500 - 368);
  EXPECT_FLOAT_EQ(line->anchoredPosition().x, home - (500 - 368));
  Type({Key(EditKey::Home)});
  EXPECT_FLOAT_EQ(field->scroll(), 0);
  Type({Key(EditKey::End), Key(EditKey::Backspace), Key(EditKey::Backspace)});
  EXPECT_FLOAT_EQ(field->scroll(), 460 - 368) << "the line comes back as it shortens";
  Type({Key(EditKey::Enter)});
  EXPECT_FLOAT_EQ(field->scroll(), 0) << "a committed line shows from its start";
  EXPECT_FLOAT_EQ(line->anchoredPosition().x, home);
}

TEST_F(TextFieldTest, ATapPutsTheCaretBetweenTheNearestCharacters) {
  // a, é (2 bytes), € (3 bytes), b: caret places at 0, 20, 40, 60 and 80 units.
  field->SetText("a\u00e9\u20acb");
  // The line starts at the box's left margin: 540 - 200 + 16 pixels.
  const float left = 356;
  const std::pair<float, size_t> taps[] = {
      {55, 6},   // nearer 60 than 40: after the €, never inside it
      {12, 1},   // after the a
      {-10, 0},  // left of the line, in the margin
      {300, 7},  // past its end
  };
  for (auto [x, caret] : taps) {
    Tap({left + x, 960});
    EXPECT_EQ(field->caretIndex(), caret) << "a tap " << x << " units along";
  }
  // A scrolled line counts from where it starts now: 24 characters, 480 units, scrolled 112.
  Type({Text_(std::string(20, 'w'))});
  ASSERT_FLOAT_EQ(field->scroll(), 480 - 368);
  Tap({left + 8, 960});
  EXPECT_EQ(field->caretIndex(), 9u) << "after the sixth character, 120 units along";
}

TEST_F(TextFieldTest, TheInputMethodsCompositionShowsAtTheCaret) {
  Tap(Px({0, 0}));
  Type({Text_("ab"), Key(EditKey::Left)});
  Input::SetComposition("xy");
  Frame(Px({0, 0}), false);
  EXPECT_EQ(field->textComponent->text, "axyb");
  EXPECT_FLOAT_EQ(field->caretX(), 3 * 20);
  EXPECT_EQ(field->line(), "ab") << "a composition is not typed until it is committed";
}

}  // namespace
}  // namespace eng

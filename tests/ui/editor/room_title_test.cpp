// The room's title typed into the editor's title field through simulated taps and keys: kept
// in the room, undoable, saved with it on the shelf and listed there, written into its source.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/ui/editor/editor_screen.h"
#include "ui/editor/room/room_shelf.h"
#include "ui/editor/room/room_source.h"
#include "ui/editor/room_editor.h"

namespace {

class RoomTitleField : public EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    ASSERT_NE(editor_->titleField(), nullptr);
  }

  /// A tap on the middle of an interface object: pressed one frame, released the next.
  void Tap(const std::string& path) {
    eng::GameObject* object = scene_->FindIncludingInactive(path);
    ASSERT_NE(object, nullptr) << path;
    eng::UiSystem::ForceUpdateCanvases(*scene_);
    const eng::Rect r = dynamic_cast<eng::RectTransform*>(object->transform())->screenRect();
    for (bool down : {true, false}) {
      eng::Input::BeginFrame();
      eng::Input::SetPointerPosition({r.x + r.width / 2, r.y + r.height / 2});
      eng::Input::SetButton(0, down);
      scene_->Frame(eng::kFrameStep);
    }
  }
  /// One frame in which the keyboard types text and then, if given, presses key.
  void Type(const std::string& text, std::optional<eng::EditKey> key = std::nullopt) {
    eng::Input::BeginFrame();
    eng::Input::AddTypedText(text);
    if (key) eng::Input::PressEditKey(*key);
    scene_->Frame(eng::kFrameStep);
  }
  std::string Title() const { return RoomTitle(editor_->edits().room()); }
};

// "Über die Mauer" with its Ü in two bytes.
const std::string kTitle = "\u00dcber die Mauer";

TEST_F(RoomTitleField, TypedTitleIsSavedWithTheRoomListedAndReadBack) {
  Tap("Canvas/Editor/EditBar/Title");
  ASSERT_TRUE(editor_->titleField()->isFocused());
  EXPECT_TRUE(eng::Input::textEntryActive());
  Type(kTitle);
  EXPECT_EQ(Title(), "") << "not the room's before it is committed";
  // Save, pressed while typing, commits the title first and saves the room with it.
  Tap("Canvas/Editor/EditBar/Save");
  EXPECT_FALSE(editor_->titleField()->isFocused());
  EXPECT_FALSE(eng::Input::textEntryActive());
  EXPECT_EQ(Title(), kTitle);
  EXPECT_NE(RoomToSource(editor_->edits().room()).find("\"title\": \"" + kTitle + "\""),
            std::string::npos);

  const std::vector<RoomShelf::Entry> shelf = RoomShelf().Entries();
  ASSERT_EQ(shelf.size(), 1u);
  EXPECT_EQ(shelf[0].name, "room 1");
  EXPECT_EQ(shelf[0].title, kTitle);
  Room saved;
  std::string error;
  ASSERT_TRUE(RoomShelf().Open("room 1", saved, error)) << error;
  EXPECT_EQ(RoomTitle(saved), kTitle);

  // The list shows the title; its button is still the file's.
  Tap("Canvas/Editor/EditBar/Rooms");
  eng::GameObject* listed =
      scene_->FindIncludingInactive("Canvas/Editor/EditBar/Shelf/room 1/Caption");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetComponent<eng::Text>()->text, kTitle + "  (room 1)");

  // Retitled and opened from the shelf again: the saved title comes back into the field.
  Tap("Canvas/Editor/EditBar/Title");
  Type("", eng::EditKey::Home);
  Type("Not ", eng::EditKey::Enter);
  EXPECT_EQ(Title(), "Not " + kTitle);
  ASSERT_TRUE(scene_->FindIncludingInactive("Canvas/Editor/EditBar/Shelf")->activeSelf());
  Tap("Canvas/Editor/EditBar/Shelf/room 1");
  Run(1);
  EXPECT_EQ(Title(), kTitle);
  EXPECT_EQ(editor_->titleField()->text, kTitle);

  // A title longer than a shelf button holds is cut there, after 22 whole characters.
  Tap("Canvas/Editor/EditBar/Title");
  Type("", eng::EditKey::End);  // the tap put the caret nearest the field's middle
  Type(" und \u00fcber den Saw", eng::EditKey::Enter);
  Tap("Canvas/Editor/EditBar/Save");
  Tap("Canvas/Editor/EditBar/Rooms");
  listed = scene_->FindIncludingInactive("Canvas/Editor/EditBar/Shelf/room 1/Caption");
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetComponent<eng::Text>()->text, kTitle + " und \u00fcbe\u2026  (room 1)");
}

TEST_F(RoomTitleField, EscapeKeepsTheTitleAndUndoTakesATitleBack) {
  Tap("Canvas/Editor/EditBar/Title");
  Type("First", eng::EditKey::Enter);
  ASSERT_EQ(Title(), "First");
  Tap("Canvas/Editor/EditBar/Title");
  Type("ly", eng::EditKey::Escape);
  EXPECT_EQ(Title(), "First");
  Run(1);
  EXPECT_EQ(editor_->titleField()->textComponent->text, "First");

  // The title is a change like any other: undone, the field shows the room's title again.
  Tap("Canvas/Editor/EditBar/Title");
  Type("", eng::EditKey::End);
  Type(std::string(60, 'x'), eng::EditKey::Enter);
  EXPECT_EQ(Title(), "First" + std::string(kRoomMaxTitleChars - 5, 'x'));
  Tap("Canvas/Editor/EditBar/Undo");
  Run(1);
  EXPECT_EQ(Title(), "First");
  EXPECT_EQ(editor_->titleField()->text, "First");
  Tap("Canvas/Editor/EditBar/Undo");
  Run(1);
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(editor_->titleField()->placeholder->enabled(), true);
}

}  // namespace

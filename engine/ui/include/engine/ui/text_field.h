#pragma once
// TextField: a box the player types one line of text into. A tap on it gives it focus: the
// platform's text entry starts (a phone raises its keyboard) and a caret blinks where the typing
// goes. Typed text and the editing keys change the line (LineEditor: whole characters, at most
// characterLimit of them). Enter commits the line into text and runs onSubmit; Escape cancels,
// leaving text as it was, and runs onCancel; a press anywhere else, or the field going away,
// commits as Enter does, so nothing typed is lost by looking elsewhere. While the line is empty
// the placeholder shows in its place.
//
// The line is shown in textComponent, on one line from its left edge, and scrolls sideways to
// keep the caret in view; a RectMask2D on the field's object clips it to the box. The caret is a
// thin graphic under the text object, placed at the caret's x in that text's rectangle.

#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/prefab/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/line_editor.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace eng {

class TextField : public Component {
 public:
  std::string text;                 ///< the committed line (UTF-8)
  std::string placeholderText;      ///< shown in placeholder while the line is empty
  int characterLimit = 0;           ///< the most characters the line holds; 0: no limit
  bool interactable = true;         ///< false: a tap does not focus it
  Ref<Text> textComponent;          ///< shows the line
  Ref<Text> placeholder;            ///< shown while the line is empty
  Ref<Graphic> caret;               ///< under textComponent's object; shown at the caret
  float caretBlinkSeconds = 0.53f;  ///< the caret is shown this long, then hidden as long
  UiEvent onValueChanged;           ///< the line changed while typing
  UiEvent onSubmit;                 ///< the line was committed into text
  UiEvent onCancel;                 ///< the typing was given up; text is as it was

  bool isFocused() const { return focused_; }
  /// Interactable, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;
  /// The line as typed so far while focused; text otherwise.
  const std::string& line() const { return focused_ ? editor_.text() : text; }
  /// Bytes of the line before the caret.
  size_t caretIndex() const { return focused_ ? editor_.caret() : text.size(); }

  /// Takes the focus (from any other field, which commits) and starts typing at the line's end.
  void Focus();
  /// While focused: the caret goes between the two characters of the shown line nearest these
  /// screen pixels.
  void PlaceCaretAt(Vec2 pixels);
  /// Ends the typing keeping the line: text takes it, onSubmit runs.
  void Commit();
  /// Ends the typing throwing the line away: onCancel runs.
  void Cancel();
  /// Sets the committed text (cleaned and cut at the limit); while focused the line too.
  void SetText(const std::string& utf8);
  /// Applies a frame's typed text and keys, in order (the interface system does it for the
  /// focused field). A commit or cancel ends it: what follows is not this field's.
  void HandleTyped(const std::vector<TypedInput>& typed);

  /// Where the caret stands, in canvas units from the left of textComponent's rectangle,
  /// before the line scrolls; and how far the line is scrolled left to keep it in view.
  float caretX() const { return caretX_; }
  float scroll() const { return scroll_; }

  static void Reflect(Fields<TextField>& f);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  /// The line and the input method's composition shown, the placeholder, the caret.
  void Show();
  void EndTyping();
  float WidthOf(const std::string& utf8, float pixelsPerUnit) const;

  LineEditor editor_;
  bool focused_ = false;
  double blinkFrom_ = 0;  // unscaled seconds the caret's blink was last restarted
  float caretX_ = 0;
  float lineWidth_ = 0;
  float scroll_ = 0;
  std::string measuredLine_;
  size_t measuredCaret_ = 0;
  float measuredScale_ = 0;
  bool homeKnown_ = false;
  Vec2 textHome_{};  // textComponent's anchored position with the line unscrolled
};

}  // namespace eng

/*
 * Lets the user edit one line of text and shows it through a separate text component, placeholder
 * and caret. Focus copies the committed text into an editor, typed input changes that editor, and
 * Commit writes the result back while Cancel drops it. Show turns this state into visuals; the
 * changes end there, and LateUpdate runs it again so that composition, scale and blinking stay
 * current. The focus is shared with the scene's UiSystem, which holds one focused field at a time.
 */
#include "engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

void TextField::Reflect(Fields<TextField>& f) {
  f.Add("text", &TextField::text);
  f.Add("placeholderText", &TextField::placeholderText);
  f.Add("characterLimit", &TextField::characterLimit);
  f.Add("interactable", &TextField::interactable);
  f.Add("textComponent", &TextField::textComponent);
  f.Add("placeholder", &TextField::placeholder);
  f.Add("caret", &TextField::caret);
  f.Add("caretBlinkSeconds", &TextField::caretBlinkSeconds);
  f.Add("onValueChanged", &TextField::onValueChanged);
  f.Add("onSubmit", &TextField::onSubmit);
  f.Add("onCancel", &TextField::onCancel);
}

bool TextField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(*gameObject());
}

void TextField::Focus() {
  if (focused_ || !IsInteractable()) return;
  // The field that had the focus commits before this one takes it.
  scene().Service<UiSystem>().SetFocus(this);
  focused_ = true;
  // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge size.
  editor_ = LineEditor(static_cast<size_t>(std::max(0, characterLimit)));
  editor_.SetText(text);
  blinkFrom_ = scene().clock().unscaledTime;
  Input::StartTextEntry();
  Show();
}

void TextField::PlaceCaretAt(Vec2 pixels) {
  Text* shown = textComponent.get();
  auto* rect = shown ? dynamic_cast<RectTransform*>(shown->transform()) : nullptr;
  Canvas* canvas = shown ? shown->GetComponentInParent<Canvas>() : nullptr;
  // Without a rasterizer nothing is measured, and the caret stays where it was.
  if (!focused_ || !rect || !canvas || !TextRasterizer::Current()) return;
  // Units from the line's left end; the text's rectangle moves with the scroll.
  const float x = rect->InverseTransformPoint(canvas->ScreenToWorld(pixels)).x - rect->rect().x;
  const std::string& line = editor_.text();
  size_t best = 0;
  // Tries the caret before the first character and after each later one, keeping the nearest. With
  // prefix widths of 0, 10 and 22, a press at 17 is 7 away from the second and 5 from the third,
  // so the third wins. On a tie the earlier place stays.
  float bestDistance = std::abs(x);
  for (size_t at = 1; at <= line.size(); ++at) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so these positions are skipped and
    // the caret does not land inside one.
    if (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;
    const float distance = std::abs(WidthOf(line.substr(0, at), canvas->scaleFactor()) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
    }
  }
  editor_.SetCaret(best);
  blinkFrom_ = scene().clock().unscaledTime;
  Show();
}

// Lowers focused_ before Show, which then displays the committed text instead of the editor's.
// Commit therefore has to store the editor's text before it calls this.
void TextField::EndTyping() {
  focused_ = false;
  if (UiSystem* ui = scene().FindService<UiSystem>()) ui->ReleaseFocus(this);
  Input::StopTextEntry();
  Show();
}

void TextField::Commit() {
  if (!focused_) return;
  text = editor_.text();
  EndTyping();
  // Invoked last, when the field has let go of the focus, so a listener reads the new text and may
  // focus a field again.
  onSubmit.Invoke();
}

void TextField::Cancel() {
  if (!focused_) return;
  EndTyping();
  onCancel.Invoke();
}

void TextField::SetText(const std::string& utf8) {
  // A throwaway editor with the same limit puts text set from code through the same handling as
  // the text being edited.
  LineEditor cleaned(static_cast<size_t>(std::max(0, characterLimit)));
  cleaned.SetText(utf8);
  text = cleaned.text();
  if (focused_) editor_.SetText(text);
  Show();
}

void TextField::HandleTyped(const std::vector<TypedInput>& typed) {
  if (!focused_) return;
  bool changed = false;
  for (const TypedInput& in : typed) {
    if (in.kind == TypedInput::Kind::Text) {
      // Insert stands on the left so that it runs even when changed is already true; the other way
      // round it would be skipped and the typing lost.
      changed = editor_.Insert(in.text) || changed;
      continue;
    }
    if (in.key == EditKey::Enter || in.key == EditKey::Escape) {
      // Edits from earlier in the batch are announced before the field closes. Whatever follows
      // Enter or Escape in the batch is dropped.
      if (changed) onValueChanged.Invoke();
      if (in.key == EditKey::Enter) {
        Commit();
      } else {
        Cancel();
      }
      return;
    }
    // Compared before and after, since a key that only moves the caret must not raise
    // onValueChanged.
    const std::string before = editor_.text();
    editor_.Apply(in.key);
    changed = changed || editor_.text() != before;
  }
  // The caret shows at once where typing left it.
  if (!typed.empty()) blinkFrom_ = scene().clock().unscaledTime;
  if (changed) onValueChanged.Invoke();
  Show();
}

// Measures with the text component's own style, so the result agrees with what it draws, and
// returns canvas units instead of pixels.
float TextField::WidthOf(const std::string& utf8, float pixelsPerUnit) const {
  TextRasterizer* rasterizer = TextRasterizer::Current();
  Text* shown = textComponent.get();
  if (!rasterizer || !shown || utf8.empty() || pixelsPerUnit <= 0) return 0;
  return static_cast<float>(rasterizer->Width(utf8, shown->StyleFor(pixelsPerUnit))) /
         pixelsPerUnit;
}

void TextField::Show() {
  Text* shown = textComponent.get();
  // While focused, what the input method is composing shows at the caret, the caret after it.
  const std::string composing = focused_ ? Input::composition() : std::string();
  std::string line = focused_ ? editor_.text() : text;
  const size_t caretAt = focused_ ? editor_.caret() : line.size();
  line.insert(caretAt, composing);
  if (shown) {
    // One line from the left edge, where the caret's x is measured from.
    shown->wrap = false;
    // Keeps the row and drops the column: integer division takes value 5 to 3, the left anchor of
    // the same row.
    shown->alignment = static_cast<TextAnchor>(static_cast<int>(shown->alignment) / 3 * 3);
    shown->text = line;
  }
  if (Text* hint = placeholder.get()) {
    hint->text = placeholderText;
    hint->SetEnabled(line.empty());
  }
  auto* rect = shown ? dynamic_cast<RectTransform*>(shown->transform()) : nullptr;
  Canvas* canvas = shown ? shown->GetComponentInParent<Canvas>() : nullptr;
  const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1;
  // Measured again only when the line, the caret or the scale changed.
  const size_t caretEnd = caretAt + composing.size();
  // Measuring rasterizes the string and Show runs from LateUpdate, so the widths are kept between
  // calls.
  if (line != measuredLine_ || caretEnd != measuredCaret_ || pixelsPerUnit != measuredScale_) {
    measuredLine_ = line;
    measuredCaret_ = caretEnd;
    measuredScale_ = pixelsPerUnit;
    caretX_ = WidthOf(line.substr(0, caretEnd), pixelsPerUnit);
    lineWidth_ = caretEnd == line.size() ? caretX_ : WidthOf(line, pixelsPerUnit);
  }
  // The line scrolls only as far as the caret needs, and back as the line shortens.
  if (focused_ && rect) {
    const float view = rect->rect().width;
    const float whole = lineWidth_;
    // In a view 100 wide, a caret at 130 scrolls the line by 30; moved back to 20, it pulls the
    // scroll down to 20. The last step limits the scroll to the part of the line that overhangs,
    // or 0 when the line fits.
    if (caretX_ - scroll_ > view) scroll_ = caretX_ - view;
    if (caretX_ < scroll_) scroll_ = caretX_;
    scroll_ = std::max(0.0f, std::min(scroll_, whole - view));
  } else {
    scroll_ = 0;
  }
  if (rect) {
    // The resting position is read once, before the first shift. Read again later, it would
    // already contain the scroll, and the text would drift.
    if (!homeKnown_) {
      textHome_ = rect->anchoredPosition();
      homeKnown_ = true;
    }
    rect->SetAnchoredPosition({textHome_.x - scroll_, textHome_.y});
  }
  if (Graphic* mark = caret.get()) {
    const double since = scene().clock().unscaledTime - blinkFrom_;
    // The floor keeps the divisor of fmod above zero.
    const double period = std::max(0.05, static_cast<double>(caretBlinkSeconds));
    // Lit in the first half of each cycle: with a period of 0.5, from 0 to 0.5 and dark until 1.
    // Resetting blinkFrom_ thus lights the caret at once.
    const bool lit = focused_ && std::fmod(since, 2 * period) < period;
    mark->SetEnabled(lit);
    if (auto* at = dynamic_cast<RectTransform*>(mark->transform()); at && rect) {
      // Anchored at the text rectangle's left edge.
      at->SetAnchoredPosition({caretX_, at->anchoredPosition().y});
    }
  }
}

void TextField::LateUpdate() {
  Show();
}

void TextField::OnDisable() {
  // Switching the field off keeps what was typed and gives back the focus and text entry.
  if (focused_) Commit();
}

}  // namespace eng

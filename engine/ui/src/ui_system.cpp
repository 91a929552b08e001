/*
 * Runs the interface's input step for a scene: it lays out the canvases, routes the pointer, then
 * routes the typing. A press that lands on a graphic is owned until its release, and on the way it
 * can turn into a button click, a scroll drag or the focusing of a text field. The state between
 * frames is held in references that are looked up again before use, because a target may be
 * destroyed meanwhile. The focus is one slot that text fields claim and give back.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "canvas_walk.h"
#include "engine/platform/input.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_field.h"

namespace eng {

UiSystem::UiSystem(Scene& scene) : scene_(scene) {
  // The order matters: hit tests need this frame's layout, and a focus change made by the pointer
  // has to be settled before the typing is handed out.
  systemId_ = scene.AddSystem(FramePhase::Input, [this] {
    UpdateCanvases();
    RoutePointer();
    RouteTyped();
  });
}

UiSystem::~UiSystem() {
  // The registered callback captures this, so it must be gone before the object is.
  scene_.RemoveSystem(systemId_);
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    if (c->isActiveAndEnabled() && c->sortsOnItsOwn()) out.push_back(c);
  }
  // The drawing order: camera canvases, then the overlays drawn over every camera; each by
  // sorting layer, order in layer, then creation.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // True when only b is an overlay, which puts the camera canvases first.
    if (a->drawsOverlay() != b->drawsOverlay()) return b->drawsOverlay();
    int la = SortingLayers::IndexOf(a->sortingLayerName);
    int lb = SortingLayers::IndexOf(b->sortingLayerName);
    if (la != lb) return la < lb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sequence() < b->sequence();
  });
  return out;
}

void UiSystem::UpdateCanvases() {
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->Refresh();
    if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
  }
}

void UiSystem::ForceUpdateCanvases(Scene& scene) {
  scene.Service<UiSystem>().UpdateCanvases();
}

// Searches the canvases from the last drawn to the first and stops at the first one with a hit.
// Inside a canvas the walk runs in drawing order, so there the last hit is kept.
Graphic* UiSystem::Raycast(Vec2 pixels) const {
  std::vector<Canvas*> sorted = SortedCanvases();
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    Graphic* top = nullptr;
    WalkCanvas(**it, [&](const GraphicVisit& v) {
      if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
      if (v.clipped && !v.clip.Contains(pixels)) return;
      if (v.graphic->Raycast(pixels)) top = v.graphic;  // later in drawing order is on top
    });
    if (top) return top;
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 pixels) const {
  Graphic* hit = Raycast(pixels);
  return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

void UiSystem::RoutePointer() {
  // Read before consuming: a consumed press or release reads as absent.
  bool down = Input::GetMouseButtonDown(0);
  bool up = Input::GetMouseButtonUp(0);
  Vec2 at = Input::mousePosition();

  if (down && !ownsPointer_) {
    Graphic* hit = Raycast(at);
    TextField* field = hit ? hit->GetComponentInParent<TextField>() : nullptr;
    // A press elsewhere (on the interface or in the world) ends the typing, keeping it.
    if (TextField* typing = focused_.get(); typing && typing != field) typing->Commit();
    // A press that meets no graphic is left unconsumed, for the world to read.
    if (hit) {
      Input::ConsumePointer();
      ownsPointer_ = true;
      dragging_ = false;
      pressPixels_ = at;
      Button* button = hit->GetComponentInParent<Button>();
      // A press on a button that is not interactable is still owned, so it does not fall through
      // to the world, but it has no button to click.
      pressed_ = button && button->IsInteractable() ? button : nullptr;
      if (Button* b = pressed_.get()) b->SetPressedLook(true);
      ScrollView* scroll = hit->GetComponentInParent<ScrollView>();
      dragTarget_ = scroll && scroll->isActiveAndEnabled() ? scroll : nullptr;
      pressedField_ = field && field->IsInteractable() ? field : nullptr;
    }
  }
  Vec2 wheel = Input::scrollDelta();
  if (!ownsPointer_ && (wheel.x != 0 || wheel.y != 0)) {
    // The wheel scrolls the view under the pointer, as a drag would.
    Graphic* hit = Raycast(at);
    ScrollView* scroll = hit ? hit->GetComponentInParent<ScrollView>() : nullptr;
    if (scroll && scroll->isActiveAndEnabled()) scroll->Scroll(wheel);
  }
  if (!ownsPointer_) return;

  if (ScrollView* scroll = dragTarget_.get();
      scroll && !dragging_ && Distance(at, pressPixels_) >= kDragThresholdPixels) {
    // The drag wins over the press: scrolling a list must not choose the item under the finger.
    dragging_ = true;
    // Starts from the press point, not the present one, so the travel up to the threshold is
    // handed over too.
    scroll->BeginDrag(pressPixels_);
    if (Button* b = pressed_.get()) b->SetPressedLook(false);
    pressed_ = nullptr;
    pressedField_ = nullptr;
  }
  if (dragging_) {
    if (ScrollView* scroll = dragTarget_.get()) scroll->Drag(at);
  } else if (Button* b = pressed_.get()) {
    // Sliding off the button lifts its pressed look and sliding back restores it, matching what a
    // release there would do.
    b->SetPressedLook(ButtonAt(at) == b);
  }

  if (up) {
    Input::ConsumePointer();
    Graphic* hit = Raycast(at);
    // Read before Release, which clears pressedField_. The field is focused only if the pointer
    // also comes up over it.
    TextField* field = pressedField_.get();
    if (field && (!hit || hit->GetComponentInParent<TextField>() != field)) field = nullptr;
    Release(pressed_.get() && hit && hit->GetComponentInParent<Button>() == pressed_.get());
    if (field) {
      field->Focus();
      field->PlaceCaretAt(at);
    }
  }
}

void UiSystem::RouteTyped() {
  TextField* field = focused_.get();
  if (!field) {
    // The field went without letting go (destroyed): nothing types any more.
    if (hadFocus_) Input::StopTextEntry();
    hadFocus_ = false;
    return;
  }
  // A copy: a commit inside ends text entry, which clears the frame's typing.
  const std::vector<TypedInput> typed = Input::typedInput();
  field->HandleTyped(typed);
}

void UiSystem::SetFocus(TextField* field) {
  // Committing the old field leads back into ReleaseFocus, which empties the slot, so the new
  // field is stored only afterwards.
  if (TextField* old = focused_.get(); old && old != field) old->Commit();
  focused_ = field;
  hadFocus_ = field != nullptr;
}

void UiSystem::ReleaseFocus(TextField* field) {
  // A field that no longer holds the slot must not clear the focus of the one that does.
  if (focused_.get() != field) return;
  focused_ = nullptr;
  hadFocus_ = false;
}

void UiSystem::Release(bool overSameButton) {
  // A copy, because pressed_ is emptied below. All pointer state is reset before Click, so a
  // handler that destroys objects or changes the interface finds no press in progress.
  Ref<Button> button = pressed_;
  if (ScrollView* scroll = dragTarget_.get(); scroll && dragging_) scroll->EndDrag();
  ownsPointer_ = false;
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  pressedField_ = nullptr;
  dragging_ = false;
  if (Button* b = button.get()) {
    b->SetPressedLook(false);
    if (overSameButton) b->Click();
  }
}

}  // namespace eng

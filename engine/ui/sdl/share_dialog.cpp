/*
 * Builds a modal dialog out of plain coloured boxes that shows a picture to share, and installs it
 * as the share sheet. A share request reaches ShareDialogSheet, which hands the current scene to
 * OpenShareDialog; that call removes a dialog already open, builds canvas, backdrop and panel, and
 * hangs the button actions on them. Those actions hold copies of what they need, since they run
 * after the function has returned.
 */
#include "engine/ui/sdl/share_dialog.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/open_link.h"
#include "engine/render/sdl/sprite_loader.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/back_press_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/code_built_ui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace eng {
namespace {

// Canvas units of the 1080 by 1920 reference.
constexpr Vec2 kPanelSize{900, 1560};
// The rows are placed by hand around this box: centred at y 90 it spans 590 down to -410, the
// title's bottom edge is at 650 and the subject's top edge at -465, so a change here must move
// them too.
constexpr Vec2 kPictureBox{640, 1000};
constexpr Color kPanelColor{0.97f, 0.95f, 0.9f, 1};
constexpr Color kInkColor{0.15f, 0.15f, 0.25f, 1};
constexpr Color kButtonColor{0.25f, 0.45f, 0.8f, 1};
// Every box of the dialog is placed from the centre of its parent.
constexpr Vec2 kCentre{0.5f, 0.5f};

// The button is given no target graphic here, so its tint falls on the box's own image, which
// Button finds on the same object.
Button* TextButton(Scene& scene, const char* name, GameObject* parent, Vec2 center,
                   const std::string& caption) {
  RectTransform* rt = CreateUiBox(scene, name, parent, kCentre, center, {380, 110});
  rt->gameObject()->AddComponent<UiImage>()->color = kButtonColor;
  Button* button = rt->gameObject()->AddComponent<Button>();
  CreateUiLabel(scene, "Caption", rt->gameObject(), kCentre, {0, 0}, {360, 100}, caption, 40,
                Color::White());
  return button;
}

// Returns null after logging the reason; OpenShareDialog then still builds the dialog, with a grey
// box for the picture.
std::shared_ptr<Sprite> LoadPicture(const std::string& file) {
  Image image;
  std::string error;
  if (!LoadImageFile(file, image, error)) {
    Log::Info("share dialog: cannot show the picture: " + error);
    return nullptr;
  }
  return Sprite::Create(Texture::FromImage(std::move(image), "share dialog picture"));
}

class ShareDialogSheet final : public ShareSheetBackend {
 public:
  // The scene is looked up on each call, so the sheet opens in whichever scene is current then;
  // without one the request is logged and dropped.
  void Show(const SharePayload& payload) override {
    if (Scene* scene = Scene::Current()) {
      OpenShareDialog(*scene, payload);
    } else {
      Log::Info("share dialog: no scene to show the share sheet in");
    }
  }
};

}  // namespace

GameObject* OpenShareDialog(Scene& scene, const SharePayload& payload) {
  for (const auto& old : scene.roots()) {
    if (old->name() == kShareDialogName) scene.Destroy(old.get());
  }
  RectTransform* root = CreateUiObject(scene, kShareDialogName);
  Canvas* canvas = root->gameObject()->AddComponent<Canvas>();
  // Over every popup of the game, whatever sorting layers the scene declares: the last layer
  // is drawn last (and takes the pointer first), and the highest order within it.
  canvas->sortingLayerName = SortingLayers::Names().back();
  canvas->sortingOrder = SHRT_MAX;
  CanvasScaler* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;

  // The backdrop dims the game and takes the presses meant for it while the dialog is open.
  RectTransform* backdrop =
      CreateUiBox(scene, "Backdrop", root->gameObject(), kCentre, {0, 0}, {0, 0});
  backdrop->SetAnchors({0, 0}, {1, 1});
  backdrop->gameObject()->AddComponent<UiImage>()->color = {0, 0, 0, 0.6f};

  GameObject* panel =
      CreateUiBox(scene, "Panel", root->gameObject(), kCentre, {0, 0}, kPanelSize)->gameObject();
  panel->AddComponent<UiImage>()->color = kPanelColor;
  CreateUiLabel(scene, "Title", panel, kCentre, {0, 700}, {840, 100}, payload.title, 64, kInkColor);
  RectTransform* frame = CreateUiBox(scene, "Picture", panel, kCentre, {0, 90}, kPictureBox);
  UiImage* picture = frame->gameObject()->AddComponent<UiImage>();
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  if (std::shared_ptr<Sprite> sprite = LoadPicture(payload.file)) {
    picture->SetSprite(std::move(sprite));
  } else {
    picture->color = {0.8f, 0.8f, 0.8f, 1};
  }
  CreateUiLabel(scene, "Subject", panel, kCentre, {0, -500}, {840, 70}, payload.subject, 44,
                kInkColor);
  CreateUiLabel(scene, "Text", panel, kCentre, {0, -580}, {840, 70}, payload.text, 36, kInkColor);

  Ref<GameObject> self(root->gameObject());
  // For shots/a.png this is shots; a bare file name gives an empty path. The listener keeps its
  // own copy because payload is only borrowed for this call.
  std::string folder = std::filesystem::path(payload.file).parent_path().string();
  TextButton(scene, "Open Folder", panel, {-210, -700}, "Open folder")
      ->onClick.AddListener([folder] { OpenLink::OpenFolder(folder); });
  Scene* owner = &scene;
  // Shared by the Close button and the back press. self is tested first, so a second close, after
  // the object has gone, does nothing and leaves owner untouched.
  auto close = [self, owner] {
    if (self) owner->Destroy(self.get());
  };
  TextButton(scene, "Close", panel, {210, -700}, "Close")->onClick.AddListener(close);
  root->gameObject()->AddComponent<BackPressHandler>()->onBack = close;
  return root->gameObject();
}

void UseDesktopShareSheet() {
  ShareSheet::Install(std::make_shared<ShareDialogSheet>());
}

}  // namespace eng

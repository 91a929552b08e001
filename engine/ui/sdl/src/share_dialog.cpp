/*
 * Builds the share dialog in a style passed by the caller and installs it as the share sheet. The
 * look travels from UseDesktopShareSheet into ShareDialogSheet, and from there into each
 * OpenShareDialog call, where Face and Label apply its art, colours and font. Art that cannot be
 * loaded falls back to a coloured box, so a bad path does not stop the build. The button actions
 * run after the build has returned and reach the dialog through Ref handles.
 */
#include "engine/ui/sdl/share_dialog.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <utility>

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
constexpr Vec2 kPictureBox{640, 1000};
// With centres at x -210 and 210 the two buttons span -400 to -20 and 20 to 400, which leaves a
// gap of 40 and stays inside the panel's half width of 450.
constexpr Vec2 kButtonSize{380, 130};
// Every box of the dialog is placed from the centre of its parent.
constexpr Vec2 kCentre{0.5f, 0.5f};

/// A sprite of the look; null (with one log line) when the art cannot be read.
std::shared_ptr<Sprite> LookSprite(const std::string& path) {
  // An empty path is the choice of a plain box, not a failure, so it is not logged.
  if (path.empty()) return nullptr;
  std::string error;
  std::shared_ptr<Sprite> sprite = SpriteLoader::LoadSprite(path, error);
  if (!sprite) Log::Info("share dialog: drawn plain: " + error);
  return sprite;
}

// Sprite and colour exclude each other: plain is applied only without a sprite, so art is not
// coloured by it.
UiImage* Face(GameObject* o, const std::shared_ptr<Sprite>& sprite, Color plain) {
  UiImage* image = o->AddComponent<UiImage>();
  if (sprite) {
    image->SetSprite(sprite);
  } else {
    image->color = plain;
  }
  return image;
}

// CreateUiLabel is passed no font, so the dialog's texts go through here to get the look's.
Text* Label(Scene& scene, const char* name, GameObject* parent, Vec2 center, Vec2 size,
            const std::string& words, int fontSize, Color color, const ShareDialogLook& look) {
  Text* text = CreateUiLabel(scene, name, parent, kCentre, center, size, words, fontSize, color);
  text->font = look.font;
  return text;
}

Button* TextButton(Scene& scene, const char* name, GameObject* parent, Vec2 center,
                   const std::string& caption, const std::shared_ptr<Sprite>& face,
                   const ShareDialogLook& look) {
  RectTransform* rt = CreateUiBox(scene, name, parent, kCentre, center, kButtonSize);
  Face(rt->gameObject(), face, look.buttonColor);
  Button* button = rt->gameObject()->AddComponent<Button>();
  // The caption box is 360 by 110 in a button of 380 by 130; moved down by 4, it keeps 14 units
  // free above and 6 below.
  Label(scene, "Caption", rt->gameObject(), {0, -4}, kButtonSize - Vec2{20, 20}, caption, 48,
        look.buttonCaptionColor, look);
  return button;
}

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
  // The look is kept by value, since the reference given to UseDesktopShareSheet may be to a
  // temporary, as its default argument is.
  explicit ShareDialogSheet(ShareDialogLook look) : look_(std::move(look)) {}
  void Show(const SharePayload& payload) override {
    if (Scene* scene = Scene::Current()) {
      OpenShareDialog(*scene, payload, look_);
    } else {
      Log::Info("share dialog: no scene to show the share sheet in");
    }
  }

 private:
  ShareDialogLook look_;
};

}  // namespace

GameObject* OpenShareDialog(Scene& scene, const SharePayload& payload,
                            const ShareDialogLook& look) {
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
  // Weighs width and height equally: when the scaler follows the screen size, the factor is the
  // geometric mean of the two ratios, so a 540 by 1920 screen against 1080 by 1920 gives about
  // 0.71.
  scaler->matchWidthOrHeight = 0.5f;

  // The backdrop dims the game and takes the presses meant for it while the dialog is open.
  RectTransform* backdrop =
      CreateUiBox(scene, "Backdrop", root->gameObject(), kCentre, {0, 0}, {0, 0});
  // Anchors at the parent's opposite corners with a zero size make the box follow the root's whole
  // rectangle at any screen shape.
  backdrop->SetAnchors({0, 0}, {1, 1});
  backdrop->gameObject()->AddComponent<UiImage>()->color = {0, 0, 0, 0.6f};

  GameObject* panel =
      CreateUiBox(scene, "Panel", root->gameObject(), kCentre, {0, 0}, kPanelSize)->gameObject();
  Face(panel, LookSprite(look.panelSprite), look.panelColor);
  Label(scene, "Title", panel, {0, 690}, {840, 100}, payload.title, 64, look.titleColor, look);
  RectTransform* frame = CreateUiBox(scene, "Picture", panel, kCentre, {0, 90}, kPictureBox);
  UiImage* picture = frame->gameObject()->AddComponent<UiImage>();
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  if (std::shared_ptr<Sprite> sprite = LoadPicture(payload.file)) {
    picture->SetSprite(std::move(sprite));
  } else {
    picture->color = {0.8f, 0.8f, 0.8f, 1};
  }
  Label(scene, "Subject", panel, {0, -470}, {840, 70}, payload.subject, 44, look.inkColor, look);
  Label(scene, "Text", panel, {0, -540}, {840, 60}, payload.text, 36, look.inkColor, look);
  // Where the picture is, when the system cannot show its folder (no file manager).
  Text* status = Label(scene, "Status", panel, {0, -600}, {860, 70}, "", 28, look.inkColor, look);
  status->gameObject()->SetActive(false);

  Ref<GameObject> self(root->gameObject());
  std::string folder = std::filesystem::path(payload.file).parent_path().string();
  // Loaded once for both buttons, so unreadable art is logged once rather than twice.
  std::shared_ptr<Sprite> face = LookSprite(look.buttonSprite);
  Ref<Text> line(status);
  TextButton(scene, "Open Folder", panel, {-210, -700}, "Open folder", face, look)
      ->onClick.AddListener([folder, line] {
        // The folder is opened first; line is tested only after that has failed, and guards
        // against a label that no longer exists.
        if (OpenLink::OpenFolder(folder) || !line) return;
        line->text = "Could not open the folder; the picture is in " + folder;
        line->gameObject()->SetActive(true);
      });
  Scene* owner = &scene;
  auto close = [self, owner] {
    if (self) owner->Destroy(self.get());
  };
  TextButton(scene, "Close", panel, {210, -700}, "Close", face, look)->onClick.AddListener(close);
  root->gameObject()->AddComponent<BackPressHandler>()->onBack = close;
  return root->gameObject();
}

void UseDesktopShareSheet(const ShareDialogLook& look) {
  ShareSheet::Install(std::make_shared<ShareDialogSheet>(look));
}

}  // namespace eng

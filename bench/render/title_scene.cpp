/*
 * Lays out the benchmark pictures from fixed numbers, so two runs draw the same scene. Sprites go
 * through one helper that makes an object, loads its art and sets where and in which order it is
 * drawn. The title screen sets up the sorting layers and the camera, so build it before adding the
 * scattered sprites and the band, which rely on both.
 */
#include "title_scene.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/prefab/asset.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace bench {
namespace {

// The art name serves as both the object's name and the file name under art/. Art that fails to
// load is logged and leaves an object without a sprite, so the returned renderer is never skipped
// and callers can chain on it.
eng::SpriteRenderer* Place(eng::Scene& scene, const std::string& art, eng::Vec3 at, float scale,
                           int order, const std::string& layer = "Default") {
  eng::GameObject* o = scene.CreateObject(art);
  o->transform()->SetPosition(at);
  o->transform()->SetLocalScale({scale, scale, 1});
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  std::string error;
  r->sprite = {"art/" + art, eng::AssetLoaders::Load<eng::Sprite>("art/" + art, error)};
  if (!r->sprite) eng::Log::Error(error);
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  return r;
}

}  // namespace

void BuildTitleScene(eng::Scene& scene) {
  eng::SortingLayers::Set({"Background", "Default", "Popup"});
  auto* camera = scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
  camera->gameObject()->SetTag("MainCamera");
  // Half the view's height: at 1080 by 1920 the view reaches 9.6 units up and down and 5.4 to each
  // side, so the corner buttons at 4.3 and 8.5 lie inside it.
  camera->orthographicSize = 9.6f;
  camera->transform()->SetPosition({0, 0, -10});

  Place(scene, "background", {0, 0, 0}, 2, 0, "Background");
  Place(scene, "wall_block", {-4.76f, -5.5f, 0}, 1, 0);
  Place(scene, "wall_block", {-3.48f, -5.5f, 0}, 1, 0);
  Place(scene, "spikes", {-2.2f, -5.82f, 0}, 1, 0);
  Place(scene, "saw", {3.9f, -4.2f, 0}, 1.2f, 1)->transform()->SetEulerAngles({0, 0, 12});
  Place(scene, "shoulder", {0, -7.2f, 0}, 1, 2);
  Place(scene, "hand_open", {1.6f, -2.6f, 0}, 1.3f, 3)->transform()->SetEulerAngles({0, 0, -25});
  Place(scene, "star", {-3.2f, 5.8f, 0}, 1.1f, 1)->transform()->SetEulerAngles({0, 0, 10});
  Place(scene, "gem", {3.4f, 6.6f, 0}, 0.9f, 1);
  Place(scene, "status_indicator", {0, 8.2f, 0}, 0.8f, 1)->color = {0.45f, 0.85f, 0.4f, 1};

  Place(scene, "panel", {0, 1.6f, 0}, 1.8f, 0, "Popup");
  Place(scene, "button_play", {0, 1.2f, 0}, 1.4f, 1, "Popup");
  Place(scene, "button_hint", {-2.4f, 1.2f, 0}, 0.8f, 1, "Popup");
  Place(scene, "button_skip", {2.4f, 1.2f, 0}, 0.8f, 1, "Popup");
  Place(scene, "button_settings", {-4.3f, 8.5f, 0}, 0.7f, 1, "Popup");
  Place(scene, "button_sound_on", {4.3f, 8.5f, 0}, 0.7f, 1, "Popup");
  Place(scene, "button_back", {-4.3f, -8.5f, 0}, 0.7f, 1, "Popup");
  Place(scene, "button_sound_off", {4.3f, -8.5f, 0}, 0.7f, 1, "Popup");
}

void AddScatteredSprites(eng::Scene& scene, int count) {
  static const char* kArt[] = {"star", "gem", "saw", "wall_block", "spikes", "hand_closed"};
  for (int i = 0; i < count; ++i) {
    // A fixed spiral keeps the picture the same from run to run without a random source.
    float angle = static_cast<float>(i) * 2.4f;
    // The radius grows from 0.5 to 5.89 over 50 sprites and then starts again; the factor 1.7
    // below stretches the spiral to suit the tall screen.
    float radius = 0.5f + static_cast<float>(i % 50) * 0.11f;
    eng::Vec3 at{std::cos(angle) * radius, std::sin(angle) * radius * 1.7f, 0};
    // Orders 10 to 16 put these above the title's own Default sprites, which use 0 to 3.
    Place(scene, kArt[i % 6], at, 0.6f, 10 + i % 7)
        ->transform()
        ->SetEulerAngles({0, 0, static_cast<float>(i * 17 % 360)});
  }
}

// The band has pieces + 1 cross-sections of two vertices each, so 100 pieces give 202 vertices and
// 600 indices. pieces must be at least 1, since t divides by it.
eng::MeshRenderer* AddBand(eng::Scene& scene, int pieces) {
  auto* band = scene.CreateObject("Band")->AddComponent<eng::MeshRenderer>();
  band->sortingOrder = 5;
  band->mesh.color = {1.0f, 0.77f, 0.61f, 1};
  for (int i = 0; i <= pieces; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(pieces);
    eng::Vec2 centre{std::sin(t * 12) * 3, -7.2f + t * 14};
    eng::Vec2 next{std::sin((t + 0.01f) * 12) * 3, -7.2f + (t + 0.01f) * 14};
    // The step to a point slightly further along, turned a quarter left, gives the direction
    // across the band; 0.3 to each side makes it 0.6 wide.
    eng::Vec2 side = eng::Vec2{-(next - centre).y, (next - centre).x}.Normalized() * 0.3f;
    band->mesh.vertices.push_back(eng::Vec3(centre + side, 0));
    band->mesh.vertices.push_back(eng::Vec3(centre - side, 0));
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(pieces); ++i) {
    uint32_t a = 2 * i;
    // Two triangles join cross-section i to the next: piece 0 uses 0, 1, 3 and 0, 3, 2.
    band->mesh.indices.insert(band->mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return band;
}

}  // namespace bench

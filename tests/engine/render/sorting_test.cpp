#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_service.h"
#include "engine/render/sorting_layer_settings.h"
#include "engine/render/sorting_layers.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Records nothing; the test reads the draw list.
class NamedRenderer : public Renderer {
 public:
  void Draw(DrawContext&) override {}
};

class SortingTest : public ::testing::Test {
 protected:
  void SetUp() override { SortingLayers::Set({"Background", "Default", "Popup"}); }
  void TearDown() override { SortingLayers::Set({"Default"}); }

  NamedRenderer* Add(const std::string& name, const std::string& layer, int order, float z = 0,
                     int objectLayer = 0) {
    GameObject* o = scene.CreateObject(name);
    o->SetLayer(objectLayer);
    o->transform()->SetPosition({0, 0, z});
    auto* r = o->AddComponent<NamedRenderer>();
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  std::vector<std::string> Order(const Camera& camera) {
    std::vector<std::string> names;
    for (Renderer* r : scene.Service<RenderService>().SortedFor(camera)) {
      names.push_back(r->gameObject()->name());
    }
    return names;
  }

  Scene scene;
};

TEST_F(SortingTest, LayerThenOrderThenFartherZThenCreation) {
  Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  Add("popup", "Popup", -5);
  Add("front", "Default", 3);
  Add("back", "Background", 100);
  Add("nearTie", "Default", 1, -1);
  Add("farTie", "Default", 1, 2);
  Add("firstTie", "Default", 0);
  Add("secondTie", "Default", 0);
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"back", "firstTie", "secondTie", "farTie",
                                                      "nearTie", "front", "popup"}));
}

TEST_F(SortingTest, UnknownLayerSortsAsDefault) {
  Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  Add("popup", "Popup", 0);
  Add("typo", "Popop", 0);
  Add("back", "Background", 0);
  EXPECT_EQ(SortingLayers::IndexOf("Popop"), SortingLayers::IndexOf("Default"));
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"back", "typo", "popup"}));
}

TEST_F(SortingTest, DefaultIsAddedWhenTheListLacksIt) {
  SortingLayers::Set({"Popup"});
  EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Popup"}));
}

TEST_F(SortingTest, SceneContentDeclaresItsLayersWhenItWakes) {
  // Names differ by case: "default" is a layer of its own, drawn in front of "Default".
  GameObject* holder = scene.CreateObject("SortingLayers");
  holder->SetActive(false);
  holder->AddComponent<SortingLayerSettings>()->layers = {"default", "Popup"};
  holder->SetActive(true);
  EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "default", "Popup"}));
}

TEST_F(SortingTest, CamerasDrawOnlyTheLayersOfTheirMaskAndOnlyLiveRenderers) {
  Camera* world = scene.CreateObject("World")->AddComponent<Camera>();
  world->cullingMask = 1u << 0;
  Camera* ui = scene.CreateObject("Ui")->AddComponent<Camera>();
  ui->cullingMask = 1u << 5;
  Add("level", "Default", 0, 0, 0);
  Add("button", "Default", 0, 0, 5);
  NamedRenderer* hidden = Add("hidden", "Default", 0, 0, 0);
  NamedRenderer* disabled = Add("disabled", "Default", 0, 0, 0);
  NamedRenderer* destroyed = Add("destroyed", "Default", 0, 0, 0);
  hidden->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  scene.DestroyImmediate(destroyed->gameObject());
  EXPECT_EQ(Order(*world), (std::vector<std::string>{"level"}));
  EXPECT_EQ(Order(*ui), (std::vector<std::string>{"button"}));
  hidden->gameObject()->SetActive(true);
  EXPECT_EQ(Order(*world), (std::vector<std::string>{"level", "hidden"}));
}

TEST_F(SortingTest, RenderersThatLeaveAndComeBackAreDrawnOnceInTheirPlace) {
  // Leaving the draw list moves its last renderer into the freed place; a stale place must
  // never make a renderer vanish, appear twice or take another's turn.
  Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  std::vector<NamedRenderer*> r;
  for (int i = 0; i < 6; ++i) r.push_back(Add('r' + std::to_string(i), "Default", i));
  auto& service = scene.Service<RenderService>();

  r[1]->SetEnabled(false);  // the middle of the list
  r[0]->gameObject()->SetActive(false);
  r[5]->SetEnabled(false);  // the end of the list
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"r2", "r3", "r4"}));

  // Asked twice, the service must not take the renderer now at r1's old place.
  service.Remove(r[1]);
  service.Add(r[2]);
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"r2", "r3", "r4"}));

  r[1]->SetEnabled(true);
  r[0]->gameObject()->SetActive(true);
  scene.Destroy(r[3]->gameObject());  // goes at the end of the frame
  scene.Frame(1.0f / 60);
  r[5]->SetEnabled(true);
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"r0", "r1", "r2", "r4", "r5"}));
  // Joining again keeps the creation sequence: ties still break by creation.
  r[4]->sortingOrder = 0;
  r[0]->SetEnabled(false);
  r[0]->SetEnabled(true);
  EXPECT_EQ(Order(*camera), (std::vector<std::string>{"r0", "r4", "r1", "r2", "r5"}));
}

}  // namespace
}  // namespace eng

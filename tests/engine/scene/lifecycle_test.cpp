#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {
namespace {

// Records every hook into a shared journal as "name:Hook".
class Probe : public Component {
 public:
  Probe(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(name) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(name_ + ":" + hook); }
  std::vector<std::string>* journal_;
  std::string name_;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, ActiveObjectRunsHooksInFrameOrder) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.CreateObject("A");
  o->AddComponent<Probe>(&j, "a");
  EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
  j.clear();
  scene.Frame(1.0f / 60);
  EXPECT_EQ(j, (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
  j.clear();
  scene.Frame(1.0f / 60);
  EXPECT_EQ(j, (Journal{"a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationThroughParent) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* parent = scene.CreateObject("P", nullptr, false);
  GameObject* child = scene.CreateObject("C", parent);
  child->AddComponent<Probe>(&j, "c");
  scene.Frame(0.1f);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));
  j.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnEnable"}));
}

TEST(Lifecycle, DisablingComponentStopsUpdatesButNotAwakeState) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.CreateObject("A");
  Probe* p = o->AddComponent<Probe>(&j, "a");
  scene.Frame(0.1f);
  j.clear();
  p->SetEnabled(false);
  scene.Frame(0.1f);
  p->SetEnabled(true);
  scene.Frame(0.1f);
  EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, StartWaitsUntilComponentIsFirstEnabled) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.CreateObject("A");
  Probe* p = o->AddComponent<Probe>(&j, "a");
  p->SetEnabled(false);
  scene.Frame(0.1f);
  j.clear();
  p->SetEnabled(true);
  scene.Frame(0.1f);
  EXPECT_EQ(j, (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndClearsReferences) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* parent = scene.CreateObject("P");
  GameObject* child = scene.CreateObject("C", parent);
  Ref<Probe> probe = child->AddComponent<Probe>(&j, "c");
  Ref<GameObject> childRef = child;
  scene.Frame(0.1f);
  j.clear();

  scene.Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the frame ends
  EXPECT_TRUE(child->destroyed());
  scene.Frame(0.1f);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probe);
  EXPECT_EQ(j, (Journal{"c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_TRUE(scene.roots().empty());
}

TEST(Lifecycle, DestroyImmediateAndComponentDestroy) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* o = scene.CreateObject("A");
  Ref<Probe> a = o->AddComponent<Probe>(&j, "a");
  Ref<Probe> b = o->AddComponent<Probe>(&j, "b");
  scene.Destroy(a.get());
  EXPECT_EQ(o->GetComponent<Probe>(), b.get());  // a pending component is no longer found
  scene.Frame(0.1f);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  Ref<GameObject> ref = o;
  scene.DestroyImmediate(o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(b);
}

// A component that destroys another object from its own Update.
class Killer : public Component {
 public:
  Ref<GameObject> victim;
  void Update() override { scene().Destroy(victim.get()); }
};

TEST(Lifecycle, DestroyFromUpdateLeavesLoopIntact) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* killer = scene.CreateObject("K");
  GameObject* victim = scene.CreateObject("V");
  victim->AddComponent<Probe>(&j, "v");
  killer->AddComponent<Killer>()->victim = victim;
  scene.Frame(0.1f);  // Start, then the victim still updates this frame
  EXPECT_EQ(j, (Journal{"v:Awake", "v:OnEnable", "v:Start", "v:Update", "v:LateUpdate",
                        "v:OnDisable", "v:OnDestroy"}));
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST(Lifecycle, FindByNamePathAndTag) {
  Scene scene;
  GameObject* root = scene.CreateObject("Root");
  GameObject* a = scene.CreateObject("A", root);
  GameObject* b = scene.CreateObject("B", a);
  b->SetTag("Player");
  GameObject* hidden = scene.CreateObject("Hidden", root, false);
  EXPECT_EQ(scene.Find("B"), b);
  EXPECT_EQ(scene.Find("Root/A/B"), b);
  EXPECT_EQ(root->FindChild("A/B"), b);
  EXPECT_EQ(scene.Find("Hidden"), nullptr);
  EXPECT_EQ(scene.FindIncludingInactive("Root/Hidden"), hidden);
  EXPECT_EQ(scene.FindGameObjectsWithTag("Player"), std::vector<GameObject*>{b});
  EXPECT_EQ(b->path(), "Root/A/B");
}

TEST(Lifecycle, ReparentingUnderInactiveParentDisables) {
  Journal j;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  GameObject* off = scene.CreateObject("Off", nullptr, false);
  GameObject* o = scene.CreateObject("O");
  o->AddComponent<Probe>(&j, "o");
  j.clear();
  o->SetParent(off);
  EXPECT_EQ(j, (Journal{"o:OnDisable"}));
  o->SetParent(nullptr);
  EXPECT_EQ(j, (Journal{"o:OnDisable", "o:OnEnable"}));
  // A cycle is refused.
  off->SetParent(o);
  o->SetParent(off);
  EXPECT_EQ(o->parent(), nullptr);
}

TEST(Lifecycle, FixedStepsFollowTheScaledClock) {
  Scene scene;
  int steps = 0;
  scene.AddSystem(FramePhase::FixedStep, [&] { ++steps; });
  for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60);
  EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
  scene.clock().timeScale = 0;
  scene.Frame(1.0f);
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(scene.clock().time, 1.0, 1e-5);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A Start that destroys the next object in the queue before its turn.
class DestroyOther : public Component {
 public:
  Ref<GameObject> other;
  void Start() override { scene().DestroyImmediate(other.get()); }
};

TEST(Lifecycle, ComponentsDestroyedBeforeTheirStartNeverStart) {
  Journal j;
  Scene scene;
  GameObject* first = scene.CreateObject("First");
  GameObject* second = scene.CreateObject("Second");
  first->AddComponent<DestroyOther>()->other = second;  // queued first, starts first
  second->AddComponent<Probe>(&j, "s");
  GameObject* third = scene.CreateObject("Third");
  third->AddComponent<Probe>(&j, "t");
  scene.DestroyImmediate(third);
  j.clear();
  scene.Frame(0.1f);
  EXPECT_EQ(j, (Journal{"s:OnDisable", "s:OnDestroy"}));
}

}  // namespace
}  // namespace eng

#pragma once
// Test components with every kind of field, a registry that knows them, a scene, a captured
// log and a scratch resource root for template files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/prefab/component_registry.h"
#include "engine/prefab/template.h"
#include "engine/prefab/template_cache.h"
#include "engine/scene/scene.h"

namespace eng::test {

enum class SawKind { Blink, Slide, Alarm };

/// Carries one field of every kind the codecs handle.
class Everything : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool armed = false;
  std::string label;
  SawKind kind = SawKind::Blink;
  Vec2 offset;
  Vec3 target;
  Color tint;
  Quat turn;
  std::vector<int> steps;
  Ref<GameObject> buddy;
  Ref<Everything> peer;
  std::vector<Ref<GameObject>> objects;
  std::vector<Ref<Everything>> peers;
  Asset<Template> next;

  static void Reflect(Fields<Everything>& f) {
    f.Add("count", &Everything::count)
        .Add("speed", &Everything::speed)
        .Add("armed", &Everything::armed)
        .Add("label", &Everything::label)
        .Enum("kind", &Everything::kind,
              {{"Blink", SawKind::Blink}, {"Slide", SawKind::Slide}, {"Alarm", SawKind::Alarm}})
        .Add("offset", &Everything::offset)
        .Add("target", &Everything::target)
        .Add("tint", &Everything::tint)
        .Add("turn", &Everything::turn)
        .Add("steps", &Everything::steps)
        .Add("buddy", &Everything::buddy)
        .Add("peer", &Everything::peer)
        .Add("objects", &Everything::objects)
        .Add("peers", &Everything::peers)
        .Add("next", &Everything::next);
  }
};

/// A trap-like component: one number, one reference.
class SawEffect : public Component {
 public:
  float speed = 1;  ///< units per second
  Ref<GameObject> target;
  static void Reflect(Fields<SawEffect>& f) {
    f.Add("speed", &SawEffect::speed).Add("target", &SawEffect::target);
  }
};

/// Cannot work without the object it pulls: content must set `pulled`; `helper` is optional.
class Puller : public Component {
 public:
  Ref<GameObject> pulled;
  Ref<SawEffect> helper;
  static void Reflect(Fields<Puller>& f) {
    f.Add("pulled", &Puller::pulled).Required().Add("helper", &Puller::helper);
  }
};

/// Notes in a journal when it wakes, and whether its reference was set by then.
class WakeProbe : public Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  std::string label;
  Ref<GameObject> target;
  static void Reflect(Fields<WakeProbe>& f) {
    f.Add("label", &WakeProbe::label).Add("target", &WakeProbe::target);
  }

 protected:
  void Awake() override {
    Journal().push_back(label + ":Awake target=" + (target ? target->name() : "null"));
  }
  void OnEnable() override { Journal().push_back(label + ":OnEnable"); }
};

/// Stands in for a UI rect transform: a Transform with fields of its own.
class TestRect : public Transform {
 public:
  Vec2 size;  ///< pixels
  static void Reflect(Fields<TestRect>& f) { f.Add("size", &TestRect::size); }
};

/// Not in the registry: cannot be copied or written.
class Unlisted : public Component {};

class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      (level == LogLevel::Error ? errors : infos).push_back(line);
    });
    registry.Register<Everything>("Everything");
    registry.Register<SawEffect>("SawEffect");
    registry.Register<WakeProbe>("WakeProbe");
    registry.Register<Puller>("Puller");
    registry.Register<TestRect>("TestRect");
    WakeProbe::Journal().clear();
    root_ = std::filesystem::temp_directory_path() /
            ("prefab_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "content");
    previousRoot_ = Resources::Root();
    Resources::SetRoot((root_ / "content").string());
    RegisterTemplateAssets();
  }
  void TearDown() override {
    scene.Clear();
    UnloadUnusedTemplates();
    Resources::SetRoot(previousRoot_);
    std::filesystem::remove_all(root_);
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
  }

  /// Writes a resource file under the scratch content root ("Level/lv1" -> Level/lv1.json).
  void WriteResource(const std::string& resourcePath, const std::string& text) {
    std::filesystem::path file = root_ / "content" / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  std::shared_ptr<Template> ParseOrFail(const std::string& text,
                                        const std::string& file = "content/Level/test.json") {
    std::string error;
    auto t = Template::Parse(text, file, "test", error);
    EXPECT_TRUE(t) << error;
    return t;
  }

  /// The object or component, or a failed test when it is missing (thrown, so the test stops).
  template <class T>
  static T& Must(T* p) {
    if (!p) throw std::runtime_error("missing object or component");
    return *p;
  }

  /// Every object of the scene, depth first, as paths.
  std::vector<std::string> ScenePaths() const {
    std::vector<std::string> out;
    std::vector<const GameObject*> stack;
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it) {
      stack.push_back(it->get());
    }
    while (!stack.empty()) {
      const GameObject* o = stack.back();
      stack.pop_back();
      out.push_back(o->path());
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
        stack.push_back(it->get());
      }
    }
    return out;
  }

  ComponentRegistry registry;
  Scene scene;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  int sink_ = 0;
  std::filesystem::path root_;
  std::string previousRoot_;
};

}  // namespace eng::test

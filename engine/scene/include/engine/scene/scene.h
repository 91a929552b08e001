#pragma once
// Scene: the tree of game objects and the frame loop that drives them.
//
// One frame, always in this order (the game's timings depend on it; keep it):
//   1. Input        systems that snapshot input
//   2. Start        of every component that became active and enabled since the last frame
//   3. FixedStep    as many fixed physics steps of kFixedDeltaTime as the scaled clock owes,
//                   each with its trigger and collision callbacks
//   4. Update       of active, enabled components in creation order
//   5. Routines     timed routines and repeating invocations
//   6. Tweens
//   7. LateUpdate   of active, enabled components in creation order
//   8. Render
//   9. EndOfFrame   routines waiting for the end of the frame
//  10. Destroy      everything destroyed this frame goes away; references to it read empty
//
// Modules plug their work into a phase with AddSystem, usually from a SceneService that the
// module creates on first use (Scene::Service<PhysicsWorld>() and so on).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

/// Length of one fixed physics step in seconds. Changing this changes how physics plays.
constexpr float kFixedDeltaTime = 0.02f;

enum class FramePhase { Input, FixedStep, Routines, Tweens, Render, EndOfFrame, kCount };

/// The scene's clock. Game time is scaled by timeScale; unscaled time is wall time of frames.
struct FrameClock {
  float deltaTime = 0;          ///< seconds of game time this frame (the fixed step inside it)
  float unscaledDeltaTime = 0;  ///< seconds this frame, ignoring timeScale
  double time = 0;              ///< game seconds since the scene started, at this frame
  double unscaledTime = 0;      ///< seconds since the scene started, ignoring timeScale
  double fixedTime = 0;         ///< game seconds at the current or last fixed step
  float timeScale = 1;          ///< 0 freezes game time
  int64_t frameCount = 0;       ///< frames begun so far
  bool inFixedStep = false;
};

/// Long-lived per-scene service of an engine module (physics world, tween manager, ...).
class SceneService {
 public:
  virtual ~SceneService() = default;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene being run: the most recently constructed one that still exists, or the one a
  /// Visit has made current.
  static Scene* Current();

  /// While it lives, Current() is the scene it visits: a scene run for a moment beside the one
  /// being run (a level played out of sight) is built, stepped and torn down inside one, and the
  /// scene that was current before is current again when it ends.
  class Visit {
   public:
    /// scene may be null: then no scene is current meanwhile.
    explicit Visit(Scene* scene);
    ~Visit();
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    Scene* previous_;
  };

  /// A new object under parent (null: a root). With active false it is created inactive and
  /// its components wake when it first becomes active in hierarchy.
  GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr, bool active = true);

  /// Destruction at the end of this frame (children and components with it).
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Destruction now. Not from inside the object's own hooks.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  /// Destroys every object; used on shutdown and between tests.
  void Clear();

  /// Runs one frame of dt seconds of wall time.
  void Frame(float dt);

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }

  /// A system is called once per frame in its phase (FixedStep: once per fixed step), in the
  /// order added. Returns an id for RemoveSystem.
  int AddSystem(FramePhase phase, std::function<void()> system);
  void RemoveSystem(int id);

  /// The scene's service of type T, created on first use as T(Scene&).
  template <class T>
  T& Service() {
    size_t slot = ServiceSlot<T>();
    if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(service);
    serviceOrder_.push_back(slot);
    return ref;
  }
  template <class T>
  T* FindService() const {
    size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
  }

  const ObjectList& roots() const { return roots_; }
  /// An active object by name, or by "Root/Child" path from a root (inactive ones on the way
  /// are allowed for a path, the last one must be active).
  GameObject* Find(const std::string& nameOrPath) const;
  /// Like Find, but also inactive objects.
  GameObject* FindIncludingInactive(const std::string& nameOrPath) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& root : roots_) {
      auto found = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }

  /// Number of live components that take part in Update (for diagnostics and benchmarks).
  size_t updatableCount() const;

 private:
  friend class GameObject;
  friend class Component;

  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void FlushDestroyed();
  void CompactUpdateList();

  // Lifecycle plumbing used by GameObject and Component.
  void Register(Component* c);
  void Unregister(Component* c);
  void Activate(Component* c);    // Awake if needed, OnEnable if enabled
  void Deactivate(Component* c);  // OnDisable if OnEnable ran
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  ObjectList& SiblingsOf(GameObject* object);

  FrameClock clock_;
  double fixedAccumulator_ = 0;
  ObjectList roots_;
  std::vector<Component*> updateList_;  // creation order; destroyed slots are null
  size_t nullSlots_ = 0;
  std::vector<Component*> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;

  struct System {
    int id;
    FramePhase phase;
    std::function<void()> run;
  };
  std::vector<System> systems_;
  int nextSystemId_ = 1;

  // Services by a number each type draws once, so that finding one (every component of a
  // module does, when it is enabled) is an index, not a hash of the type's name.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  std::vector<std::unique_ptr<SceneService>> services_;  // by slot; null where none was made
  std::vector<size_t> serviceOrder_;                     // slots in the order made
  Scene* previousCurrent_ = nullptr;
  bool clearing_ = false;
};

}  // namespace eng

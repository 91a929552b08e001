/*
 * Runs the life of a scene: it creates objects, calls their component hooks, steps the frame and
 * frees what was destroyed. Activate calls Awake and OnEnable and queues a Start; Frame then runs
 * the starts, fixed steps, updates and systems in a set order. Destroy only marks and queues, and
 * FlushDestroyed frees near the end of the frame, while DestroyImmediate frees at once. Components
 * remember their slots in the update and start lists, so removal empties a slot without a search
 * and CompactUpdateList closes the gaps once the update loops are over.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {
Scene* gCurrent = nullptr;
}  // namespace

Scene::Scene() : previousCurrent_(gCurrent) {
  gCurrent = this;
}

// The counter is shared by all scenes, so a slot number means the same in each of them.
size_t Scene::NextServiceSlot() {
  static size_t next = 0;
  return next++;
}

Scene::~Scene() {
  Clear();
  // Services go in reverse order of creation: later ones may use earlier ones.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

Scene* Scene::Current() {
  return gCurrent;
}

Scene::Visit::Visit(Scene* scene) : previous_(gCurrent) {
  gCurrent = scene;
}

Scene::Visit::~Visit() {
  gCurrent = previous_;
}

GameObject* Scene::CreateObject(std::string_view name, GameObject* parent, bool active) {
  auto object = std::make_unique<GameObject>(*this, name);
  GameObject* raw = object.get();
  raw->activeSelf_ = active;
  raw->parent_ = parent;
  auto transform = std::make_unique<Transform>();
  transform->isTransform_ = true;
  transform->record_ = &TypeRecord::Of<Transform>();
  static const TypeName kTransform("Transform");
  transform->SetTypeName(kTransform);
  raw->transform_ = transform.get();
  // The transform is attached before any other component and so takes slot 0, where
  // ReplaceTransformWith expects it.
  raw->Attach(std::move(transform));
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  raw->RefreshActiveInHierarchy();
  return raw;
}

ObjectList& Scene::SiblingsOf(GameObject* object) {
  return object->parent_ ? object->parent_->children_ : roots_;
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyed()) return;
  // The whole subtree reads as destroyed from now on; it goes away at the end of the frame.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyPending_ = true;
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  // Only the top object is queued, since its subtree is freed with it. A child queued earlier on
  // its own may be gone by the time its turn comes, which is why the flush checks each Ref for
  // null.
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed()) return;
  if (component->isTransform_) {
    Log::Error(LogLine(component->gameObject()->path(), ": a Transform cannot be destroyed"));
    return;
  }
  component->destroyPending_ = true;
  destroyComponentQueue_.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  DestroyNow(object);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  if (component->isTransform_) {
    Log::Error(LogLine(component->gameObject()->path(), ": a Transform cannot be destroyed"));
    return;
  }
  DestroyNow(component);
}

void Scene::DestroyNow(GameObject* object) {
  // Leave the hierarchy's active state first (OnDisable everywhere), then OnDestroy, then free.
  if (object->activeInHierarchy_) {
    // Switching the object itself off lets the refresh run OnDisable across the subtree while the
    // objects in it still exist.
    object->activeSelf_ = false;
    object->RefreshActiveInHierarchy();
  }
  // Breadth first, the list its own queue: one allocation for the whole subtree.
  std::vector<GameObject*, PoolAllocator<GameObject*>> order{object};
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* o = order[i];
    o->destroyPending_ = true;
    for (auto& child : o->children_) order.push_back(child.get());
  }
  for (GameObject* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroyPending_ = true;
      // OnDestroy pairs with Awake, so a component that was never activated gets none. Unregister
      // has to follow before the memory goes, or the update and start lists would keep a dead
      // pointer.
      if (c->awoken_ && !c->isTransform_) c->OnDestroy();
      Unregister(c);
    }
  }
  std::unique_ptr<GameObject> owned = object->DetachFromOwner();
  owned.reset();
}

void Scene::DestroyNow(Component* c) {
  GameObject* o = c->gameObject_;
  c->destroyPending_ = true;
  Deactivate(c);
  if (c->awoken_) c->OnDestroy();
  Unregister(c);
  // Looked up only after OnDestroy has run, since the hook may change the component list.
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != o->components_.end()) o->components_.erase(it);
}

void Scene::Clear() {
  clearing_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  startQueue_.clear();
  clearing_ = false;
}

void Scene::Register(Component* c) {
  if (c->isTransform_) return;
  if (!c->record_->updates()) return;
  c->updateSlot_ = updateList_.size();
  updateList_.push_back(c);
}

void Scene::Unregister(Component* c) {
  // The slot is emptied rather than erased, so loops running over the list by index keep their
  // place. The check that the slot holds c makes a second call harmless.
  if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
    updateList_[c->updateSlot_] = nullptr;
    ++nullSlots_;
  }
  c->updateSlot_ = static_cast<size_t>(-1);
  if (c->startQueued_ && c->startSlot_ < startQueue_.size() && startQueue_[c->startSlot_] == c) {
    startQueue_[c->startSlot_] = nullptr;
  }
  c->startQueued_ = false;
}

// Awake runs at most once, even for a disabled component; OnEnable also needs enabled_ and does
// not repeat until Deactivate has run. Each flag is set before its hook, so a hook that leads back
// here does not run itself again.
void Scene::Activate(Component* c) {
  GameObject* o = c->gameObject_;
  if (c->destroyPending_ && !c->IsAlive()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    if (!c->isTransform_) c->Awake();
    if (!o->activeInHierarchy_) return;  // Awake deactivated its own object
  }
  if (c->enabled_ && !c->enabledCalled_ && !c->isTransform_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    // A type with none of the three hooks has nothing to start.
    if (!c->started_ && !c->startQueued_ && c->record_->hooks() != 0) {
      // An entry still waiting from an earlier activation is kept, so disabling and enabling again
      // before the Start does not queue a second one.
      c->startQueued_ = true;
      c->startSlot_ = startQueue_.size();
      startQueue_.push_back(c);
    }
  }
}

void Scene::Deactivate(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->OnDisable();
}

int Scene::AddSystem(FramePhase phase, std::function<void()> system) {
  int id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(system)});
  return id;
}

void Scene::RemoveSystem(int id) {
  auto it =
      std::find_if(systems_.begin(), systems_.end(), [id](const System& s) { return s.id == id; });
  if (it != systems_.end()) systems_.erase(it);
}

void Scene::RunSystems(FramePhase phase) {
  // By index: a system may add another (a module created on first use).
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase == phase) systems_[i].run();
  }
}

void Scene::RunStarts() {
  // By index over one queue: a Start may queue more (they start this frame too), and a
  // component destroyed meanwhile nulls its own slot.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    // A component disabled before its Start is passed over here. Its startQueued_ is already
    // cleared, so the next activation queues it again.
    if (c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void Scene::RunUpdates(bool late) {
  // Components added during this loop wait for their Start next frame.
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // A component enabled after this frame's RunStarts still has started_ false, so it gets no
    // update before its Start.
    if (!c || !c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
}

void Scene::FlushDestroyed() {
  // Destroying may queue more (OnDestroy destroying others); all go this frame.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapped out first because the hooks DestroyNow runs may queue more, which would otherwise
    // grow the vector being walked.
    components.swap(destroyComponentQueue_);
    for (auto& ref : components) {
      if (Component* c = ref.get()) DestroyNow(c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      if (GameObject* o = ref.get()) DestroyNow(o);
    }
  }
}

void Scene::CompactUpdateList() {
  // Waits for at least 64 empty slots that make up a quarter of the list: 70 empty of 300 are left
  // alone, 70 of 280 are closed up.
  if (nullSlots_ < 64 || nullSlots_ * 4 < updateList_.size()) return;
  size_t out = 0;
  for (Component* c : updateList_) {
    if (!c) continue;
    // The stored slot must follow the move, or Unregister would not find the component and its
    // pointer would stay in the list.
    c->updateSlot_ = out;
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  nullSlots_ = 0;
}

void Scene::Frame(float dt) {
  Scene* previous = gCurrent;
  gCurrent = this;
  ++clock_.frameCount;
  clock_.unscaledDeltaTime = dt;
  clock_.unscaledTime += dt;
  const float scaled = dt * clock_.timeScale;

  RunSystems(FramePhase::Input);
  RunStarts();

  // Fixed steps: the accumulator is in doubles and nudged by a microsecond so that frame
  // lengths like 1/60 s do not lose a step to rounding.
  fixedAccumulator_ += scaled;
  // Gathered time worth two and a half steps runs two and leaves half a step for later frames. A
  // time scale of zero adds nothing, so no step runs.
  while (fixedAccumulator_ + 1e-6 >= kFixedDeltaTime) {
    fixedAccumulator_ -= kFixedDeltaTime;
    clock_.inFixedStep = true;
    clock_.deltaTime = kFixedDeltaTime;
    clock_.fixedTime += kFixedDeltaTime;
    RunSystems(FramePhase::FixedStep);
    clock_.inFixedStep = false;
  }

  // The fixed steps overwrote deltaTime, so the frame's own value is set after them and before the
  // updates read it.
  clock_.deltaTime = scaled;
  clock_.time += scaled;
  RunUpdates(false);
  RunSystems(FramePhase::Routines);
  RunSystems(FramePhase::Tweens);
  RunUpdates(true);
  RunSystems(FramePhase::Render);
  RunSystems(FramePhase::EndOfFrame);
  FlushDestroyed();
  CompactUpdateList();
  // The scene that was current before comes back; if there was none, this one stays current.
  gCurrent = previous ? previous : this;
}

// Depth first in sibling order, an object before its children. A destroyed object is skipped with
// its whole subtree.
static GameObject* FindIn(const ObjectList& level, const std::string& name, bool includeInactive) {
  for (auto& o : level) {
    if (o->destroyed()) continue;
    if (o->name() == name && (includeInactive || o->activeInHierarchy())) return o.get();
    if (GameObject* f = FindIn(o->children(), name, includeInactive)) return f;
  }
  return nullptr;
}

static GameObject* FindPath(const ObjectList& roots, const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  // Several roots may share the first name, so each is tried until one holds the rest of the path.
  for (auto& root : roots) {
    if (root->name() != first || root->destroyed()) continue;
    if (slash == std::string::npos) return root.get();
    if (GameObject* f = root->FindChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

GameObject* Scene::Find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') == std::string::npos) return FindIn(roots_, nameOrPath, false);
  GameObject* f = FindPath(roots_, nameOrPath);
  // Only the first match of the path is looked at; if it is inactive the result is null.
  return f && f->activeInHierarchy() ? f : nullptr;
}

GameObject* Scene::FindIncludingInactive(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') == std::string::npos) return FindIn(roots_, nameOrPath, true);
  return FindPath(roots_, nameOrPath);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack;
  // Pushed in reverse so that the stack pops them in sibling order. An inactive object is dropped
  // with its subtree, since nothing below it can be active.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    if (o->tag() == tag) out.push_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  return out;
}

size_t Scene::updatableCount() const {
  return updateList_.size() - nullSlots_;
}

}  // namespace eng

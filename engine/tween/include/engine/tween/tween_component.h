#pragma once
// TweenComponent: a tween authored in a scene or a level template. It plays on start or when
// restarted; RestartTweens(object, id) restarts every one with that id on an object and below
// (how a popup pops its buttons in). A restart rewinds to the values the tween first started
// from, then plays again, delay included.

#include <string>

#include "engine/prefab/component_registry.h"
#include "engine/tween/ease_codec.h"
#include "engine/tween/tweens.h"

namespace eng {

class TweenComponent : public Component {
 public:
  enum class Kind {
    Move,         ///< world position
    LocalMove,    ///< local position
    Rotate,       ///< world rotation, Euler degrees
    LocalRotate,  ///< local rotation, Euler degrees
    Scale,        ///< local scale
  };

  Kind kind = Kind::Move;    ///< what is tweened, on this object's transform
  Vec3 endValue{};           ///< the value the tween goes to (world units, degrees or scale)
  float duration = 1;        ///< seconds
  Ease ease = kDefaultEase;  ///< easing of the motion
  float delay = 0;           ///< seconds before the motion starts, at every play
  std::string id;            ///< the name RestartTweens looks for
  bool playOnStart = true;   ///< plays when the component starts

  /// Plays from the beginning (the first play starts from where the transform stands).
  void Restart();
  /// The running tween, or empty before the first play.
  const TweenHandle& tween() const { return tween_; }

  static void Reflect(Fields<TweenComponent>& f);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Tween& Make();
  TweenHandle tween_;
};

// The kind field by name ("Move", "Scale", ...).
template <>
struct FieldCodec<TweenComponent::Kind> {
  using Kind = TweenComponent::Kind;
  static constexpr std::pair<const char*, Kind> kNames[] = {{"Move", Kind::Move},
                                                            {"LocalMove", Kind::LocalMove},
                                                            {"Rotate", Kind::Rotate},
                                                            {"LocalRotate", Kind::LocalRotate},
                                                            {"Scale", Kind::Scale}};
  static bool Read(const Json& j, Kind& out, ReadContext& ctx) {
    if (j.is_string()) {
      for (auto& [name, kind] : kNames) {
        if (j.get<std::string>() == name) {
          out = kind;
          return true;
        }
      }
    }
    return ctx.Fail("expected Move, LocalMove, Rotate, LocalRotate or Scale");
  }
  static Json Write(const Kind& kind, const WriteContext&) {
    for (auto& [name, k] : kNames) {
      if (k == kind) return name;
    }
    return "Move";
  }
  static void Copy(const Kind& from, Kind& to, CloneContext&) { to = from; }
};

/// Restarts every TweenComponent with this id on root and its children, inactive ones too.
/// Returns how many were restarted.
int RestartTweens(GameObject* root, const std::string& id);

/// Registers TweenComponent.
void RegisterTweenComponents(ComponentRegistry& registry);

}  // namespace eng

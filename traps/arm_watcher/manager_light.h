#pragma once
// ManagerLight: watches the hand's arm on the rope's own object, when a level switches it on.
// A straight stretch that formed during play and crosses an object of `layer` loses the level
// (the whole arm, not only the hand, must keep clear); the arm may have at most gioihan pieces:
// above that it darkens into red, and 30 more snap it straight; every object it wraps around is
// outlined, and reaching a new one while over the limit raises the limit by 60.

#include <vector>

#include "engine/physics/layers.h"
#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_material.h"
#include "engine/rope/rope_piece.h"
#include "engine/rope/wrapping_rope.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class DragHand;

class ManagerLight : public eng::Component {
 public:
  /// The limit the arm starts with and never goes below, in pieces.
  static constexpr int kBaseLimit = 70;
  /// Pieces above the limit at which the arm snaps straight.
  static constexpr int kSnapMargin = 30;
  /// Pieces the limit moves by when the arm reaches or leaves an outlined object.
  static constexpr int kLimitStep = 60;

  // Set on the component in the level template.
  /// The watcher works only while true; it clears itself after a loss.
  bool Check = false;
  /// Put on an anchor's sprite while the arm wraps around it.
  eng::SpriteMaterial mater = eng::SpriteMaterial::Outline;
  /// Put back on the anchor's sprite when the arm leaves it.
  eng::SpriteMaterial materStart = eng::SpriteMaterial::Normal;
  /// The level's hand; the first one under this object's root when not set.
  eng::Ref<DragHand> hand;
  /// Layers whose objects the arm must not cross.
  eng::LayerMask layer = 0;

  // Run state.
  /// Piece count seen at the last frame.
  int chidSave = 0;
  /// Objects the arm wraps around that have been outlined.
  std::vector<eng::Ref<eng::GameObject>> neoSave;
  /// The arm's rope, on this object.
  eng::Ref<eng::WrappingRope> ropeme;
  /// The piece limit.
  int gioihan = kBaseLimit;
  /// The piece count is above the limit.
  bool chekGioiHan = false;
  /// The rope's back end (the wrist).
  eng::Ref<eng::GameObject> cotay;
  /// The rope's first piece.
  eng::Ref<eng::RopePiece> piceStart;
  /// The arm is tinted.
  bool isMaxPoint = false;
  /// Scratch flag of the anchor search.
  bool kt = false;
  /// Every piece recorded since the start, newest last.
  std::vector<eng::Ref<eng::RopePiece>> piceSave;

  /// Records the newest piece and outlines its anchor.
  void Duyet();
  /// Loses the level when a recorded stretch of the arm crosses an object of `layer`.
  void CheckEffect();
  /// Lowers the limit by kLimitStep (not below kBaseLimit) and forgets neoData.
  void DeleteNeo(eng::GameObject* neoData);
  /// The tint strength for a piece count: (nbDuyet - gioihan) / kSnapMargin.
  float tinhtoan(int nbDuyet) const;

  /// The object a piece bends around at its shoulder side (the parent of the collider's
  /// object), or null.
  static eng::GameObject* AnchorOf(const eng::RopePiece& piece);

  static void Reflect(eng::Fields<ManagerLight>& f);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindRope();
  void Snap();
  void SetArmColor(eng::Color c);
  void ShowCut(eng::RopePiece& piece, eng::Vec2 at);
};

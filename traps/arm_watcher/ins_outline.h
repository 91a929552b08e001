#pragma once
// InsOutline: put by the arm watcher on each new piece of the arm that bends around an object it
// had not reached yet. It outlines that object and, when the piece goes (the arm no longer
// bends there, or it snapped), puts the normal look back and gives the watcher its limit back.

#include "engine/prefab/component_registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rope/rope_piece.h"
#include "engine/scene/component.h"

class ManagerLight;

class InsOutline : public eng::Component {
 public:
  /// The piece this outline belongs to.
  eng::Ref<eng::RopePiece> SpriteMe;
  /// The anchor's renderer that it outlined, or none.
  eng::Ref<eng::SpriteRenderer> sprIns;
  /// The watcher that created it.
  eng::Ref<ManagerLight> managerMe;

  /// Outlines the anchor of picedata for the watcher cha.
  void On(eng::RopePiece* picedata, ManagerLight* cha);

  static void Reflect(eng::Fields<InsOutline>& f);

 protected:
  void OnDestroy() override;
};

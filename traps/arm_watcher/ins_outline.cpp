/*
 * Swaps an anchor's sprite material while a rope piece bends around it. On keeps the watcher and
 * the renderer it changed. OnDestroy uses both to undo the change and report to DeleteNeo.
 */
#include "traps/arm_watcher/ins_outline.h"

#include "traps/arm_watcher/manager_light.h"

void InsOutline::Reflect(eng::Fields<InsOutline>& f) {
  f.Add("SpriteMe", &InsOutline::SpriteMe);
  f.Add("sprIns", &InsOutline::sprIns);
  f.Add("managerMe", &InsOutline::managerMe);
}

void InsOutline::On(eng::RopePiece* picedata, ManagerLight* cha) {
  managerMe = cha;
  SpriteMe = picedata;
  // A piece whose shoulder hangs on nothing has no anchor, so sprIns stays empty.
  if (!picedata || !picedata->shoulderPoint().attachedObject()) return;
  eng::GameObject* anchor = ManagerLight::AnchorOf(*picedata);
  if (!anchor) return;
  sprIns = anchor->GetComponent<eng::SpriteRenderer>();
  if (sprIns && cha) sprIns->material = cha->mater;
}

void InsOutline::OnDestroy() {
  eng::SpriteRenderer* outlined = sprIns.get();
  if (!outlined) return;
  ManagerLight* watcher = managerMe.get();
  if (watcher) {
    outlined->material = watcher->materStart;
    watcher->DeleteNeo(outlined->gameObject());
  }
}

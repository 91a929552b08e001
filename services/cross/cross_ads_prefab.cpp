/*
 * Binds the card's parts and click method to the names its template uses, and passes a click on to
 * the installed callback.
 */
#include "services/cross/cross_ads_prefab.h"

void CrossAdsPrefab::Reflect(eng::Fields<CrossAdsPrefab>& f) {
  f.Add("farther", &CrossAdsPrefab::farther);
  f.Add("txtShowName", &CrossAdsPrefab::txtShowName);
  f.Add("tv", &CrossAdsPrefab::tv);
  f.Add("obcrossinstall", &CrossAdsPrefab::obcrossinstall);
  f.Add("poster", &CrossAdsPrefab::poster);
  f.Method("ClickCross", &CrossAdsPrefab::ClickCross);
}

void CrossAdsPrefab::ClickCross() {
  if (OnClickCross) OnClickCross();
}

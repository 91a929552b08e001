/*
 * Keeps itself going in a ring. ShowSuong waits and flips contac, battat starts the fade, and the
 * fade's delayed callback sets the phase and starts the next ShowSuong. Until the first such
 * callback, this class leaves the colliders and objects as they were.
 */
#include "traps/lamps/smoke_lv18.h"

#include "engine/time/routines.h"
#include "engine/time/waits.h"
#include "traps/lamps/timed_fade.h"

void SmokeLv18::Reflect(eng::Fields<SmokeLv18>& f) {
  f.Add("DenBao", &SmokeLv18::DenBao).Required();
  f.Add("boxNvp", &SmokeLv18::boxNvp);
  f.Add("listBoxNvp", &SmokeLv18::listBoxNvp);
  f.Add("objShows", &SmokeLv18::objShows);
  f.Add("objHides", &SmokeLv18::objHides);
  f.Add("contac", &SmokeLv18::contac);
  f.Add("reverse", &SmokeLv18::reverse);
  f.Add("duration", &SmokeLv18::duration);
  f.Add("timeOffStart", &SmokeLv18::timeOffStart);
  f.Add("DaoChieu", &SmokeLv18::DaoChieu);
}

void SmokeLv18::Start() {
  eng::StartRoutine(this, ShowSuong(timeOffStart));
}

eng::Routine SmokeLv18::ShowSuong(float time) {
  co_await eng::WaitSeconds{time};
  contac = !contac;
  battat(contac);
}

void SmokeLv18::battat(bool model) {
  contac = model;
  traps::FadeAndSwitch(*this, alpha_, {DenBao}, model, [this, model] {
    EnterPhase(model != DaoChieu);
    // The next wait starts 0.2 s into the fade, so switches come duration + 0.2 s apart: with the
    // defaults, at about 4 s, 7.2 s and 10.4 s.
    eng::StartRoutine(this, ShowSuong(duration));
  });
}

void SmokeLv18::EnterPhase(bool phaseA) {
  if (boxNvp) boxNvp->SetEnabled(!phaseA);
  // In phase A boxNvp is off, and the list is off with it unless reverse is set.
  bool listLive = phaseA ? reverse : !reverse;
  for (auto& c : listBoxNvp) {
    if (c) c->SetEnabled(listLive);
  }
  for (auto& o : objShows) {
    if (o) o->SetActive(phaseA);
  }
  for (auto& o : objHides) {
    if (o) o->SetActive(!phaseA);
  }
}

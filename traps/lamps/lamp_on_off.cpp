#include "traps/lamps/lamp_on_off.h"

#include "engine/time/routines.h"
#include "engine/time/waits.h"
#include "traps/lamps/timed_fade.h"

void LampOnOff::Reflect(eng::Fields<LampOnOff>& f) {
  f.Add("DenBao", &LampOnOff::DenBao);
  f.Add("boxNvp", &LampOnOff::boxNvp).Required();
  f.Add("timeDelay", &LampOnOff::timeDelay);
  // contac is fixed (the lamps start lit); it reads back for scenarios, never from content.
}

void LampOnOff::Start() {
  eng::StartRoutine(this, ShowSuong());
}

eng::Routine LampOnOff::ShowSuong() {
  co_await eng::WaitSeconds{timeDelay};
  contac = !contac;
  battat(contac);
}

void LampOnOff::battat(bool model) {
  contac = model;
  traps::FadeAndSwitch(*this, alpha_, DenBao, model, [this, model] {
    boxNvp->SetEnabled(model);
    eng::StartRoutine(this, ShowSuong());
  });
}

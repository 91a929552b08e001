/*
 * Pops a box in from scale zero and plays a sound on opening; closing stops the pop and sets the
 * scale back to zero.
 */
#include "ui/popups/ending_card.h"

#include "audio/sound_manager/sound_manager.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

void EndingCard::Reflect(eng::Fields<EndingCard>& f) {
  f.Add("container", &EndingCard::container).Required();
  f.Method("OnOpen", &EndingCard::OnOpen);
  f.Method("OnClose", &EndingCard::OnClose);
}

void EndingCard::OnOpen() {
  gameObject()->SetActive(true);
  eng::Log::Info("EndingCard open");
  if (container) {
    // Starting from zero on each opening replays the whole pop; OutBack carries the box a little
    // past full size before it settles.
    container->transform()->SetLocalScale({0, 0, 0});
    eng::Tweens::Of(scene())
        .Scale(container->transform(), 1.0f, kPopTime)
        .SetEase(eng::Ease::OutBack);
  }
  if (SoundManager* sound = SoundManager::instance) sound->PlayTrueSound();
}

void EndingCard::OnClose() {
  if (container) {
    // A pop still under way would grow the closed box again.
    eng::Tweens::Of(scene()).Kill(container->transform());
    container->transform()->SetLocalScale({0, 0, 0});
  }
  gameObject()->SetActive(false);
}

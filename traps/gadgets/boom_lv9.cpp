/*
 * Funnels trigger touches, collisions and HitMe calls into No, which Khoa lets run once. Start
 * looks up the parts that No works on, and No skips those that are missing. The sprite's fade and
 * the burst run side by side as tweens, whose callbacks hold Refs because their targets may be
 * gone by then.
 */
#include "traps/gadgets/boom_lv9.h"

#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace {

constexpr float kBombFadeTime = 0.2f;  // seconds for the bomb's sprite to go
constexpr float kBurstDelay = 0.1f;    // seconds before the explosion grows
constexpr float kBurstTime = 0.3f;     // seconds
constexpr float kBurstScale = 2.0f;

bool IsTheHand(const eng::GameObject* o) {
  return o && o->name() == "Hand";
}

}  // namespace

void BoomLv9::Reflect(eng::Fields<BoomLv9>& f) {
  TrapGame::Reflect(f);
  f.Add("bomTrum", &BoomLv9::bomTrum);
  f.Add("Khoa", &BoomLv9::Khoa);
}

void BoomLv9::Start() {
  sprme = GetComponent<eng::SpriteRenderer>();
  boxme = GetComponent<eng::Collider>();
  auto& children = gameObject()->children();
  if (children.size() > 0) Effect = children[0].get();
  if (children.size() > 1) BoxPhu = children[1].get();
}

void BoomLv9::OnTriggerEnter(eng::Collider& other) {
  if (IsTheHand(other.gameObject())) No();
}

void BoomLv9::OnCollisionEnter(const eng::Collision& collision) {
  if (IsTheHand(collision.gameObject)) No();
}

void BoomLv9::HitMe() {
  No();
}

void BoomLv9::No() {
  if (Khoa) return;
  // Set before the neighbours are called: if A lists B and B lists A, the second call on A ends at
  // the test above instead of recursing without end.
  Khoa = true;
  if (BoxPhu) BoxPhu->SetActive(true);
  for (auto& other : bomTrum) {
    if (BoomLv9* bomb = other.get()) bomb->No();
  }
  if (boxme) boxme->SetEnabled(false);

  eng::Tweens& tweens = eng::Tweens::Of(scene());
  if (eng::SpriteRenderer* sprite = sprme.get()) {
    eng::Ref<eng::SpriteRenderer> s(sprite);
    tweens.To<float>(
        sprite, [s] { return s ? s->color.a : 0.0f; },
        [s](float a) {
          if (s) s->color.a = a;
        },
        0.0f, kBombFadeTime);
  }
  if (eng::GameObject* effect = Effect.get()) {
    eng::Transform* burst = effect->transform();
    tweens.Kill(burst);
    burst->SetLocalScale({0, 0, 0});
    eng::Ref<eng::Transform> b(burst);
    // Waits 0.1 s, then grows for 0.3 s, so the picture is back at scale 0 about 0.4 s after the
    // blast.
    tweens.Scale(burst, kBurstScale, kBurstTime)
        .SetEase(eng::Ease::OutBounce)
        .SetDelay(kBurstDelay)
        .OnComplete([b] {
          if (b) b->SetLocalScale({0, 0, 0});
        });
  }
}

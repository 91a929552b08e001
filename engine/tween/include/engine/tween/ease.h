#pragma once
// Easing: how a tween's progress (0 at the start, 1 at the end) maps to how far its value has
// gone. The standard Penner set; Back and Elastic overshoot below 0 or above 1 on purpose.

#include <utility>

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease of every tween that names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for progress t in [0, 1].
float Evaluate(Ease ease, float t);

/// Every ease with its name as content writes it ("OutQuad").
extern const std::pair<const char*, Ease> kEaseNames[31];

}  // namespace eng

#pragma once
// What the bridge and remote configuration ask of the cross-promotion manager (CrossInstall,
// services/cross). CrossInstall implements this interface and registers itself at creation.

#include <string>

namespace eng {
class RectTransform;
}

class CrossPromotion {
 public:
  virtual ~CrossPromotion() = default;
  /// Takes the promotion document (the remote value "ad_inhouse"); may be called from any thread.
  virtual void InitCrossAds(const std::string& item) = 0;
  /// Puts the card into container and reveals it after delay seconds.
  virtual void ShowCrossAds(eng::RectTransform* container, float delay) = 0;
  virtual void HideAds() = 0;

  /// The registered manager, or null.
  static CrossPromotion* Instance() { return registered_; }
  static void Register(CrossPromotion* manager) { registered_ = manager; }
  static void Unregister(CrossPromotion* manager) {
    if (registered_ == manager) registered_ = nullptr;
  }

 private:
  static inline CrossPromotion* registered_ = nullptr;
};

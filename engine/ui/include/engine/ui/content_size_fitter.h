#pragma once
// ContentSizeFitter: sizes its rectangle to what the layout group on the same object needs,
// along the axes asked for (a scroll view's content that grows with its rows).

#include "engine/prefab/component_registry.h"

namespace eng {

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;  ///< width left alone or fitted
  FitMode verticalFit = FitMode::Unconstrained;    ///< height left alone or fitted

  /// Applies the fit now.
  void SetLayout();

  static void Reflect(Fields<ContentSizeFitter>& f);
};

}  // namespace eng

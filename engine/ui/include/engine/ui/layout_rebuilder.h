#pragma once
// Applying layout: content size fitters and grid layout groups, parents before children, and
// then every RectTransform's local position brought in line with its anchored placement.

namespace eng {

class RectTransform;

class LayoutRebuilder {
 public:
  /// Lays out root and everything active below it, now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace eng

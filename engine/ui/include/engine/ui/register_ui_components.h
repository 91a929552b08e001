#pragma once
// The interface's component types, by the names content uses for them.

namespace eng {

class ComponentRegistry;

/// Registers RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button,
/// ScrollView, GridLayoutGroup, ContentSizeFitter and RectMask2D.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng

#pragma once
// The interface's component types, by the names content uses for them.

namespace eng {

class ComponentRegistry;

/// Registers RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, Text, Button,
/// ScrollView, GridLayoutGroup, ContentSizeFitter, RectMask2D and TextField.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace eng

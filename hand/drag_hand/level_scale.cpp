/*
 * Finds the scale by scanning the object's components for a type name and writing the registered
 * field out as JSON, answering 1 when the component or field is not found.
 */
#include "hand/drag_hand/level_scale.h"

#include "engine/prefab/component_registry.h"
#include "engine/prefab/field_context.h"

float LevelScaleOf(const eng::GameObject* object) {
  if (!object) return 1;
  for (auto& component : object->components()) {
    if (component->typeName() != "ScaleLevelPlay") continue;
    const eng::ComponentType* type = eng::ComponentRegistry::Global().Find(*component);
    const eng::FieldInfo* field = type ? type->FindField("scaleheight") : nullptr;
    if (!field) return 1;
    eng::Json value = field->write(*component, eng::WriteContext{});
    // A value that is not a number also counts as 1.
    return value.is_number() ? value.get<float>() : 1.0f;
  }
  return 1;
}

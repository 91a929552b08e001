#pragma once
// Template: a tree of objects parsed from a template file (a level, a special level) once,
// ready to be instantiated any number of times. The structure (names, tags, layers, active
// flags, placement, component entries) is checked when the text is parsed; component fields
// are read at instantiation, when references into the new tree can be resolved.
//
// The format is described in docs/level-format.md.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/prefab/field_codec.h"

namespace eng {

/// How far content may place an object from its parent. The physics world works in floats and
/// asserts on shapes and bodies it cannot handle, so placements are kept far inside what it
/// takes: a level is about 10 units across.
constexpr float kMaxContentPosition = 1e5f;  ///< |x|, |y| and |z| of a position, world units
constexpr float kMaxContentRotation = 3600;  ///< |angle| of each Euler angle, degrees
/// Each scale component is 0 (an object that a tween grows in from nothing) or has a magnitude
/// from kMinContentScale to kMaxContentScale; negative values mirror.
constexpr float kMinContentScale = 1e-4f;
constexpr float kMaxContentScale = 1e4f;

struct ComponentType;

/// One component entry of a template object; its fields stay JSON until instantiation.
struct TemplateComponent {
  std::string type;     ///< registry name ("TrapGameEffect", "RectTransform")
  bool enabled = true;  ///< false: created disabled
  Json fields;          ///< field name -> value, every key of the entry but "type" and "enabled"
  /// The registry's entry for type, found at the first instantiation and kept for the next,
  /// with the revision of the registry it came from (see ComponentRegistry::revision).
  mutable const ComponentType* resolved = nullptr;
  mutable uint64_t resolvedRevision = 0;
};

/// One object of a template, with its subtree.
struct TemplateObject {
  std::string name;
  std::string path;  ///< from the template root ("" for the root itself), as errors show it
  std::string tag = "Untagged";
  int layer = 0;        ///< 0 to 31
  bool active = true;   ///< active self
  Vec3 position{};      ///< local, world units
  Quat rotation{};      ///< local, of unit length
  Vec3 scale{1, 1, 1};  ///< local
  std::vector<TemplateComponent> components;
  std::vector<TemplateObject> children;
};

class Template {
 public:
  /// Parses template text. file is how errors name it ("content/Level/lv12.json"); a root
  /// without a name gets defaultName. On bad text returns null and sets error to one line.
  static std::shared_ptr<Template> Parse(const std::string& text, const std::string& file,
                                         const std::string& defaultName, std::string& error);
  /// Reads and parses a file; shownAs is how errors name it (the file itself when empty). The
  /// root's default name is the file's name without folder and extension.
  static std::shared_ptr<Template> ReadFile(const std::string& file, std::string& error,
                                            const std::string& shownAs = "");

  const std::string& file() const { return file_; }
  const TemplateObject& root() const { return root_; }

 private:
  std::string file_;
  TemplateObject root_;
};

/// A scene file: the same objects as a template, as a list of roots ({"roots": [...]}). Paths
/// of its objects start at a root's name ("Canvas/Home").
struct SceneDocument {
  std::string file;  ///< as errors show it
  std::vector<TemplateObject> roots;

  /// Parses scene text; on bad text returns false and sets error to one line.
  static bool Parse(const std::string& text, const std::string& file, SceneDocument& out,
                    std::string& error);
};

}  // namespace eng

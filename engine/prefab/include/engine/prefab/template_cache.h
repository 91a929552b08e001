#pragma once
// Templates by resource path: "Level/lv12" is Resources::FileFor("Level/lv12", ".json"),
// parsed once and kept until nothing uses it any more and the game asks to unload unused
// assets (AssetLoaders::UnloadUnused, after a level is destroyed).

#include <memory>
#include <string>

#include "engine/prefab/template.h"

namespace eng {

/// The template at a resource path, from the cache or read now. On a missing or bad file logs
/// one error line ("content/Level/lv12.json: ...") and returns null.
std::shared_ptr<Template> LoadTemplate(const std::string& resourcePath);

/// The same without logging: on failure returns null and sets error (the line LoadTemplate
/// would log). Asset<Template> fields load through this.
std::shared_ptr<Template> LoadTemplate(const std::string& resourcePath, std::string& error);

/// Drops cached templates that nothing outside the cache holds; returns how many. The dropped
/// Template objects are freed (weak references to them expire). Their parsed contents are kept
/// until the next unload, with the text they were parsed from: loading one of them again from
/// an unchanged file (a level replayed right after it was destroyed) skips the parse.
size_t UnloadUnusedTemplates();

/// How errors name the file of a resource path: from the resource root's own folder name
/// ("content/Level/lv12.json"), the same on every machine.
std::string ShownFileFor(const std::string& resourcePath, const std::string& extension);

/// Lets Asset<Template> fields load templates by path and AssetLoaders::UnloadUnused drop
/// unused ones. Called once at start by the executables (and tests that need it).
void RegisterTemplateAssets();

}  // namespace eng

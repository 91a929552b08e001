/*
 * Turns the table's JSON text into checked entries. A document of the wrong shape ends the parse
 * with problems.error, while a bad entry only adds a line to problems.skippedEntries and the loop
 * goes on. Each entry passes its checks in a fixed order, shape, presence, type, range, then name,
 * and later steps rely on the earlier ones having passed.
 */
#include "core/special/special_level.h"

#include "core/settings/section_settings.h"
#include "engine/prefab/json_text.h"

namespace {

// A name that cannot reach outside SpecialLevel/, whatever the loader does with it.
bool StaysInsideTheFolder(const std::string& name) {
  // A backslash is a path separator on Windows, and a NUL would end the path early once it is
  // passed on as a C string.
  if (name.empty() || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return false;
  }
  // Checks the name one segment at a time: "a/b" passes as "a" and "b", while "/a", "a//b" and
  // "a/" each yield an empty segment and fail.
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string segment = name.substr(start, slash == std::string::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::optional<WrappingSpecialLevel> ParseSpecialLevels(
    const std::string& text, const std::string& file,
    const std::function<bool(const std::string& name)>& templateExists,
    SpecialLevelProblems& problems) {
  // Clears what an earlier call left, so the caller sees only this document's problems.
  problems = {};
  eng::Json doc;
  std::string why;
  if (!eng::ParseJsonText(text, doc, why)) {
    problems.error = file + ": malformed JSON: " + why;
    return std::nullopt;
  }
  // find is called on objects only; for any other document list is just a placeholder, and the
  // test below rejects it before list is used.
  auto list = doc.is_object() ? doc.find("specialLevels") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    problems.error = file + ": expected an object with a \"specialLevels\" array";
    return std::nullopt;
  }
  WrappingSpecialLevel table;
  for (size_t i = 0; i < list->size(); ++i) {
    const eng::Json& entry = (*list)[i];
    std::string where = "specialLevels[" + std::to_string(i) + "]";
    std::string pointer = "/specialLevels/" + std::to_string(i);
    // Reports an entry without leaving the loop, so each call is followed by continue. An empty
    // field places the error at the entry itself, for a missing key that has no position of its
    // own.
    auto skip = [&](const std::string& field, const std::string& message) {
      std::string at = eng::JsonPositionOf(text, field.empty() ? pointer : pointer + "/" + field);
      problems.skippedEntries.push_back(file + ": " + at + ": " + where +
                                        (field.empty() ? "" : "." + field) + ": " + message +
                                        "; entry skipped");
    };
    if (!entry.is_object()) {
      skip("", "expected {\"name\": text, \"referenceLevel\": a level from 1 to 270}");
      continue;
    }
    auto name = entry.find("name");
    auto level = entry.find("referenceLevel");
    if (name == entry.end()) {
      skip("", "missing \"name\"");
      continue;
    }
    if (level == entry.end()) {
      skip("", "missing \"referenceLevel\"");
      continue;
    }
    if (!name->is_string()) {
      skip("name", "expected a template name");
      continue;
    }
    // Compared as the JSON number it is: 4294967307 must not wrap round to 11.
    bool whole = level->is_number_integer() || level->is_number_unsigned();
    // A number written with a fraction or exponent, such as 11.0, is refused even when its value
    // is whole. The type test comes first because get<double> would throw on a string.
    if (!whole || level->get<double>() < 1 ||
        level->get<double>() > static_cast<double>(SectionSettings::TotalLevel)) {
      skip("referenceLevel", "expected a level from 1 to " +
                                 std::to_string(SectionSettings::TotalLevel) + ", got " +
                                 level->dump());
      continue;
    }
    const std::string& templateName = name->get_ref<const std::string&>();
    // Must come before templateExists, which builds a file path from the name.
    if (!StaysInsideTheFolder(templateName)) {
      skip("name", name->dump() +
                       " leaves SpecialLevel/ (a name has no \".\" or \"..\" part, no leading or "
                       "doubled \"/\" and no backslash)");
      continue;
    }
    if (templateExists && !templateExists(templateName)) {
      skip("name", "no template SpecialLevel/" + templateName);
      continue;
    }
    // The range check above keeps the number within 1 to 270, so the conversion to int loses
    // nothing. Repeated levels are kept, in file order.
    table.specialLevels.push_back({templateName, level->get<int>()});
  }
  return table;
}

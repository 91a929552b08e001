/*
 * Maps resource paths to files under one process-wide root and reads them whole. The root is
 * worked out on first use, from the environment or the built-in folder, and SetRoot replaces it
 * for later lookups.
 */
#include "engine/io/resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

std::string DefaultRoot() {
  // TL_CONTENT_DIR wins; otherwise the content/ folder of the source tree this was built from.
  if (const char* env = std::getenv("TL_CONTENT_DIR"); env && *env) return env;
  return TL_DEFAULT_CONTENT_DIR;
}

std::string& RootStorage() {
  static std::string root = DefaultRoot();
  return root;
}

}  // namespace

const std::string& Resources::Root() { return RootStorage(); }

// Strips trailing slashes because FileFor adds its own: "/a//" becomes "/a", while a lone "/"
// stays.
void Resources::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  RootStorage() = std::move(root);
}

std::string Resources::FileFor(const std::string& resourcePath, const std::string& extension) {
  return Root() + "/" + resourcePath + extension;
}

std::optional<std::string> Resources::ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets a failure bit on text, not on in, so it returns an empty string rather than
  // nothing.
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace eng

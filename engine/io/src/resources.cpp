/*
 * Maps resource paths to files under one process-wide root, and reads files in chunks up to a size
 * limit. Failures return nothing and, when the caller passes why, a short reason.
 */
#include "engine/io/resources.h"

#include <cstdlib>
#include <fstream>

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

const std::string& Resources::Root() {
  return RootStorage();
}

void Resources::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  RootStorage() = std::move(root);
}

std::string Resources::FileFor(const std::string& resourcePath, const std::string& extension) {
  return Root() + "/" + resourcePath + extension;
}

std::optional<std::string> Resources::ReadFile(const std::string& file, std::string* why) {
  auto fail = [why](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the file");
  std::string text;
  char chunk[64 * 1024];
  // The last read usually comes up short and ends the loop, yet its bytes still count: 100,000
  // bytes arrive as 65,536 and then 34,464.
  while (in) {
    in.read(chunk, sizeof chunk);
    size_t got = static_cast<size_t>(in.gcount());
    // Checked before appending, so text stays within kMaxFileBytes however large the file is.
    if (text.size() + got > kMaxFileBytes) return fail("larger than the 16 MiB a file may have");
    text.append(chunk, got);
  }
  if (in.bad()) return fail("cannot read the file");
  return text;
}

}  // namespace eng

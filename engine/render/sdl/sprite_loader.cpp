#include "engine/render/sdl/sprite_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/io/resources.h"
#include "engine/prefab/asset.h"

namespace eng {
namespace {

struct LoaderState {
  std::mutex mutex;
  std::string builtRoot = TL_BUILT_CONTENT_DIR;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  // One Sprite per path: code that asks whether a renderer shows a given picture compares
  // the objects, so two fields naming the same path must hold the same one.
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
  // Kept apart from sprites so that LoadSprite cannot return a checkerboard made earlier for the
  // same path.
  std::unordered_map<std::string, std::shared_ptr<Sprite>> placeholders;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

bool Exists(const std::string& file) {
  return std::ifstream(file).good();
}

// Magenta and dark grey squares: nothing in the game looks like it, so a broken image shows.
std::shared_ptr<Texture> CheckerboardTexture() {
  // Built on the first call and shared afterwards. Integer division picks the square: pixel (8, 0)
  // gives 1 + 0, odd and so grey, while (8, 8) gives 1 + 1, even and so magenta.
  static std::shared_ptr<Texture> texture = [] {
    constexpr int kSize = 32, kSquare = 8;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        bool light = ((x / kSquare) + (y / kSquare)) % 2 == 0;
        uint8_t* p = image.At(x, y);
        p[0] = light ? 255 : 40;
        p[1] = light ? 0 : 40;
        p[2] = light ? 255 : 40;
        p[3] = 255;
      }
    }
    return Texture::FromImage(std::move(image), "placeholder");
  }();
  return texture;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  std::string why;
  std::optional<std::string> bytes = Resources::ReadFile(file, &why);
  if (!bytes) {
    error = file + ": " + why;
    return false;
  }
  // The stream reads from bytes without copying them, so bytes must outlive the decode.
  // IMG_Load_RW closes the stream itself because freesrc is 1.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* loaded = stream ? IMG_Load_RW(stream, /*freesrc=*/1) : nullptr;
  if (!loaded) {
    error = file + ": not a readable image (" + IMG_GetError() + ")";
    return false;
  }
  // RGBA32 puts the bytes in R, G, B, A order on either endianness, so rows can be copied without
  // swizzling.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot convert \"") + file + "\": " + SDL_GetError();
    return false;
  }
  out = Image(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad rows, so the source advances by pitch, not by width * 4.
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, out.At(0, y));
  }
  SDL_FreeSurface(rgba);
  return true;
}

const std::string& SpriteLoader::BuiltContentRoot() {
  return State().builtRoot;
}

void SpriteLoader::SetBuiltContentRoot(std::string root) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().builtRoot = std::move(root);
}

// A committed file wins over a built one for the same path; an empty string means neither could be
// opened.
std::string SpriteLoader::FileFor(const std::string& resourcePath) {
  std::string committed = Resources::FileFor(resourcePath, ".png");
  if (Exists(committed)) return committed;
  std::string built = BuiltContentRoot() + "/" + resourcePath + ".png";
  if (Exists(built)) return built;
  return {};
}

std::shared_ptr<Texture> SpriteLoader::LoadTexture(const std::string& resourcePath,
                                                   std::string& error) {
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().textures.find(resourcePath);
    if (it != State().textures.end()) return it->second;
  }
  // The lock is released by now, so disk access and decoding do not hold up other users of the
  // caches.
  std::string file = FileFor(resourcePath);
  if (file.empty()) {
    error = "no image for \"" + resourcePath + "\" in content/ or " + BuiltContentRoot();
    return nullptr;
  }
  Image image;
  if (!LoadImageFile(file, image, error)) return nullptr;
  auto texture = Texture::FromImage(std::move(image), resourcePath);
  std::lock_guard<std::mutex> lock(State().mutex);
  // Only successes are stored, so a path that failed is tried again on the next call.
  State().textures[resourcePath] = texture;
  return texture;
}

namespace {

std::shared_ptr<Sprite> CachedSprite(
    std::unordered_map<std::string, std::shared_ptr<Sprite>>& cache,
    const std::string& resourcePath, const std::shared_ptr<Texture>& texture) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // For a new path, operator[] inserts a null pointer, which is filled through this reference. An
  // existing sprite is returned as it is and the texture argument goes unused.
  std::shared_ptr<Sprite>& sprite = cache[resourcePath];
  if (!sprite) {
    sprite = Sprite::Create(texture);
    sprite->name = resourcePath;
  }
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> SpriteLoader::LoadSprite(const std::string& resourcePath,
                                                 std::string& error) {
  auto texture = LoadTexture(resourcePath, error);
  if (!texture) return nullptr;
  return CachedSprite(State().sprites, resourcePath, texture);
}

// Sprites still held elsewhere stay alive, but the next load of their path makes a different
// object that no longer compares equal to them.
void SpriteLoader::ClearCache() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().textures.clear();
  State().sprites.clear();
  State().placeholders.clear();
}

std::shared_ptr<Sprite> SpriteLoader::PlaceholderSprite(const std::string& resourcePath) {
  return CachedSprite(State().placeholders, resourcePath, CheckerboardTexture());
}

void SpriteLoader::Register() {
  AssetLoaders::Register<Sprite>(&SpriteLoader::LoadSprite);
  AssetLoaders::Register<Texture>(&SpriteLoader::LoadTexture);
  AssetLoaders::RegisterPlaceholder<Sprite>(&SpriteLoader::PlaceholderSprite);
  AssetLoaders::RegisterPlaceholder<Texture>(
      [](const std::string&) { return CheckerboardTexture(); });
}

}  // namespace eng

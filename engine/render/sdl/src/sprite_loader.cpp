#include "engine/render/sdl/sprite_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"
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
Image Checkerboard(int width, int height) {
  constexpr int kSquare = 8;
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool light = ((x / kSquare) + (y / kSquare)) % 2 == 0;
      uint8_t* p = image.At(x, y);
      p[0] = light ? 255 : 40;
      p[1] = light ? 0 : 40;
      p[2] = light ? 255 : 40;
      p[3] = 255;
    }
  }
  return image;
}

std::shared_ptr<Texture> CheckerboardTexture() {
  static std::shared_ptr<Texture> texture = Texture::FromImage(Checkerboard(32, 32), "placeholder");
  return texture;
}

}  // namespace

namespace {

uint32_t ReadBigEndian32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// The checksum every PNG chunk carries (CRC-32, the polynomial PNG names).
uint32_t PngChunkCrc(const char* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xffffffffu;
  for (size_t i = 0; i < size; ++i) {
    crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xff] ^ (crc >> 8);
  }
  return crc ^ 0xffffffffu;
}

// The name of the first PNG chunk whose bytes do not match its checksum, or empty. The image
// library's PNG reader loses the picture it was filling when the PNG library stops it on
// damaged data, so damaged files are refused before they reach it. Anything that is not a
// PNG, or is cut short, is left to the library's own checks.
std::string DamagedPngChunk(const std::string& bytes) {
  static const char kSignature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (bytes.size() < sizeof kSignature ||
      bytes.compare(0, sizeof kSignature, kSignature, sizeof kSignature) != 0) {
    return {};
  }
  for (size_t at = sizeof kSignature; at + 12 <= bytes.size();) {
    const uint32_t length = ReadBigEndian32(bytes, at);
    if (length > bytes.size() - at - 12) return {};
    const std::string type = bytes.substr(at + 4, 4);
    if (PngChunkCrc(bytes.data() + at + 4, length + 4) != ReadBigEndian32(bytes, at + 8 + length)) {
      return type;
    }
    if (type == "IEND") break;
    at += 12 + static_cast<size_t>(length);
  }
  return {};
}

bool DecodeImageBytes(const std::string& bytes, const std::string& file, Image& out,
                      std::string& error) {
  if (const std::string chunk = DamagedPngChunk(bytes); !chunk.empty()) {
    error = file + ": not a readable image (its " + chunk + " chunk is damaged)";
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = stream ? IMG_Load_RW(stream, /*freesrc=*/1) : nullptr;
  if (!loaded) {
    error = file + ": not a readable image (" + IMG_GetError() + ")";
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot convert \"") + file + "\": " + SDL_GetError();
    return false;
  }
  out = Image(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, out.At(0, y));
  }
  SDL_FreeSurface(rgba);
  return true;
}

// The size a PNG's header gives (its first chunk), without decoding anything; false for
// anything that is not a whole PNG with a sensible header, which is then decoded at once. A
// file cut short (no closing chunk) is found here, so that its error names the field that
// asked for it.
bool CompletePngSize(const std::string& bytes, int& width, int& height) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static const unsigned char kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
  if (bytes.size() < 33 + sizeof kEnd ||
      std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0 ||
      std::memcmp(bytes.data() + bytes.size() - sizeof kEnd, kEnd, sizeof kEnd) != 0) {
    return false;
  }
  auto big = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
  };
  const std::uint32_t w = big(16), h = big(20);
  // What SDL_image would refuse anyway is refused now, where the error has a path to name.
  constexpr std::uint32_t kMaxSide = 1u << 14;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  std::string why;
  std::optional<std::string> bytes = Resources::ReadFile(file, &why);
  if (!bytes) {
    error = file + ": " + why;
    return false;
  }
  return DecodeImageBytes(*bytes, file, out, error);
}

const std::string& SpriteLoader::BuiltContentRoot() {
  return State().builtRoot;
}

void SpriteLoader::SetBuiltContentRoot(std::string root) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().builtRoot = std::move(root);
}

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
  std::string file = FileFor(resourcePath);
  if (file.empty()) {
    error = "no image for \"" + resourcePath + "\" in content/ or " + BuiltContentRoot();
    return nullptr;
  }
  std::string why;
  std::optional<std::string> bytes = Resources::ReadFile(file, &why);
  if (!bytes) {
    error = file + ": " + why;
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  int width = 0, height = 0;
  if (CompletePngSize(*bytes, width, height)) {
    // Decoding waits for the first draw, or for the worker to get to it: a scene loads every
    // picture it may show, and most of them are not on its first screen.
    // The worker and a draw that does not wait for it may both decode the picture: a broken
    // one is still one line.
    auto reported = std::make_shared<std::atomic<bool>>(false);
    texture = Texture::Deferred(
        width, height,
        [file, width, height, reported, bytes = std::move(*bytes)] {
          Image image;
          std::string problem;
          // A header that promised a picture has given the texture its size: a broken rest of
          // the file shows the placeholder's squares at that size, after one line in the log.
          if (!DecodeImageBytes(bytes, file, image, problem)) {
            if (!reported->exchange(true)) Log::Error(problem);
            return Checkerboard(width, height);
          }
          if (image.width != width || image.height != height) {
            if (!reported->exchange(true)) {
              Log::Error(LogLine(file, ": the picture is ", image.width, "x", image.height,
                                 " pixels, its header said ", width, "x", height));
            }
            return Checkerboard(width, height);
          }
          return image;
        },
        resourcePath);
    texture->DecodeAhead();
  } else {
    Image image;
    if (!DecodeImageBytes(*bytes, file, image, error)) return nullptr;
    texture = Texture::FromImage(std::move(image), resourcePath);
  }
  std::lock_guard<std::mutex> lock(State().mutex);
  State().textures[resourcePath] = texture;
  return texture;
}

namespace {

std::shared_ptr<Sprite> CachedSprite(
    std::unordered_map<std::string, std::shared_ptr<Sprite>>& cache,
    const std::string& resourcePath, const std::shared_ptr<Texture>& texture) {
  std::lock_guard<std::mutex> lock(State().mutex);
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
  // The PNG decoder's set-up is not safe to race: it is done here, before the worker decodes.
  IMG_Init(IMG_INIT_PNG);
  AssetLoaders::Register<Sprite>(&SpriteLoader::LoadSprite);
  AssetLoaders::Register<Texture>(&SpriteLoader::LoadTexture);
  AssetLoaders::RegisterPlaceholder<Sprite>(&SpriteLoader::PlaceholderSprite);
  AssetLoaders::RegisterPlaceholder<Texture>(
      [](const std::string&) { return CheckerboardTexture(); });
}

}  // namespace eng

#include "engine/render/sdl/sprite_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/sdl/headless_renderer.h"
#include "engine/prefab/asset.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

TEST(SpriteLoaderTest, ArtPathsLoadTheRenderedPngThroughAssetLoaders) {
  SpriteLoader::Register();
  std::string error;
  auto sprite = AssetLoaders::Load<Sprite>("art/star", error);
  ASSERT_TRUE(sprite) << error;
  ASSERT_TRUE(sprite->texture);
  EXPECT_GT(sprite->texture->width(), 0);
  EXPECT_EQ(sprite->rect.width, static_cast<float>(sprite->texture->width()));
  EXPECT_EQ(sprite->name, "art/star");
  // The star is drawn inside a transparent square: a corner is clear, the middle is not.
  const Image& image = sprite->texture->image();
  EXPECT_EQ(image.At(0, 0)[3], 0);
  EXPECT_EQ(image.At(image.width / 2, image.height / 2)[3], 255);
  // One sprite per path for the whole run, so that fields naming the same picture compare
  // equal.
  auto again = AssetLoaders::Load<Sprite>("art/star", error);
  EXPECT_EQ(again, sprite);
}

TEST(SpriteLoaderTest, AMissingImageNamesThePath) {
  SpriteLoader::Register();
  std::string error;
  EXPECT_FALSE(AssetLoaders::Load<Sprite>("art/no_such_thing", error));
  EXPECT_NE(error.find("art/no_such_thing"), std::string::npos);
}

TEST(SpriteLoaderTest, ABrokenImageIsAnErrorNotACrash) {
  Image out;
  std::string error;
  // A text file has no image data to decode, so the failure has to come back as false plus a
  // filled error.
  EXPECT_FALSE(LoadImageFile("CMakeLists.txt", out, error));
  EXPECT_FALSE(error.empty());
}

// A level that shows a missing and a broken image still loads: each is one line naming the
// file, the object and the field, and shows the checkerboard.
TEST(SpriteLoaderTest, MissingOrBrokenArtInContentIsOneLineAndAPlaceholder) {
  SpriteLoader::Register();
  TempFolder root;
  // The folder has to exist first: ofstream does not create directories.
  std::filesystem::create_directories(root.File("art"));
  // The unnamed stream closes at the end of the statement, so the file is complete before anything
  // loads it.
  std::ofstream(root.File("art/garbage.png")) << "not an image";
  // The first bytes of a real image: a truncated download.
  std::string star = SpriteLoader::FileFor("art/star");
  ASSERT_FALSE(star.empty());
  std::ifstream in(star, std::ios::binary);
  // The string is sized up front so that read can fill it; writing it later puts out all 64 bytes,
  // zeros included.
  std::string head(64, '\0');
  in.read(head.data(), 64);
  std::ofstream(root.File("art/truncated.png"), std::ios::binary) << head;
  const std::string savedRoot = Resources::Root();
  Resources::SetRoot(root.path());

  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  std::vector<std::string> errors;
  Log::SetStderr(false);
  // In place before parsing and removed after instantiation, so errors from either step are
  // counted. It holds a reference to the local list and must not outlive it.
  int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  std::string error;
  // The path is only a label here, since the JSON is passed as text; it returns as the prefix of
  // each error line.
  auto level = Template::Parse(R"({"children": [
      {"name": "Gone", "components": [{"type": "SpriteRenderer", "sprite": "art/none"}]},
      {"name": "Garbage", "components": [{"type": "SpriteRenderer", "sprite": "art/garbage"}]},
      {"name": "Cut", "components": [{"type": "SpriteRenderer", "sprite": "art/truncated"}]}]})",
                               "content/Level/lv5.json", "lv5", error);
  ASSERT_TRUE(level) << error;
  Scene scene;
  GameObject* live = Instantiate(*level, scene, nullptr, registry);
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  Resources::SetRoot(savedRoot);

  ASSERT_NE(live, nullptr);
  // Fatal on a wrong count, because the loop below indexes three entries.
  ASSERT_EQ(errors.size(), 3u);
  struct Expected {
    const char* object;
    const char* start;  // of the line
    const char* says;   // further on in it
  };
  const Expected expected[] = {
      {"Gone", "content/Level/lv5.json: Gone: SpriteRenderer.sprite: cannot load \"art/none\": ",
       "no image for \"art/none\""},
      {"Garbage",
       "content/Level/lv5.json: Garbage: SpriteRenderer.sprite: cannot load \"art/garbage\": ",
       "art/garbage.png: not a readable image"},
      {"Cut", "content/Level/lv5.json: Cut: SpriteRenderer.sprite: cannot load \"art/truncated\": ",
       "art/truncated.png: not a readable image"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].object);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(errors[i].rfind(expected[i].start, 0), 0u) << errors[i];
    EXPECT_NE(errors[i].find(expected[i].says), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find("; using a placeholder"), std::string::npos) << errors[i];
    auto* renderer = live->FindChild(expected[i].object)->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite);
    const Image& image = renderer->sprite->texture->image();
    EXPECT_EQ(image.width, 32);
    // Magenta and grey squares of 8 pixels.
    EXPECT_EQ(image.ColorAt(0, 0), (Color{1, 0, 1, 1}));
    // The first square covers x 0 to 7, so x 8 is the first pixel of the next one.
    EXPECT_NE(image.ColorAt(8, 0), image.ColorAt(0, 0));
    // The placeholder keeps the requested path as its name, such as "art/none" for the first
    // object.
    EXPECT_EQ(renderer->sprite->name, std::string("art/") + (i == 0   ? "none"
                                                             : i == 1 ? "garbage"
                                                                      : "truncated"));
  }
}

// The star drawn alone on a small screen, from a texture made by make.
Image DrawStar(const std::shared_ptr<Texture>& texture) {
  Scene scene;
  auto* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 1;
  camera->transform()->SetPosition({0, 0, -10});
  auto* renderer = scene.CreateObject("Star")->AddComponent<SpriteRenderer>();
  renderer->SetSprite(Sprite::Create(texture, static_cast<float>(texture->width())));
  HeadlessRenderer headless(48, 48);
  headless.Attach(scene);
  headless.Run(scene, 1);
  return headless.ReadScreen();
}

// Whoever decodes a picture first (the draw, the worker ahead of it, code asking for the
// pixels before the draw), the frame drawn is byte for byte the frame of a picture decoded
// when it was loaded.
TEST(SpriteLoaderTest, APictureDecodedLateDrawsTheSameFrameAsOneDecodedAtLoad) {
  SpriteLoader::Register();
  SpriteLoader::ClearCache();
  const std::string file = SpriteLoader::FileFor("art/star");
  ASSERT_FALSE(file.empty());
  Image decoded;
  std::string error;
  ASSERT_TRUE(LoadImageFile(file, decoded, error)) << error;
  const Image atLoad = DrawStar(Texture::FromImage(decoded));

  enum class Order { DrawFirst, WorkerAhead, AskedBeforeDraw, ThroughTheLoader };
  const struct {
    const char* name;
    Order order;
  } cases[] = {{"decoded by the draw", Order::DrawFirst},
               {"decoded ahead on the worker", Order::WorkerAhead},
               {"pixels asked for before the draw", Order::AskedBeforeDraw},
               {"loaded by the sprite loader", Order::ThroughTheLoader}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> decodes{0};
    std::shared_ptr<Texture> texture;
    if (c.order == Order::ThroughTheLoader) {
      texture = SpriteLoader::LoadTexture("art/star", error);
      ASSERT_TRUE(texture) << error;
    } else {
      texture = Texture::Deferred(decoded.width, decoded.height, [&] {
        ++decodes;
        Image image;
        std::string problem;
        EXPECT_TRUE(LoadImageFile(file, image, problem)) << problem;
        return image;
      });
    }
    if (c.order == Order::WorkerAhead) texture->DecodeAhead();
    if (c.order == Order::AskedBeforeDraw) {
      EXPECT_EQ(texture->image().width, decoded.width);
    }
    EXPECT_EQ(texture->width(), decoded.width);
    EXPECT_EQ(texture->height(), decoded.height);
    const Image drawn = DrawStar(texture);
    EXPECT_EQ(drawn.rgba, atLoad.rgba);
    EXPECT_EQ(texture->image().rgba, decoded.rgba);
    // The worker and the draw may both decode; the draw alone decodes once.
    if (c.order == Order::WorkerAhead) {
      EXPECT_GE(decodes.load(), 1);
      EXPECT_LE(decodes.load(), 2);
    } else if (c.order != Order::ThroughTheLoader) {
      EXPECT_EQ(decodes.load(), 1);
    }
  }
}

// A file whose header and end are whole but whose pictures are damaged loads (its size is
// known), and its first draw logs one line naming the file and shows the checkerboard at the
// size the header gave.
TEST(SpriteLoaderTest, ADamagedPictureBehindAWholeHeaderIsOneLineAndSquaresAtItsSize) {
  SpriteLoader::Register();
  SpriteLoader::ClearCache();
  const std::string star = SpriteLoader::FileFor("art/star");
  ASSERT_FALSE(star.empty());
  std::ifstream in(star, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 200u);
  // Past the header, inside the pictures' data: its checksum no longer matches.
  for (size_t i = 80; i < 120; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
  TempFolder root;
  std::filesystem::create_directories(root.File("art"));
  std::ofstream(root.File("art/damaged.png"), std::ios::binary) << bytes;
  const std::string savedRoot = Resources::Root();
  Resources::SetRoot(root.path());
  std::vector<std::string> errors;
  Log::SetStderr(false);
  int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  std::string error;
  auto texture = SpriteLoader::LoadTexture("art/damaged", error);
  Image shown = texture ? texture->image() : Image{};
  Log::RemoveSink(sink);
  Log::SetStderr(true);
  Resources::SetRoot(savedRoot);

  ASSERT_TRUE(texture) << error;
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("art/damaged.png: not a readable image"), std::string::npos)
      << errors[0];
  EXPECT_EQ(shown.width, texture->width());
  EXPECT_EQ(shown.height, texture->height());
  EXPECT_GT(shown.width, 32);
  EXPECT_EQ(shown.ColorAt(0, 0), (Color{1, 0, 1, 1}));
  EXPECT_NE(shown.ColorAt(8, 0), shown.ColorAt(0, 0));
}

}  // namespace
}  // namespace eng

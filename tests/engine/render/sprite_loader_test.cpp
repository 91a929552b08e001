#include "engine/render/sdl/sprite_loader.h"

#include <gtest/gtest.h>

#include "engine/prefab/asset.h"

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
  // One texture per path for the whole run.
  auto again = AssetLoaders::Load<Sprite>("art/star", error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture, sprite->texture);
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
  EXPECT_FALSE(LoadImageFile("CMakeLists.txt", out, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace eng

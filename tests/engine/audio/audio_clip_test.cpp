/*
 * Loads each clip the game names and checks what happens when a sound is missing or damaged. A
 * failed load does not return null: it gives a clip marked unusable, with length 0, and one error
 * line. Some tests point the resource root, which is shared by the whole program, at a temporary
 * folder and put it back afterwards. The last test goes through a template, where the error line
 * must also say which object and field wanted the sound.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/prefab/instantiate.h"
#include "engine/prefab/template.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Every clip the game's sound manager and level sounds are set up with.
const char* const kGameClips[] = {
    "music/menu_1",
    "music/menu_2",
    "music/menu_3",
    "music/gameplay_1",
    "music/gameplay_2",
    "music/gameplay_3",
    "music/select_1",
    "music/select_2",
    "music/select_3",
    "sound/win_great",
    "sound/win_awesome",
    "sound/win_well_done",
    "sound/win_yes",
    "sound/lose_oops",
    "sound/lose_oh_no",
    "sound/lose_try_again",
    "sound/rollback_1",
    "sound/rollback_2",
    "sound/rollback_3",
    "sound/choice_level",
    "sound/hint",
    "sound/true",
    "sound/sound_fail",
    "sound/setting_button",
    "sound/click",
    "sound/play_button",
    "sound/slide",
    "sound/touch_failer",
    "sound/touch_trap",
    "sound/next_page_level",
    "sound/level_win",
    "sound/level_win_alt",
    "sound/level_fail",
    "sound/level_fail_caught",
    "sound/level_fail_caught_alt",
};

// Captures error lines for the length of a test.
class ErrorLines {
 public:
  // The sink keeps a pointer to this object, so it must not be copied or moved while it listens.
  ErrorLines() {
    Log::SetStderr(false);
    id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
  }
  // The sink goes first, as a line logged after the destructor would be written to a vector that
  // no longer exists.
  ~ErrorLines() {
    Log::RemoveSink(id_);
    Log::SetStderr(true);
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

TEST(AudioClip, EveryGameClipLoadsByPath) {
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  ErrorLines errors;
  for (const char* path : kGameClips) {
    SCOPED_TRACE(path);
    std::string error;
    auto clip = AssetLoaders::Load<AudioClip>(path, error);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->usable);
    EXPECT_EQ(clip->path, path);
    // A floor just above nothing, which catches a file that opens but decodes to almost no sound.
    EXPECT_GT(clip->length(), 0.03);
  }
  EXPECT_TRUE(errors.lines.empty());
  // .ogg is looked for first, .wav second.
  EXPECT_EQ(LoadAudioClip("sound/click")->file, Resources::FileFor("sound/click", ".wav"));
  EXPECT_EQ(LoadAudioClip("sound/true")->file, Resources::FileFor("sound/true", ".ogg"));
}

TEST(AudioClip, MusicIsLongEnoughToLoopAndSmall) {
  for (const char* path : kGameClips) {
    auto clip = LoadAudioClip(path);
    // rfind with position 0 looks only at the start of the string, so this skips each path that
    // does not begin with "music/".
    if (std::string(path).rfind("music/", 0) != 0) continue;
    SCOPED_TRACE(path);
    // A minute or more before a track comes round again, and still small enough for the
    // browser download.
    EXPECT_GE(clip->length(), 60.0);
    EXPECT_LE(clip->length(), 100.0);
    EXPECT_LT(std::filesystem::file_size(clip->file), 256u * 1024);
  }
}

TEST(AudioClip, MissingOrBrokenFileIsOneErrorLineAndASilentClip) {
  // Kept so the root can be put back; later tests in the same run need the shipped files.
  const std::string saved = Resources::Root();
  const auto root = std::filesystem::temp_directory_path() / "tl_audio_clip_test";
  std::filesystem::create_directories(root / "sound");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the clip
  // is loaded.
  std::ofstream(root / "sound" / "broken.ogg") << "this is not a sound";
  Resources::SetRoot(root.string());

  for (const char* path : {"sound/nothing_here", "sound/broken"}) {
    SCOPED_TRACE(path);
    // A new catcher for each path, so each count starts from zero.
    ErrorLines errors;
    auto clip = LoadAudioClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->usable);
    EXPECT_EQ(clip->length(), 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
    // Asked for again (another template using the same sound): no second line.
    LoadAudioClip(path);
    EXPECT_EQ(errors.lines.size(), 1u);
  }
  Resources::SetRoot(saved);
  std::filesystem::remove_all(root);
}

// A level whose sound is cut short still loads; its one line names the file, object and field
// that refer to the sound and why the sound is unusable, and the source holds a silent clip.
TEST(AudioClip, ABrokenSoundInContentNamesWhoRefersToIt) {
  const std::string saved = Resources::Root();
  TempFolder root;
  std::filesystem::create_directories(root.File("sound"));
  std::ifstream in(std::string(TL_TEST_DATA) + "/tone_1250ms.ogg", std::ios::binary);
  std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Half of the file keeps a proper beginning, so the loader recognises Ogg and fails later, on a
  // page that stops short.
  std::ofstream(root.File("sound/cut.ogg"), std::ios::binary) << ogg.substr(0, ogg.size() / 2);
  Resources::SetRoot(root.path());
  ComponentRegistry registry;
  RegisterAudioComponents(registry);
  std::string error;
  // The content comes from the text here. The file path is only a label, and the error line has to
  // begin with it.
  auto level = Template::Parse(
      R"({"children": [{"name": "Bell", "components": [{"type": "AudioSource", "clip": "sound/cut"}]}]})",
      "content/Level/lv8.json", "lv8", error);
  ASSERT_TRUE(level) << error;
  Scene scene;
  GameObject* live = nullptr;
  std::vector<std::string> lines;
  {
    // Only the instantiation is listened to. The lines are copied out because the catcher ends
    // with this block, which also turns stderr on again before the checks.
    ErrorLines errors;
    live = Instantiate(*level, scene, nullptr, registry);
    lines = errors.lines;
  }
  // Put back ahead of the assertions below, which leave the test when they fail.
  Resources::SetRoot(saved);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(lines.size(), 1u);
  // A result of 0 from rfind means the line starts with this text. The byte number that follows is
  // left out of the comparison.
  EXPECT_EQ(lines[0].rfind("content/Level/lv8.json: Bell: AudioSource.clip: cannot load "
                           "\"sound/cut\": " +
                               root.File("sound/cut.ogg") + ": truncated Ogg page at byte ",
                           0),
            0u)
      << lines[0];
  auto* source = live->FindChild("Bell")->GetComponent<AudioSource>();
  ASSERT_TRUE(source && source->clip());
  EXPECT_FALSE(source->clip()->usable);
  // The reference keeps the path it was given even though the sound could not be used.
  EXPECT_EQ(source->clip().path, "sound/cut");
}

}  // namespace
}  // namespace eng

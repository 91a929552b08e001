/*
 * Builds a scene from JSON text, with one SoundManager over two audio sources and one level with a
 * LevelSound, and steps it by hand so that play times can be compared with frame counts. SetUp
 * registers the component types and opens a settings file in a temporary folder, Build parses the
 * text, creates the scene and fills manager_, Frames advances time, and the other helpers filter
 * the mixer's log. Build must come before anything that uses manager_; a test that needs certain
 * settings at creation writes them before Build.
 */
#pragma once
// The manager as the main scene sets it up, plus one level with its own sounds, driven with
// fixed frames; the mixer's play log tells what played when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/register_audio.h"
#include "audio/sound_manager/sound_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/register_audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "engine/prefab/scene_loader.h"
#include "engine/scene/scene.h"

namespace sound_test {

inline constexpr float kFrame = 1.0f / 60;

// References are paths of object names starting at a root, so renaming an object here means
// changing the component fields and the source names that Music and the tests compare with. With
// playOnAwake off, a source does not start by itself and add to the log.
inline constexpr const char* kScene = R"({"roots": [
  {"name": "SoundManager",
   "components": [{"type": "SoundManager", "audioSource": "SoundManager/Effects",
                   "backgroundSound": "SoundManager/Music", "slide": "sound/slide",
                   "trueSound": "sound/true", "hintButton": "sound/hint",
                   "mainButton": "sound/choice_level", "touchTrap": "sound/touch_trap",
                   "listDialogWin": ["sound/win_yes", "sound/win_great"],
                   "listMusicMainMenu": ["music/menu_1", "music/menu_2", "music/menu_3"],
                   "listMusicGamePlay": ["music/gameplay_1", "music/gameplay_2"],
                   "listMusicSelectLevel": ["music/select_1", "music/select_2"]}],
   "children": [
     {"name": "Effects", "components": [{"type": "AudioSource", "playOnAwake": false}]},
     {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": false,
                                       "loop": true}]}
   ]},
  {"name": "Level",
   "children": [
     {"name": "Sound",
      "components": [{"type": "AudioSource", "playOnAwake": false},
                     {"type": "LevelSound", "audioSource": "Level/Sound",
                      "sfxWin": "sound/level_win", "sfxFail": "sound/level_fail",
                      "sfxFail2": "sound/level_fail_caught",
                      "sfxFail3": "sound/level_fail_caught_alt"}]}
   ]}
]})";

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::RegisterAudioComponents(eng::ComponentRegistry::Global());
    RegisterAudio(eng::ComponentRegistry::Global());
    ASSERT_TRUE(eng::Prefs::Open(folder_.File("settings.db")));
    // The fixed seed makes random clip picks the same from run to run.
    eng::Random::Seed(7);
  }
  // The scene goes first, so its components are destroyed while the settings are still open.
  void TearDown() override {
    scene_.Clear();
    eng::Prefs::Close();
    eng::Log::SetStderr(true);
  }
  void Build(const std::string& levelSoundExtra = "") {
    std::string text = kScene;
    if (!levelSoundExtra.empty()) {
      // Inserts the extra fields in front of the LevelSound's sfxWin key, so the argument is one
      // or more JSON pairs without a trailing comma. The closing quote in the search text keeps it
      // from matching a longer key.
      text.replace(text.find("\"sfxWin\""), 0, levelSoundExtra + ", ");
    }
    eng::SceneDocument document;
    std::string error;
    ASSERT_TRUE(eng::SceneDocument::Parse(text, "sound.json", document, error)) << error;
    ASSERT_TRUE(eng::BuildScene(document, scene_).has_value());
    Frames(1);
    // Events from creation and the first frame are dropped, so a test counts from an empty log.
    scene_.Service<eng::AudioMixer>().ClearLog();
    manager_ = SoundManager::instance;
    ASSERT_NE(manager_, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(kFrame);
  }
  // Clips started so far, in order.
  std::vector<std::string> Started() {
    std::vector<std::string> out;
    for (const auto& e : scene_.Service<eng::AudioMixer>().log()) {
      if (e.kind == eng::PlayEventKind::Started) out.push_back(e.clip);
    }
    return out;
  }
  // Music events of one kind so far, in order.
  std::vector<eng::PlayEvent> Music(eng::PlayEventKind kind) {
    std::vector<eng::PlayEvent> out;
    for (const auto& e : scene_.Service<eng::AudioMixer>().log()) {
      if (e.kind == kind && e.source == "SoundManager/Music") out.push_back(e);
    }
    return out;
  }
  float musicVolume() const {
    eng::AudioSource* music = manager_->backgroundSound.get();
    // -1 marks a missing source, as distinct from 0 for a silent one.
    return music ? music->volume() : -1;
  }

  // Declared before scene_, so it is destroyed after it.
  eng::TempFolder folder_;
  eng::Scene scene_;
  SoundManager* manager_ = nullptr;
};

}  // namespace sound_test

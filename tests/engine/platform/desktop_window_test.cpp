// The desktop window on SDL's dummy video driver: no display needed, real events and the real
// letterbox scaling of SDL's renderer.

#include "engine/platform/sdl/desktop_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/input.h"
#include "engine/platform/quit_request.h"
#include "engine/platform/screen.h"

namespace eng {
namespace {

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver when video starts, so the variable must be set before the window
    // opens. Input is static, so its state is reset for each test as well.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Input::Reset();
    std::string error;
    window = DesktopWindow::Open(DesktopWindowDef{}, error);
    ASSERT_TRUE(window) << error;
  }
  void TearDown() override {
    window.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  // Queues a left button event in window coordinates, with y counted from the top. SDL copies the
  // event, and the tests see its effect after the next PollEvents.
  void PushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<DesktopWindow> window;
};

TEST_F(DesktopWindowTest, TheScreenIsTheGameResolution) {
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(DesktopWindowTest, TheLeftButtonIsTheFirstFingerInGamePixelsFromTheBottomLeft) {
  // The 540 by 960 window shows the 1080 by 1920 game at half size.
  PushButton(SDL_MOUSEBUTTONDOWN, 135, 240);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  // 135 * 2 = 270 across; 240 * 2 = 480 down from the top, which is 1440 up from the bottom.
  EXPECT_NEAR(Input::mousePosition().x, 270, 2);
  EXPECT_NEAR(Input::mousePosition().y, 1920 - 480, 2);

  PushButton(SDL_MOUSEBUTTONUP, 135, 240);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopWindowTest, EveryFingerOnATouchScreenCountsAsATouch) {
  auto pushFinger = [](Uint32 type, SDL_FingerID finger) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    SDL_PushEvent(&e);
  };
  pushFinger(SDL_FINGERDOWN, 10);
  pushFinger(SDL_FINGERDOWN, 11);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_EQ(Input::touchCount(), 2);
  pushFinger(SDL_FINGERUP, 10);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_EQ(Input::touchCount(), 1);
  // A finger lifted twice (an event lost to another window) does not go below none.
  pushFinger(SDL_FINGERUP, 10);
  // Finger 10 is already up, so just finger 11 counts here: from 1 to 0, where subtracting one per
  // event would give -1.
  pushFinger(SDL_FINGERUP, 11);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_EQ(Input::touchCount(), 0);
}

// Escape is the phone's back button, for the game to act on; closing the window, or the game
// asking to quit, ends the loop.
TEST_F(DesktopWindowTest, EscapeIsTheBackButtonAndClosingOrTheGamesQuitEndTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  EXPECT_TRUE(window->PollEvents());
  EXPECT_TRUE(Input::GetBackButtonDown());
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetBackButtonDown());

  QuitRequest::Ask();
  EXPECT_FALSE(window->PollEvents());
  QuitRequest::Clear();

  window.reset();
  std::string error;
  window = DesktopWindow::Open(DesktopWindowDef{}, error);
  ASSERT_TRUE(window) << error;
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  EXPECT_FALSE(window->PollEvents());
  EXPECT_TRUE(window->quitRequested());
}

// Typed text and the editing keys reach the game only while a field asks for text entry, in
// the order they came; SDL's text input (the input method, a phone's keyboard) follows the ask.
TEST_F(DesktopWindowTest, TextEntryDeliversTypingInOrderOnlyWhileAFieldAsks) {
  auto typed = [](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    SDL_PushEvent(&e);
  };
  auto composing = [](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::snprintf(e.edit.text, sizeof e.edit.text, "%s", utf8);
    SDL_PushEvent(&e);
  };
  auto key = [](SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  };
  auto text = [](const char* utf8) { return TypedInput{TypedInput::Kind::Text, utf8}; };
  auto edit = [](EditKey k) { return TypedInput{TypedInput::Kind::Key, "", k}; };

  // No field: SDL's text input is off, typing is dropped and Escape goes back.
  ASSERT_TRUE(window->PollEvents());
  EXPECT_FALSE(SDL_IsTextInputActive());
  typed("a");
  key(SDLK_ESCAPE);
  ASSERT_TRUE(window->PollEvents());
  EXPECT_TRUE(Input::typedInput().empty());
  EXPECT_TRUE(Input::GetBackButtonDown());

  Input::BeginFrame();
  Input::StartTextEntry();
  typed("h");
  typed("\xc3\xa9");  // é, two bytes
  key(SDLK_LEFT);
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE, true);  // held: it repeats
  key(SDLK_DELETE);
  key(SDLK_HOME);
  key(SDLK_END);
  key(SDLK_RETURN);
  key(SDLK_RETURN, true);  // Enter and Escape act once however long they are held
  key(SDLK_KP_ENTER);
  key(SDLK_ESCAPE);
  key(SDLK_a);  // not an editing key: only its text counts
  composing("ka");
  ASSERT_TRUE(window->PollEvents());
  EXPECT_TRUE(SDL_IsTextInputActive());
  const std::vector<TypedInput> expected = {text("h\xc3\xa9"),        edit(EditKey::Left),
                                            edit(EditKey::Backspace), edit(EditKey::Backspace),
                                            edit(EditKey::Delete),    edit(EditKey::Home),
                                            edit(EditKey::End),       edit(EditKey::Enter),
                                            edit(EditKey::Enter),     edit(EditKey::Escape)};
  EXPECT_EQ(Input::typedInput(), expected);
  EXPECT_FALSE(Input::GetBackButtonDown()) << "Escape belongs to the field while it types";
  EXPECT_EQ(Input::composition(), "ka");

  // Committed text ends the composition; the next frame starts with nothing typed.
  Input::BeginFrame();
  typed("\xe3\x81\x8b");
  ASSERT_TRUE(window->PollEvents());
  EXPECT_EQ(Input::composition(), "");
  EXPECT_EQ(Input::typedInput(), std::vector<TypedInput>{text("\xe3\x81\x8b")});

  Input::StopTextEntry();
  ASSERT_TRUE(window->PollEvents());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(DesktopWindowNoDisplayTest, TheOffscreenDriverIsNoDisplay) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  EXPECT_FALSE(DesktopWindow::Open(DesktopWindowDef{}, error));
  EXPECT_NE(error.find("--headless"), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  unsetenv("SDL_VIDEODRIVER");
}

// Stands outside the fixture, whose SetUp needs a window that opens. An unknown driver name makes
// SDL's video start fail, so Open returns null and fills error.
TEST(DesktopWindowNoDisplayTest, SaysSoInOneLineAndNamesHeadless) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(DesktopWindow::Open(DesktopWindowDef{}, error));
  EXPECT_NE(error.find("--headless"), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // The environment outlives the test, so the bad name must not reach the next one.
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace eng

// The desktop's button source with real SDL events (pushed into SDL's queue
// under the dummy video driver) and its key file.
#include "platform/desktop_buttons.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "captured.h"
#include "core/config.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/runtime.h"
#include "platform/key_file.h"
#include "platform/keys.h"
#include "scenes/scenes.h"
#include "test_support.h"

namespace vek {
namespace {

// Queues one key event and does nothing more; a button changes only when a later Frame() pumps the
// queue. The key then counts as down until a matching event with `down` false is pumped, so a test
// that goes on to other keys has to push the release itself.
void PushKey(SDLKey key, bool down, SDLMod mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// Press and release both sit in the queue before the next pump, so one Frame() takes them
// together.
void Tap(SDLKey key) {
  PushKey(key, true);
  PushKey(key, false);
}

// What `index` and `value` mean depends on `type`. Button events take their state from the type
// and ignore `value`, a hat takes an SDL_HAT_ mask, and any other type is filled in as an axis
// with a signed 16-bit position.
void PushPad(Uint8 type, Uint8 index, int value) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP) {
    e.jbutton.button = index;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  } else if (type == SDL_JOYHATMOTION) {
    e.jhat.hat = index;
    e.jhat.value = static_cast<Uint8>(value);
  } else {
    e.jaxis.axis = index;
    e.jaxis.value = static_cast<Sint16>(value);
  }
  SDL_PushEvent(&e);
}

class DesktopButtonsTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    test::MakeDirs("config");
    InitInput();
  }
  // The source is detached while `source` still owns it: the fixture's members are destroyed only
  // after TearDown, so the input code is never left pointing at a freed object.
  void TearDown() override {
    SetButtonSource(nullptr);
    GameFixture::TearDown();
  }
  // Installs a desktop source reading `keyFile` (written first when given).
  DesktopButtons& Use(const char* keyFile = nullptr) {
    // The file is written before the source is constructed, so the source finds it however early
    // it reads. With no argument nothing is written and the source meets the folder as SetUp left
    // it.
    if (keyFile != nullptr) {
      test::WriteText(KEY_FILE, keyFile);
    }
    source = std::make_unique<DesktopButtons>();
    SetButtonSource(source.get());
    return *source;
  }
  // What a frame does with the buttons: the pump, then the sample.
  void Frame() {
    // The order matters: the pump turns queued events into button state and ReadInput samples that
    // state, so an event pushed before Frame() shows up in the same call.
    PumpButtons();
    ReadInput();
  }
  std::unique_ptr<DesktopButtons> source;
};

TEST_F(DesktopButtonsTest, DefaultKeysPressTheirButtons) {
  Use();
  const struct {
    SDLKey key;
    int button;  // -1: the back key
  } cases[] = {
      {SDLK_UP, BUTTON_UP},       {SDLK_DOWN, BUTTON_DOWN},      {SDLK_LEFT, BUTTON_LEFT},
      {SDLK_RIGHT, BUTTON_RIGHT}, {SDLK_z, BUTTON_B},            {SDLK_RETURN, BUTTON_B},
      {SDLK_SPACE, BUTTON_B},     {SDLK_KP_ENTER, BUTTON_B},     {SDLK_x, BUTTON_Y},
      {SDLK_BACKSPACE, BUTTON_Y}, {SDLK_c, BUTTON_X},            {SDLK_v, BUTTON_A},
      {SDLK_e, BUTTON_START},     {SDLK_TAB, BUTTON_SELECT},     {SDLK_q, BUTTON_L},
      {SDLK_w, BUTTON_R},         {SDLK_EQUALS, BUTTON_VOLUP},   {SDLK_KP_PLUS, BUTTON_VOLUP},
      {SDLK_MINUS, BUTTON_VOLDOWN}, {SDLK_s, BUTTON_CLICK},      {SDLK_ESCAPE, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    PushKey(c.key, true);
    Frame();
    // Every slot is checked, not just the expected one, so a key that also pressed a second button
    // would fail. For Escape `button` is -1, which matches no slot, so all must read 0.
    for (int b = 0; b < BUTTON_SLOTS; ++b) {
      EXPECT_EQ(IsHeld(b), b == c.button ? 1 : 0) << "button " << b;
    }
    EXPECT_EQ(BackPressed(), c.button < 0 ? 1 : 0);
    // Cancel answers to the back key and to Y, so Escape, X and Backspace give 1 here and the
    // other keys 0.
    EXPECT_EQ(CancelPressed(), c.button < 0 || c.button == BUTTON_Y ? 1 : 0);
    // Released and sampled before the next case; otherwise this key would still be held when the
    // next one is checked.
    PushKey(c.key, false);
    Frame();
  }
}

TEST_F(DesktopButtonsTest, ATapInsideOneFrameLastsOneSample) {
  Use();
  Frame();
  Tap(SDLK_z);
  Frame();
  EXPECT_EQ(IsHeld(BUTTON_B), 1);
  EXPECT_EQ(DecidePressed(), 1);
  // IsHeld reports the state and stays 1, while DecidePressed reports only the change since the
  // previous sample and drops to 0. Only the next pump lets the tapped key go.
  ReadInput();  // a second sample before the next pump sees the same state
  EXPECT_EQ(IsHeld(BUTTON_B), 1);
  EXPECT_EQ(DecidePressed(), 0);
  Frame();
  EXPECT_EQ(IsHeld(BUTTON_B), 0);
  Tap(SDLK_ESCAPE);
  Frame();
  EXPECT_EQ(BackPressed(), 1);
  Frame();
  EXPECT_EQ(BackPressed(), 0);
}

TEST_F(DesktopButtonsTest, KeysHeldWhenTheWindowLosesTheKeyboardAreLetGo) {
  Use();
  PushKey(SDLK_RIGHT, true);
  PushKey(SDLK_z, true);
  Frame();
  ASSERT_EQ(IsHeld(BUTTON_RIGHT), 1);
  SDL_Event lost{};
  lost.type = SDL_ACTIVEEVENT;
  // A gain of 0 with SDL_APPINPUTFOCUS is SDL's notice that the keyboard focus has gone.
  lost.active.gain = 0;
  lost.active.state = SDL_APPINPUTFOCUS;
  SDL_PushEvent(&lost);
  Frame();
  Frame();  // the keys' releases happened elsewhere and never arrive
  EXPECT_EQ(IsHeld(BUTTON_RIGHT), 0);
  EXPECT_EQ(IsHeld(BUTTON_B), 0);
}

TEST_F(DesktopButtonsTest, ClosingTheWindowHoldsTheQuitCombination) {
  Use();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  // Set after the frame, so the SCENE_QUIT expected below can only come from CheckSystemKeys
  // seeing the quit combination.
  SceneId = SCENE_TITLE;
  EXPECT_EQ(CheckSystemKeys(), 0);
  EXPECT_EQ(SceneId, SCENE_QUIT);
}

TEST_F(DesktopButtonsTest, FullscreenKeysPressNoButton) {
  Use();
  // Return alone is B by default, so it is the Alt modifier that must keep this press from
  // reaching a button.
  PushKey(SDLK_RETURN, true, KMOD_LALT);
  PushKey(SDLK_F11, true);
  Frame();
  for (int b = 0; b < BUTTON_SLOTS; ++b) {
    EXPECT_EQ(IsHeld(b), 0) << b;
  }
}

TEST_F(DesktopButtonsTest, GamepadDefaults) {
  Use();
  // The -1 rows mark the limits: button 9 and the second hat are unbound, and an axis at 9000 is
  // still at rest while 20000 in either direction counts as pressed.
  const struct {
    Uint8 type, index;
    int value;
    int button;  // -1: nothing
  } cases[] = {
      {SDL_JOYBUTTONDOWN, 0, 0, BUTTON_B},      {SDL_JOYBUTTONDOWN, 1, 0, BUTTON_Y},
      {SDL_JOYBUTTONDOWN, 4, 0, BUTTON_START},  {SDL_JOYBUTTONDOWN, 7, 0, BUTTON_R},
      {SDL_JOYBUTTONDOWN, 9, 0, -1},            {SDL_JOYHATMOTION, 0, SDL_HAT_UP, BUTTON_UP},
      {SDL_JOYHATMOTION, 1, SDL_HAT_UP, -1},    {SDL_JOYAXISMOTION, 0, -20000, BUTTON_LEFT},
      {SDL_JOYAXISMOTION, 1, 20000, BUTTON_DOWN}, {SDL_JOYAXISMOTION, 0, 9000, -1},
  };
  for (const auto& c : cases) {
    // The braces widen the Uint8 fields to int, which would otherwise print as characters.
    SCOPED_TRACE(testing::Message() << int{c.type} << " " << int{c.index} << " " << c.value);
    PushPad(c.type, c.index, c.value);
    Frame();
    for (int b = 0; b < BUTTON_SLOTS; ++b) {
      EXPECT_EQ(IsHeld(b), b == c.button ? 1 : 0) << "button " << b;
    }
    // Let go again.
    PushPad(c.type == SDL_JOYBUTTONDOWN ? Uint8{SDL_JOYBUTTONUP} : c.type, c.index, 0);
    // The event just pushed undoes the case: a button gets its release, and a hat or axis gets
    // value 0, its centre.
    Frame();
  }
}

TEST_F(DesktopButtonsTest, TheFirstStartWritesTheDefaultKeyFile) {
  Use();
  Frame();
  std::vector<Binding> read;
  test::Captured errors;
  ASSERT_TRUE(ReadKeyFile(KEY_FILE, read, errors.file()));
  EXPECT_EQ(errors.Text(), "");
  const std::vector<Binding> defaults = DefaultBindings();
  ASSERT_EQ(defaults.size(), std::size(DEFAULT_INPUTS));  // every default names a real input
  ASSERT_EQ(read.size(), defaults.size());
  for (size_t i = 0; i < read.size(); ++i) {
    // `line` holds the button a binding belongs to, not a line number in the file. Comparing by
    // index also requires the file to keep the order of the defaults.
    EXPECT_EQ(read[i].line, defaults[i].line) << i;
    EXPECT_EQ(read[i].input.kind, defaults[i].input.kind) << i;
    EXPECT_EQ(read[i].input.code, defaults[i].input.code) << i;
    EXPECT_EQ(read[i].input.sign, defaults[i].input.sign) << i;
  }
}

TEST_F(DesktopButtonsTest, ARemapReplacesTheDefaults) {
  // Names are case-sensitive, so "b" binds nothing, and a lone # after the equals sign is the hash
  // key, not a comment. The defaults tried below (Z, Return, Escape) belong to B and BACK, which
  // this file binds anew, so they must go dead.
  Use("B = a\nb = pad button 5\nBACK = F1\nUPLEFT = Left Shift\nX = #\n");
  const struct {
    SDLKey key;
    int button;
  } cases[] = {{SDLK_a, BUTTON_B}, {SDLK_z, -1},           {SDLK_RETURN, -1},
               {SDLK_LSHIFT, BUTTON_UP}, {SDLK_HASH, BUTTON_X}, {SDLK_ESCAPE, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    PushKey(c.key, true);
    Frame();
    for (int b = 0; b < BUTTON_SLOTS; ++b) {
      // UPLEFT is held as UP and LEFT.
      const bool held = b == c.button || (c.key == SDLK_LSHIFT && b == BUTTON_LEFT);
      EXPECT_EQ(IsHeld(b), held ? 1 : 0) << "button " << b;
    }
    EXPECT_EQ(BackPressed(), 0);
    PushKey(c.key, false);
    Frame();
  }
  Tap(SDLK_F1);
  Frame();
  EXPECT_EQ(BackPressed(), 1);
  PushPad(SDL_JOYBUTTONDOWN, 5, 0);
  Frame();
  EXPECT_EQ(IsHeld(BUTTON_B), 0);  // "b" names no button
}

TEST_F(DesktopButtonsTest, ABadLineIsReportedWithItsNumberAndTheRestApplies) {
  test::WriteText(KEY_FILE,
                  "# keys\n"
                  "B = z\n"
                  "JUMP = x\n"
                  "B = the moon\n"
                  "Y\n"
                  "Y = pad button 32\n"
                  "Y = pad axis 8 -\n"
                  "Y = pad axis 1\n"
                  "Y = pad hat upleft\n"
                  "Y = \n"
                  "Y = c   # the comment goes\n");
  std::vector<Binding> read;
  test::Captured errors;
  // Bad lines do not make the read fail; it still returns true and reports them to the given
  // stream.
  ASSERT_TRUE(ReadKeyFile(KEY_FILE, read, errors.file()));
  const std::string text = errors.Text();
  for (int line = 3; line <= 10; ++line) {
    EXPECT_NE(text.find("keys.txt:" + std::to_string(line) + ": ignored"), std::string::npos)
        << line << "\n" << text;
  }
  EXPECT_EQ(text.find("keys.txt:2:"), std::string::npos) << text;
  EXPECT_EQ(text.find("keys.txt:11:"), std::string::npos) << text;
  EXPECT_NE(text.find("no button called 'JUMP'"), std::string::npos) << text;
  EXPECT_NE(text.find("no key or gamepad input called 'the moon'"), std::string::npos) << text;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].line, BUTTON_B);
  EXPECT_EQ(read[1].line, BUTTON_Y);
  EXPECT_EQ(read[1].input.code, SDLK_c);
}

// The back key on the title moves the cursor to Quit, which Enter then takes.
TEST_F(DesktopButtonsTest, EscapeOnTheTitleLeadsToQuit) {
  Use();
  LoadSettings();
  // Static because the hook is a lambda without captures, and set to 0 separately because a static
  // keeps its value if the test is repeated in one process.
  static int frame;
  frame = 0;
  SetFrameHook([](uint32_t) {
    ++frame;
    if (frame == 3) {
      Tap(SDLK_ESCAPE);
    } else if (frame == 6) {
      Tap(SDLK_RETURN);
    } else if (frame == 100) {
      // TitleSceneLoop returns only when the scene is left, so without this a broken title would
      // hang the test. The frame check below then turns it into a failure.
      SDL_Event quit{};
      quit.type = SDL_QUIT;  // in case the title never leaves
      SDL_PushEvent(&quit);
    }
  });
  SceneId = SCENE_TITLE;
  TitleSceneLoop();
  EXPECT_LT(frame, 100);
  EXPECT_EQ(SceneId, SCENE_QUIT);
  // SCENE_QUIT alone would not prove the point, since closing the window leads there too.
  EXPECT_EQ(ConfigBlock[cfg::returnMode], 10);  // left through the Quit item
}

}  // namespace
}  // namespace vek

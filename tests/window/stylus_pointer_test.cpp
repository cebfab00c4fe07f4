// The stylus pointer: how it moves and hides, the pad and the keys pressing the stylus at it, and
// a picture solved with pad events alone.
#include <gtest/gtest.h>

#include <optional>

#include "3ds.h"
#include "game_harness.hpp"
#include "sdl_events.hpp"
#include "variables.h"
#include "window/stylus_pointer.hpp"
#include "window/window_input.hpp"

namespace {

using platform::StylusPointer;
using platform::TouchPoint;
using platform::WindowInput;

// Drives the stylus pointer at three levels: the pointer object stepped directly, the window input
// fed with made-up SDL events, and the whole game played from pad events. Events only change what
// is held or pushed; the pointer moves when a step or a sample is taken, so each test sends its
// events first and then samples. The last test's helper hands each sample to one game frame and
// steers by reading the pointer's position back.
constexpr SDL_JoystickID pad = 7;

TEST(StylusPointer, SpeedGrowsWhilePushedAndStartsOverAfterLettingGo)
{
    StylusPointer pointer;
    pointer.set_stick(32767, 0);
    std::vector<int> steps;
    for (int pass = 0; pass < 40; ++pass) {
        const int before = pointer.point().x;
        pointer.step();
        steps.push_back(pointer.point().x - before);
    }
    EXPECT_EQ(steps.front(), 1) << "the first pass moves one pixel, for aiming";
    // Also needs the edge to be still out of reach at step 20, since a pointer stopped there would
    // give a step of 0.
    EXPECT_GT(steps[20], steps[2]);
    EXPECT_EQ(pointer.point().x, 319) << "held at the right edge";
    // The stick goes straight from one side to the other with no pass at rest, so the change of
    // direction alone has to reset the speed.
    pointer.set_stick(-32768, 0);
    pointer.step();
    EXPECT_EQ(pointer.point().x, 318) << "turning back starts slow again";

    pointer.set_stick(0, 0);
    pointer.step();
    const TouchPoint resting = pointer.point();
    pointer.set_stick(7000, -7000);  // inside the dead zone
    pointer.step();
    EXPECT_EQ(pointer.point(), resting);
    pointer.set_stick(-32768, 0);
    pointer.step();
    EXPECT_EQ(pointer.point().x, resting.x - 1) << "a new push starts slow again";

    pointer.set_stick(0, 32767);
    // The stick pushes down and the keys push up, so a y one smaller shows that the keys alone
    // decided the move.
    pointer.set_keys(0, -1);  // keys win over the stick
    pointer.step();
    EXPECT_EQ(pointer.point().y, resting.y - 1);
}

TEST(StylusPointer, HiddenUntilUsedAfterAWhileIdleAndWhileTheMouseIsUsed)
{
    StylusPointer pointer;
    EXPECT_FALSE(pointer.shown());
    pointer.set_keys(1, 0);
    pointer.step();
    EXPECT_TRUE(pointer.shown());
    pointer.set_keys(0, 0);
    // Counting from 1 gives one idle pass fewer than the limit: with a limit of 3 the loop would
    // step twice, and the single step after it is the third, which hides the pointer.
    for (int pass = 1; pass < StylusPointer::hide_after_passes; ++pass) pointer.step();
    EXPECT_TRUE(pointer.shown());
    pointer.step();
    EXPECT_FALSE(pointer.shown());
    pointer.wake();
    EXPECT_TRUE(pointer.shown());
    pointer.hide();
    EXPECT_FALSE(pointer.shown());
}

TEST(WindowInput, TheRightStickClickAndTheStylusKeyHoldTheStylusAtThePointer)
{
    WindowInput input;
    input.add_pad(pad, platform::FaceButtons::by_position);
    EXPECT_EQ(input.shown_pointer(), std::nullopt);
    input.handle(pad_axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    input.handle(pad_axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTY, 32767));
    EXPECT_EQ(input.sample().keys, 0u) << "the right stick is no button";
    // That one sample also moved the pointer, by the slow first pixel on each axis, from 160, 120.
    EXPECT_EQ(input.shown_pointer(), (TouchPoint{161, 121}));

    input.handle(pad_button_event(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, true));
    auto sample = input.sample();
    EXPECT_EQ(sample.keys, static_cast<u32>(KEY_TOUCH));
    // The point is read after the sample, so the touch must carry the position reached by that
    // sample's own move.
    EXPECT_EQ(TouchPoint(sample.touch_x, sample.touch_y), input.pointer_point());
    input.handle(pad_axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTY, 0));
    sample = input.sample();
    EXPECT_EQ(sample.touch_x, input.pointer_point().x) << "the held stylus follows the pointer";
    input.handle(pad_button_event(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, false));
    EXPECT_EQ(input.sample().keys, 0u);

    input.handle(pad_axis_event(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0));
    // Press and release both arrive before any sample, so the press has to be remembered for one
    // sample and then dropped.
    input.handle(key_event(SDLK_SPACE, true));
    input.handle(key_event(SDLK_SPACE, false));
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_TOUCH)) << "a tap of the key quicker than a frame";
    EXPECT_EQ(input.sample().keys, 0u);
    input.handle(key_event(SDLK_h, true));  // pointer right
    input.handle(key_event(SDLK_g, true));  // and down
    const TouchPoint before = input.pointer_point();
    input.sample();
    EXPECT_EQ(input.pointer_point(), (TouchPoint{before.x + 1, before.y + 1}));

    input.handle(motion_event(10, 10));
    EXPECT_EQ(input.shown_pointer(), std::nullopt) << "the mouse hides it";
    // The pad goes before the click is sampled: the press must still be reported once, and the
    // removal must count as letting go, as no release event will come.
    input.handle(pad_button_event(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, true));
    input.remove_pad(pad);
    EXPECT_EQ(input.sample().keys, static_cast<u32>(KEY_TOUCH)) << "the click seen once";
    EXPECT_EQ(input.sample().keys, 0u) << "the pad pulled out lifts the stylus";
}

TEST(WindowInput, TheMouseTakesTheStylusFromThePointer)
{
    WindowInput input;
    input.handle(key_event(SDLK_SPACE, true));
    input.sample();
    // Less the bottom screen's corner at 40, 240, the window point 60, 270 is 20, 30. The key
    // still holds the stylus, so two sources press at once and the mouse's point must win.
    input.handle(button_event(40 + 20, 240 + 30, true));  // the bottom screen at (20, 30), at 1x
    input.handle(motion_event(40 + 25, 240 + 30, SDL_BUTTON_LMASK));
    auto sample = input.sample();
    EXPECT_EQ(TouchPoint(sample.touch_x, sample.touch_y), (TouchPoint{25, 30}));
    input.handle(key_event(SDLK_SPACE, false));
    EXPECT_NE(input.sample().keys & KEY_TOUCH, 0u) << "the key let go does not lift the mouse's stylus";
    input.handle(button_event(40 + 25, 240 + 30, false));
    EXPECT_EQ(input.sample().keys, 0u);
}

// Plays the game with pad events only: each game frame takes the window input's sample.
class PadPlayer {
public:
    // Keeps a reference only, so the game must outlive the player.
    explicit PadPlayer(testing_support::GameHarness& game) : game_(game)
    {
        input_.add_pad(pad, platform::FaceButtons::by_position);
    }

    // A button pressed for one frame, then let go for one.
    void press(SDL_GameControllerButton button)
    {
        input_.handle(pad_button_event(pad, button, true));
        play();
        input_.handle(pad_button_event(pad, button, false));
        play();
    }
    // Steers the pointer onto `target` with the right stick, as a player would: pushed fully while
    // far, then nudged a pixel at a time.
    void point_at(TouchPoint target)
    {
        // Each pass plays a game frame, so with the click held this is a drag through the points
        // between. The pass limit ends the loop if the target is never reached.
        for (int pass = 0; pass < 2000 && input_.pointer_point() != target; ++pass) {
            const TouchPoint at = input_.pointer_point();
            stick(SDL_CONTROLLER_AXIS_RIGHTX, target.x - at.x, pass);
            stick(SDL_CONTROLLER_AXIS_RIGHTY, target.y - at.y, pass);
            play();
        }
        // Both axes are centred so that later frames leave the pointer on the target.
        stick(SDL_CONTROLLER_AXIS_RIGHTX, 0, 0);
        stick(SDL_CONTROLLER_AXIS_RIGHTY, 0, 0);
        // A failure here returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_EQ(input_.pointer_point(), target);
    }
    // Takes effect at the next frame played, not at once.
    void click(bool down) { input_.handle(pad_button_event(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK, down)); }
    void play() { game_.frame(input_.sample()); }

private:
    void stick(SDL_GameControllerAxis axis, int distance, int pass)
    {
        // With the other axis at rest, a distance of 30 pushes fully on every pass and gathers
        // speed, while a distance of 5 pushes on even passes and rests on odd ones. The rest
        // starts the speed over, so each nudge moves one pixel. An overshoot turns the sign of the
        // distance and is corrected the same way.
        const bool far = std::abs(distance) > 12;
        const bool nudge = distance != 0 && pass % 2 == 0;  // a short push each other pass
        const int value = far || nudge ? (distance < 0 ? -32768 : 32767) : 0;
        input_.handle(pad_axis_event(pad, axis, value));
    }

    testing_support::GameHarness& game_;
    WindowInput input_;
};

TEST(PadOnly, APictureIsSolvedWithPadEventsAlone)
{
    testing_support::GameHarness game;
    game.start(1234);
    PadPlayer player(game);
    player.press(SDL_CONTROLLER_BUTTON_B);  // the east button: A, opening the first picture
    ASSERT_TRUE(game_mode);
    ASSERT_FALSE(victory);
    // The drags a stylus would make, made with the pointer: each touch-down and each point held.
    bool held = false;
    for (const platform::InputSample& move : testing_support::solving_moves()) {
        const bool touch = (move.keys & KEY_TOUCH) != 0;
        // Moving comes before clicking, so a new touch lands on its target rather than dragging
        // there. A move without touch leaves the pointer in place, and the stylus lifts where it
        // last was.
        if (touch) player.point_at({move.touch_x, move.touch_y});
        if (touch != held) player.click(touch);
        held = touch;
        // Needed even after steering, which plays no frame when the pointer is already on the
        // target; the game would otherwise miss the click or release.
        player.play();
    }
    EXPECT_TRUE(victory);
    EXPECT_EQ(niveau_courant, 0);
}

}  // namespace

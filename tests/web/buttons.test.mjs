// The page played with the handheld's buttons: keys, the on-screen buttons of a phone and a
// gamepad, and SELECT's question before the game ends; each frame the same as the desktop's after
// the same presses.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { assert_same_frame, browser_per_file, native, seed, third_row } from './edition.mjs';
import { idle, key, tap } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('turns pages and moves the cursor with the keys, and SELECT twice ends the game', test_options, async () => {
    const expected = native([idle(1), key('R'), key('RIGHT'), key('DOWN')]);
    const game = await GamePage.open(browser.session, { seed });
    await game.key('r');
    assert_same_frame(await game.canvas(), expected[1], 'after R');
    await game.key('ArrowRight');
    assert_same_frame(await game.canvas(), expected[2], 'after RIGHT');
    await game.key('ArrowDown');
    assert_same_frame(await game.canvas(), expected[3], 'after DOWN');
    await game.page.keyboard.press('Escape');  // the browser's: not SELECT
    await game.passes(3);
    assert.equal((await game.status()).status, null, 'Escape ended the game');
    await game.ask_to_quit(() => game.page.keyboard.press('Backspace'));
    await game.page.keyboard.press('Backspace');
    assert.equal(await game.ended(), 0);
    assert.match((await game.status()).note, /has ended/);
    await game.close();
  });

  test('SELECT asks first: the game waits under the question, gets nothing of an answer that plays on, and SELECT again quits', test_options, async () => {
    const expected = native([idle(1), key('RIGHT')]);
    const [tapped] = native([[...idle(1), ...tap(third_row.x, third_row.y)]]);
    const [opened] = native([[...idle(1), ...key('A')]]);
    assert.notDeepEqual(tapped, expected[0], 'the tap would change nothing');
    assert.notDeepEqual(opened, expected[0], 'A would change nothing');
    const game = await GamePage.open(browser.session, { seed });
    const question = game.quit_question();
    const ask = () => game.ask_to_quit(() => game.page.keyboard.press('Backspace'));
    const played_on = async what => {
      await game.wait_for('the question to close', () => document.getElementById('quit-question').hidden);
      await game.passes(3);
      assert_same_frame(await game.canvas(), expected[0], `${what}: the game got it`);
      assert.equal((await game.status()).status, null, `${what} ended the game`);
    };
    await ask();
    assert.match(await question.textContent(), /Quit TESSERAVOLTIX\? Solved pictures are kept\./);
    const asked_at = (await game.status()).passes;
    assert.equal(await game.passes_after_frames(10), asked_at, 'passes ran under the question');
    await game.page.keyboard.press('a');
    await played_on('the A key');
    await ask();
    const beside = await game.page_point(third_row.x, third_row.y);
    const box = await question.locator('.question').boundingBox();
    assert.ok(beside.y > box.y + box.height, 'the tap would land on the question itself');
    await game.page.mouse.click(beside.x, beside.y);
    await played_on('a click on the screens beside the question');
    await ask();
    await game.page.locator('#quit-cancel').click();
    await played_on('Play on');
    await game.key('ArrowRight');
    assert_same_frame(await game.canvas(), expected[1], 'RIGHT after the question');
    await ask();
    await game.page.locator('#quit-confirm').click();
    assert.equal(await game.ended(), 0, 'the Quit button');
    assert.equal(await question.isVisible(), false, 'the question stays after the game ended');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('on a phone, one tap on SELECT asks and the game plays on; a confirming tap on SELECT ends it', test_options, async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(browser.session, { seed, viewport: { width: 390, height: 844 }, has_touch: true });
    const question = game.quit_question();
    const tap_select = () => game.touch_button('SELECT', { passes: false });
    await game.ask_to_quit(tap_select);
    assert.equal((await game.status()).status, null, 'one tap on SELECT ended the game');
    await game.touch_button('A', { passes: false });
    await game.wait_for('the question to close', () => document.getElementById('quit-question').hidden);
    await game.passes(3);
    assert_same_frame(await game.canvas(), expected, 'the A that answered reached the game');
    await game.ask_to_quit(tap_select);
    await tap_select();
    assert.equal(await game.ended(), 0, 'the second tap on SELECT');
    // Play again, and the question's own button by touch.
    await game.page.locator('#play-again').tap();
    await game.passes(3);
    await game.ask_to_quit(tap_select);
    const quit = await game.page.locator('#quit-confirm').boundingBox();
    await game.touch_page_point({ x: quit.x + quit.width / 2, y: quit.y + quit.height / 2 });
    assert.equal(await game.ended(), 0, 'a tap on Quit');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('plays with a gamepad: the buttons by position as on the handheld, the d-pad, the left stick', test_options, async () => {
    // A standard pad made by hand: the test plugs it in, presses its buttons, moves its stick and
    // pulls it out, and the browser's events say so as they would.
    const fake_pad = () => {
      window.testPad = {
        connected: false, mapping: 'standard', id: 'test pad', index: 0,
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0],
      };
      navigator.getGamepads = () => (window.testPad.connected ? [window.testPad] : [null]);
    };
    const game = await GamePage.open(browser.session, { seed, before_load: fake_pad });
    const plug = connected => game.evaluate('the test pad plugged in or out', connected => {
      window.testPad.connected = connected;
      const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
      window.dispatchEvent(Object.assign(event, { gamepad: window.testPad }));
    }, connected);
    await plug(true);
    const set_pad = (button, axis) => game.evaluate('the test pad set', ([button, axis]) => {
      if (button !== null) window.testPad.buttons[button.index].pressed = button.down;
      if (axis !== null) window.testPad.axes[axis.index] = axis.value;
    }, [button, axis]);
    const press = async (index) => {
      await set_pad({ index, down: true }, null);
      await game.passes(2);
      await set_pad({ index, down: false }, null);
      await game.passes(3);
    };
    const stick = async (index, value) => {
      await set_pad(null, { index, value });
      await game.passes(2);
      await set_pad(null, { index, value: 0 });
      await game.passes(3);
    };
    // Pad buttons of the standard mapping: 0 south, 1 east, 2 west, 3 north, 4 5 shoulders,
    // 6 7 triggers, 8 back, 9 start, 12-15 the d-pad.
    const moves = [
      { what: 'start', move: () => press(9), step: key('START') },
      { what: 'left stick right', move: () => stick(0, 0.9), step: key('CRIGHT') },
      { what: 'left stick down', move: () => stick(1, 0.9), step: key('CDOWN') },
      { what: 'd-pad up', move: () => press(12), step: key('UP') },
      { what: 'd-pad left', move: () => press(14), step: key('LEFT') },
      { what: 'right shoulder', move: () => press(5), step: key('R') },
      { what: 'left trigger', move: () => press(6), step: key('L') },
      { what: 'east', move: () => press(1), step: key('A') },
      { what: 'west', move: () => press(2), step: key('Y') },
      { what: 'north', move: () => press(3), step: key('X') },
      { what: 'south', move: () => press(0), step: key('B') },
      { what: 'd-pad right', move: () => press(15), step: key('RIGHT') },
      { what: 'd-pad down', move: () => press(13), step: key('DOWN') },
    ];
    const expected = native([idle(1), ...moves.map(({ step }) => step), key('R'), key('R')]);
    for (const [i, { what, move }] of moves.entries()) {
      await move();
      assert_same_frame(await game.canvas(), expected[i + 1], `after ${what}`);
    }
    // Pulled out while its right shoulder is held: let go, so that the R key turns the page again.
    assert.notDeepEqual(expected.at(-1), expected.at(-2), 'a second R would change nothing');
    await set_pad({ index: 5, down: true }, null);
    await game.passes(2);
    await plug(false);
    await game.passes(3);
    assert_same_frame(await game.canvas(), expected.at(-2), 'after the right shoulder, pulled out');
    await set_pad({ index: 5, down: false }, null);
    await game.key('r');
    assert_same_frame(await game.canvas(), expected.at(-1), 'after the R key');
    await plug(true);
    // Back is SELECT: it asks first, and again it quits.
    await game.ask_to_quit(() => set_pad({ index: 8, down: true }, null));
    await set_pad({ index: 8, down: false }, null);
    await game.passes_after_frames(2);  // the pad is read at each animation frame
    await set_pad({ index: 8, down: true }, null);  // no pass follows the one that ends the game
    assert.equal(await game.ended(), 0, 'back did not end the game as SELECT');
    await game.close();
  });
});

// The page played with keys, the stylus, a gamepad and a finger: each frame the same as the
// desktop's after the same moves.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { column_x, player_board } from './board.mjs';
import { acorn, assert_same_frame, board_y, browser_per_file, native, seed } from './edition.mjs';
import { drag, drag_to, idle, key, tap } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('shows the start-up menu as the desktop does', test_options, async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(browser.session, { seed });
    assert_same_frame(await game.canvas(), expected, 'start-up menu');
    const status = await game.status();
    assert.equal(status.storage, 'browser');
    assert.equal(status.note, '');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('turns pages and moves the cursor with the keys, and SELECT ends the game', test_options, async () => {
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
    await game.page.keyboard.press('Backspace');
    await game.wait_for('the game to end', () => window.tesseravoltixPage.status !== null);
    const status = await game.status();
    assert.equal(status.status, 0);
    assert.match(status.note, /has ended/);
    await game.close();
  });

  test('selects a picture with one tap, opens it with the second, and drags a column', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y),
                             drag(column_x(0), column_x(3), board_y), drag(column_x(14), column_x(9), board_y)]);
    const game = await GamePage.open(browser.session, { seed });
    await game.tap(acorn.x, acorn.y);
    assert_same_frame(await game.canvas(), expected[1], 'picture selected');
    await game.tap(acorn.x, acorn.y);
    assert_same_frame(await game.canvas(), expected[2], 'puzzle opened with the seed\'s shuffle');
    await game.drag(column_x(0), column_x(3), board_y);
    assert_same_frame(await game.canvas(), expected[3], 'column 0 dragged to 3');
    await game.drag(column_x(14), column_x(9), board_y);
    assert_same_frame(await game.canvas(), expected[4], 'column 14 dragged to 9');
    assert.notDeepEqual(player_board(expected[3]), player_board(expected[2]), 'the drag moved nothing on the desktop');
    await game.close();
  });

  test('plays with a gamepad: the buttons by position as on the handheld, the d-pad, the left stick', test_options, async () => {
    // A standard pad made by hand: the test presses its buttons and moves its stick.
    const fake_pad = () => {
      window.testPad = {
        connected: true, mapping: 'standard', id: 'test pad', index: 0,
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0],
      };
      navigator.getGamepads = () => [window.testPad];
    };
    const game = await GamePage.open(browser.session, { seed, before_load: fake_pad });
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
    const expected = native([idle(1), ...moves.map(({ step }) => step)]);
    for (const [i, { what, move }] of moves.entries()) {
      await move();
      assert_same_frame(await game.canvas(), expected[i + 1], `after ${what}`);
    }
    await set_pad({ index: 8, down: true }, null);  // no pass follows the one that ends the game
    await game.wait_for('the game to end', () => window.tesseravoltixPage.status !== null);
    assert.equal((await game.status()).status, 0, 'back did not end the game as SELECT');
    await game.close();
  });

  test('a finger tap on the bottom screen is the stylus too', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y)]);
    const game = await GamePage.open(browser.session, { seed, has_touch: true });
    const point = await game.page_point(acorn.x, acorn.y);
    await game.page.touchscreen.tap(point.x, point.y);
    await game.passes(3);
    assert_same_frame(await game.canvas(), expected[1], 'picture selected by touch');
    await game.close();
  });

  test('a press off the bottom screen is no touch, and a drag off it holds the stylus at the edge', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y),
                             drag_to(column_x(2), board_y, column_x(6), 239)]);
    const game = await GamePage.open(browser.session, { seed });
    await game.tap(acorn.x, acorn.y);
    // Pressed on the top screen and slid onto the picture: a touch there would open it.
    await game.press_at(await game.page_point(acorn.x, -120));
    await game.slide_to(await game.page_point(acorn.x, acorn.y));
    await game.lift();
    assert_same_frame(await game.canvas(), expected[1], 'a press on the top screen touches nothing');
    await game.tap(acorn.x, acorn.y);
    // Dragged below the canvas: held at the bottom row (y 239), the drag goes on to column 6.
    await game.press_at(await game.page_point(column_x(2), board_y));
    await game.slide_to(await game.page_point(column_x(6), 300));
    await game.lift();
    assert_same_frame(await game.canvas(), expected[3], 'column 2 dragged off the bottom edge to column 6');
    await game.close();
  });
});

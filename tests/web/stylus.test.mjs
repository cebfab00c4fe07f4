// The page played with the stylus, by mouse and by finger: the start-up menu, taps, drags, and
// presses off the touch screen; each frame the same as the desktop's after the same moves.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { column_x, player_board } from './board.mjs';
import { acorn, assert_same_frame, board_y, browser_per_file, native, seed } from './edition.mjs';
import { drag, drag_to, idle, tap } from './native_game.mjs';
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
    // The same on a phone held upright, where the top screen sits above the touch screen at
    // another scale: a finger pressed just above the touch screen and slid onto the picture.
    const phone = await GamePage.open(browser.session, { seed, viewport: { width: 390, height: 844 }, has_touch: true });
    assert.ok((await phone.screens()).top, 'no top screen on the upright phone');
    await phone.finger_down(2, await phone.page_point(acorn.x, -2));
    await phone.finger_to(2, await phone.page_point(acorn.x, acorn.y));
    await phone.finger_up(2);
    assert_same_frame(await phone.canvas(), expected[0], 'a finger pressed on the top screen touches nothing');
    await phone.close();
  });
});

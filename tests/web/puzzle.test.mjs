// Whole puzzles in the page: one solved by touch alone on a phone, and one solved and found
// solved after a reload.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { column_x, player_board, solution_board, solving_drags } from './board.mjs';
import { acorn, assert_same_frame, board_y, browser_per_file, native, new_sd_folder, remove_sd_folder, seed } from './edition.mjs';
import { drag, idle, key, tap } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('plays a whole puzzle by touch alone on a phone: page turns, preview, reshuffle, back, solved', test_options, async () => {
    const phone = { viewport: { width: 390, height: 844 }, has_touch: true };
    const held_l_drag = (x0, x1) => [['2* L', `2* L ${x0},${board_y}`, `3* L ${x1},${board_y}`], [`3* ${x1},${board_y}`], idle(3)];
    const opening = [idle(1), key('R'), key('L'), key('RIGHT'), key('A'), ...held_l_drag(column_x(1), column_x(5)),
                     key('Y'), key('B'), key('A')];
    // The board after the second opening and, with L held, its solution: that gives the drags.
    const board_shown = native([...opening, ['2* L']]).at(-1);
    const drags = solving_drags(player_board(board_shown), solution_board(board_shown));
    assert.ok(drags.length >= 2, 'the shuffle left the picture nearly solved');
    const solving = drags.map(([from, to]) => drag(column_x(from), column_x(to), board_y));
    const expected = native([...opening, ...solving, idle(2), key('X')]);
    const at = step => expected[step];

    const game = await GamePage.open(browser.session, { seed, ...phone });
    // Buttons tapped one after another, each frame compared with the desktop's from step `first`.
    const tap_buttons = async (first, buttons) => {
      for (const [i, [name, what]] of buttons.entries()) {
        await game.touch_button(name);
        assert_same_frame(await game.canvas(), at(first + i), `${name}: ${what}`);
      }
    };
    assert.equal(await game.page.locator('#left-controls').isVisible(), true, 'no on-screen buttons on a touch screen');
    await tap_buttons(1, [['R', 'the next page'], ['L', 'back to the first page'], ['RIGHT', 'the cursor on ACORN'],
                          ['A', 'the puzzle opened']]);
    // L held by one finger while another drags a column: the preview shows during the drag.
    await game.finger_down(1, await game.button_point('L'));
    await game.finger_down(2, await game.page_point(column_x(1), board_y));
    await game.finger_to(2, await game.page_point(column_x(5), board_y));
    assert_same_frame(await game.canvas(), at(5), 'L held while a column is dragged: the solution shown');
    await game.finger_up(1);
    assert_same_frame(await game.canvas(), at(6), 'L let go, the column still held');
    await game.finger_up(2);
    assert_same_frame(await game.canvas(), at(7), 'the column dropped');
    await tap_buttons(8, [['Y', 'shuffled again'], ['B', 'back to the menu'], ['A', 'the puzzle opened again']]);
    for (const [from, to] of drags) await game.touch_drag(column_x(from), column_x(to), board_y);
    await game.passes(2);
    assert_same_frame(await game.canvas(), at(11 + drags.length), 'solved by touch');
    await tap_buttons(12 + drags.length, [['X', 'from the solved picture to the menu']]);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('solves a picture, and finds it solved after a reload', test_options, async () => {
    const sdmc = new_sd_folder();
    try {
      // The desktop shows the shuffled board and, with L held, the solution: that gives the drags.
      const opened = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y), ['2* L']]).at(-1);
      const drags = solving_drags(player_board(opened), solution_board(opened));
      assert.ok(drags.length >= 2, 'the shuffle left the picture nearly solved');
      const moves = drags.map(([from, to]) => drag(column_x(from), column_x(to), board_y));
      const [solved] = native([[...idle(1), ...tap(acorn.x, acorn.y), ...tap(acorn.x, acorn.y), ...moves.flat(), ...idle(2)]],
                              sdmc);
      const progress = readFileSync(path.join(sdmc, 'TESSERAVOLTIX_2DS.sav'));
      assert.equal(progress[2 * 1 + 1], 1, 'the drags do not solve the picture on the desktop');
      const [menu_after] = native([idle(1)], sdmc);
      const [menu_before] = native([idle(1)]);
      assert.notDeepEqual(menu_after, menu_before, 'the menu does not show the solved picture');

      const game = await GamePage.open(browser.session, { seed });
      await game.tap(acorn.x, acorn.y);
      await game.tap(acorn.x, acorn.y);
      const saves_before = (await game.status()).saves;
      for (const [from, to] of drags) await game.drag(column_x(from), column_x(to), board_y);
      await game.passes(2);
      assert_same_frame(await game.canvas(), solved, 'solved picture');
      await game.wait_for('the solved picture\'s save', n => window.tesseravoltixPage.saves > n, { arg: saves_before });

      await game.reload();
      assert_same_frame(await game.canvas(), menu_after, 'menu after the reload');
      assert.equal((await game.status()).storage, 'browser');
      await game.close();
    } finally {
      remove_sd_folder(sdmc);
    }
  });
});

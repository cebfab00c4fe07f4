// Whole games in the page: a puzzle solved by touch on a phone, a solved picture kept over a
// reload, and Play again after SELECT ends the game.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { column_x, player_board, solution_board, solving_drags } from './board.mjs';
import { acorn, assert_same_frame, board_y, browser_per_file, native, new_sd_folder, remove_sd_folder, seed } from './edition.mjs';
import { drag, idle, key, tap } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('after SELECT ends the game, Play again starts it anew without a reload', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y)]);
    const game = await GamePage.open(browser.session, { seed });
    const play_again = game.page.locator('#play-again');
    assert.equal(await play_again.isVisible(), false, 'Play again shown while the game runs');
    await game.tap(acorn.x, acorn.y);
    await game.ask_to_quit(() => game.page.keyboard.press('Backspace'));
    await game.page.keyboard.press('Backspace');
    assert.equal(await game.ended(), 0);
    const loads = await game.evaluate('the page\'s loads', () => performance.getEntriesByType('navigation').length);
    await play_again.click();
    await game.passes(3);
    assert.equal(await play_again.isVisible(), false, 'Play again still shown');
    const status = await game.status();
    assert.equal(status.status, null, 'the game did not start again');
    assert.equal(status.note, '');
    assert_same_frame(await game.canvas(), expected[0], 'the start-up menu again');
    await game.tap(acorn.x, acorn.y);
    await game.tap(acorn.x, acorn.y);
    assert_same_frame(await game.canvas(), expected[2], 'a puzzle of the new game, shuffled as at the first start');
    assert.equal(await game.evaluate('the page\'s loads', () => performance.getEntriesByType('navigation').length), loads, 'the page reloaded');
    await game.ask_to_quit(() => game.page.keyboard.press('Backspace'));
    await game.page.keyboard.press('Backspace');
    await game.ended();
    assert.equal(await play_again.isVisible(), true, 'no Play again after the second game');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('Play again starts afresh: its first frame is a fresh visit\'s with the same progress', test_options, async () => {
    // The drags that solve ACORN, from the desktop's board and its solution (L held).
    const opened = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y), ['2* L']]).at(-1);
    const drags = solving_drags(player_board(opened), solution_board(opened));
    const game = await GamePage.open(browser.session, { seed });
    await game.key('r');
    await game.key('l');
    await game.tap(acorn.x, acorn.y);
    await game.tap(acorn.x, acorn.y);
    for (const [from, to] of drags) await game.drag(column_x(from), column_x(to), board_y);
    await game.key('x');  // from the solved picture to the menu
    await game.key('r');
    await game.key('ArrowRight');
    await game.key('ArrowDown');
    await game.wait_for('the write-back to end', () => !window.tesseravoltixPage.persisting);
    const progress = await game.page.evaluate(() => Array.from(FS.readFile('/sdmc/TESSERAVOLTIX_2DS.sav')));
    assert.equal(progress[2 * 1 + 1], 1, 'ACORN is not solved');
    await game.ask_to_quit(() => game.page.keyboard.press('Backspace'));
    await game.page.keyboard.press('Backspace');
    assert.equal(await game.ended(), 0);
    // The frame of the first pass after Play again, as the page puts it.
    await game.page.evaluate(() => {
      const page = window.tesseravoltixPage;
      let passes = page.passes;
      const first = passes + 1;
      Object.defineProperty(page, 'passes', {
        get: () => passes,
        set: value => {
          passes = value;
          if (value === first) window.firstFrame = page.context.getImageData(0, 0, 400, 480).data;
        },
      });
    });
    await game.page.locator('#play-again').click();
    await game.wait_for('the first frame after Play again', () => window.firstFrame !== undefined);
    const first_frame = await game.pixels('the first frame after Play again', () => window.firstFrame);
    // A fresh visit with the same progress: the desktop's first frame on a copy of the page's file,
    // and the page itself reloaded.
    const sdmc = new_sd_folder();
    try {
      writeFileSync(path.join(sdmc, 'TESSERAVOLTIX_2DS.sav'), Uint8Array.from(progress));
      const [fresh] = native([idle(1)], sdmc);
      assert_same_frame(first_frame, fresh, 'Play again\'s first frame');
    } finally {
      remove_sd_folder(sdmc);
    }
    const [without_progress] = native([idle(1)]);
    assert.notDeepEqual(first_frame, without_progress, 'the solved picture does not show in the menu');
    const after_play_again = await game.canvas();
    await game.reload();
    assert_same_frame(await game.canvas(), after_play_again, 'a fresh visit after Play again');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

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

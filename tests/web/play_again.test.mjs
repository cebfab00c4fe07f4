// Play again after SELECT ends the game: a new game without a reload, as afresh as a new visit
// with the same progress.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { column_x, player_board, solution_board, solving_drags } from './board.mjs';
import { acorn, assert_same_frame, board_y, browser_per_file, native, new_sd_folder, remove_sd_folder, seed } from './edition.mjs';
import { idle, tap } from './native_game.mjs';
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
});

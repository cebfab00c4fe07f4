// The web edition in headless Chromium, against the desktop program played headless with the same
// seed and the same moves: the frames must match pixel for pixel.
//   TESSERAVOLTIX_WEB_PAGE        the built page's folder (default build-web)
//   TESSERAVOLTIX_NATIVE_PROGRAM  the desktop program (default build-web/native/TESSERAVOLTIX_2DS)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { column_x, player_board, solution_board, solving_drags } from './board.mjs';
import { drag, drag_to, idle, key, native_frames, tap } from './native_game.mjs';
import { serve_page } from '../../platform/web/serve.mjs';
import { GamePage, start_browser } from './web_page.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const page_folder = process.env.TESSERAVOLTIX_WEB_PAGE ?? path.join(repository, 'build-web');
const native_program =
  process.env.TESSERAVOLTIX_NATIVE_PROGRAM ?? path.join(repository, 'build-web/native/TESSERAVOLTIX_2DS');

const seed = 424242;
const acorn = { x: 173, y: 53 };  // the second picture of the first menu page (EASY), on the bottom screen
const board_y = 120;

// Fails with the number of differing pixels and the first of them.
function assert_same_frame(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: frame sizes differ`);
  let differing = 0;
  let first = null;
  for (let i = 0; i < actual.length; i += 4) {
    const same = actual[i] === expected[i] && actual[i + 1] === expected[i + 1] && actual[i + 2] === expected[i + 2] &&
                 actual[i + 3] === expected[i + 3];
    if (same) continue;
    differing += 1;
    if (!first) {
      const pixel = i / 4;
      first = `(${pixel % 400}, ${Math.floor(pixel / 400)}): page ${actual.slice(i, i + 4)}, desktop ${expected.slice(i, i + 4)}`;
    }
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ, first at ${first}`);
}

function new_sd_folder() {
  return mkdtempSync(path.join(tmpdir(), 'tesseravoltix-sdmc-'));
}

function remove_sd_folder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

// The desktop's frames at the end of each step, with the SD folder given or a fresh one.
function native(steps, sdmc) {
  if (sdmc) return native_frames(native_program, { seed, sdmc, steps });
  const folder = new_sd_folder();
  try {
    return native_frames(native_program, { seed, sdmc: folder, steps });
  } finally {
    remove_sd_folder(folder);
  }
}

describe('the web edition', () => {
  let session;
  before(async () => {
    session = await start_browser(page_folder);
  });
  after(async () => {
    await session?.close();
  });

  test('shows the start-up menu as the desktop does', async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(session, { seed });
    assert_same_frame(await game.canvas(), expected, 'start-up menu');
    const status = await game.status();
    assert.equal(status.storage, 'browser');
    assert.equal(status.note, '');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('turns pages and moves the cursor with the keys, and SELECT ends the game', async () => {
    const expected = native([idle(1), key('R'), key('RIGHT'), key('DOWN')]);
    const game = await GamePage.open(session, { seed });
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
    await game.page.waitForFunction(() => window.tesseravoltixPage.status !== null);
    const status = await game.status();
    assert.equal(status.status, 0);
    assert.match(status.note, /has ended/);
    await game.close();
  });

  test('selects a picture with one tap, opens it with the second, and drags a column', async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y),
                             drag(column_x(0), column_x(3), board_y), drag(column_x(14), column_x(9), board_y)]);
    const game = await GamePage.open(session, { seed });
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

  test('after SELECT ends the game, Play again starts it anew without a reload', async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y)]);
    const game = await GamePage.open(session, { seed });
    const play_again = game.page.locator('#play-again');
    assert.equal(await play_again.isVisible(), false, 'Play again shown while the game runs');
    await game.tap(acorn.x, acorn.y);
    await game.page.keyboard.press('Backspace');
    await game.page.waitForFunction(() => window.tesseravoltixPage.status !== null);
    assert.equal((await game.status()).status, 0);
    const loads = await game.page.evaluate(() => performance.getEntriesByType('navigation').length);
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
    assert.equal(await game.page.evaluate(() => performance.getEntriesByType('navigation').length), loads, 'the page reloaded');
    await game.page.keyboard.press('Backspace');
    await game.page.waitForFunction(() => window.tesseravoltixPage.status !== null);
    assert.equal(await play_again.isVisible(), true, 'no Play again after the second game');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('the fullscreen button puts the page in fullscreen and takes it out', async () => {
    const game = await GamePage.open(session, { seed });
    const button = game.page.locator('#fullscreen');
    await button.click();
    await game.page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    assert.match(await button.textContent(), /Leave fullscreen/);
    await game.passes(3);
    const view = await game.page.locator('#view').boundingBox();
    const screen = await game.page.evaluate(() => [innerWidth, innerHeight]);
    assert.ok(view.height > screen[1] * 0.8, `the view (${view.height} high) does not fill the fullscreen page (${screen})`);
    await button.click();
    await game.page.waitForFunction(() => document.fullscreenElement === null);
    assert.match(await button.textContent(), /^Fullscreen$/);
    assert.equal((await game.status()).status, null, 'the game ended');
    await game.close();
  });

  test('plays with a gamepad: the buttons by position as on the handheld, the d-pad, the left stick', async () => {
    // A standard pad made by hand: the test presses its buttons and moves its stick.
    const fake_pad = () => {
      window.testPad = {
        connected: true, mapping: 'standard', id: 'test pad', index: 0,
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0],
      };
      navigator.getGamepads = () => [window.testPad];
    };
    const game = await GamePage.open(session, { seed, before_load: fake_pad });
    const set_pad = (button, axis) => game.page.evaluate(([button, axis]) => {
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
    await game.page.waitForFunction(() => window.tesseravoltixPage.status !== null);
    assert.equal((await game.status()).status, 0, 'back did not end the game as SELECT');
    await game.close();
  });

  test('a finger tap on the bottom screen is the stylus too', async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y)]);
    const game = await GamePage.open(session, { seed, has_touch: true });
    const point = await game.page_point(acorn.x, acorn.y);
    await game.page.touchscreen.tap(point.x, point.y);
    await game.passes(3);
    assert_same_frame(await game.canvas(), expected[1], 'picture selected by touch');
    await game.close();
  });

  test('a press off the bottom screen is no touch, and a drag off it holds the stylus at the edge', async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(acorn.x, acorn.y),
                             drag_to(column_x(2), board_y, column_x(6), 239)]);
    const game = await GamePage.open(session, { seed });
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

  test('plays a whole puzzle by touch alone on a phone: page turns, preview, reshuffle, back, solved', async () => {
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

    const game = await GamePage.open(session, { seed, ...phone });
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

  test('solves a picture, and finds it solved after a reload', async () => {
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

      const game = await GamePage.open(session, { seed });
      await game.tap(acorn.x, acorn.y);
      await game.tap(acorn.x, acorn.y);
      const saves_before = (await game.status()).saves;
      for (const [from, to] of drags) await game.drag(column_x(from), column_x(to), board_y);
      await game.passes(2);
      assert_same_frame(await game.canvas(), solved, 'solved picture');
      await game.page.waitForFunction(n => window.tesseravoltixPage.saves > n, saves_before);

      await game.reload();
      assert_same_frame(await game.canvas(), menu_after, 'menu after the reload');
      assert.equal((await game.status()).storage, 'browser');
      await game.close();
    } finally {
      remove_sd_folder(sdmc);
    }
  });

  // The page's files served from a copy of the page of the test's own, on a server of its own.
  async function own_page_server() {
    const folder = mkdtempSync(path.join(tmpdir(), 'tesseravoltix-page-'));
    for (const name of readdirSync(page_folder)) {
      if (statSync(path.join(page_folder, name)).isFile()) copyFileSync(path.join(page_folder, name), path.join(folder, name));
    }
    const server = await serve_page(folder, 0);
    return {
      folder,
      address: `http://127.0.0.1:${server.address().port}/`,
      stop: () => new Promise(resolve => server.close(resolve)),
      remove: () => rmSync(folder, { recursive: true, force: true }),
    };
  }

  async function controlled_by_service_worker(game) {
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    return game.page.evaluate(() => caches.keys());
  }

  test('installs as an app, and plays offline after the first visit', async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y)]);
    const served = await own_page_server();
    try {
      const game = await GamePage.open({ browser: session.browser, address: served.address }, { seed });
      const manifest = await game.page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const answer = await fetch(link.href);
        return { type: answer.headers.get('content-type'), body: await answer.json() };
      });
      assert.match(manifest.type, /manifest\+json/);
      assert.equal(manifest.body.start_url, './');
      const icons = manifest.body.icons.map(icon => icon.sizes);
      assert.deepEqual(icons, ['192x192', '512x512']);
      for (const icon of manifest.body.icons) {
        const size = await game.page.evaluate(async src => {
          const image = await createImageBitmap(await (await fetch(src)).blob());
          return [image.width, image.height];
        }, icon.src);
        assert.equal(`${size[0]}x${size[1]}`, icon.sizes, icon.src);
      }
      assert.equal((await controlled_by_service_worker(game)).length, 1);

      // The network cut: the server stopped and the browser offline.
      await served.stop();
      await game.context.setOffline(true);
      await game.reload();
      assert_same_frame(await game.canvas(), expected[0], 'the start-up menu offline');
      await game.tap(acorn.x, acorn.y);
      assert_same_frame(await game.canvas(), expected[1], 'a tap offline');
      const unserved = await game.page.evaluate(() => fetch('not-a-page-file.txt').then(() => 'answered', () => 'failed'));
      assert.equal(unserved, 'failed', 'the network was not cut');
      assert.deepEqual(game.errors, []);
      await game.close();
    } finally {
      await served.stop().catch(() => {});
      served.remove();
    }
  });

  test('a new build replaces the cached page', async () => {
    const served = await own_page_server();
    try {
      const game = await GamePage.open({ browser: session.browser, address: served.address }, { seed });
      const [first_cache] = await controlled_by_service_worker(game);
      // A new build: page.css changes, and the service worker is named anew as the build names it.
      appendFileSync(path.join(served.folder, 'page.css'), '\n/* a new build */\n');
      const worker = readFileSync(path.join(served.folder, 'service-worker.js'), 'utf8');
      const files = [...worker.matchAll(/^  '([^']+)',$/gm)].map(match => match[1]);
      assert.ok(files.includes('page.css') && files.includes('tesseravoltix.wasm'), `cached: ${files}`);
      execFileSync('cmake', [`-DTEMPLATE=${path.join(repository, 'platform/web/page/service-worker.js')}`,
                             `-DPAGE=${served.folder}`, `-DFILES=${files.join(';')}`,
                             '-P', path.join(repository, 'platform/web/stamp_service_worker.cmake')]);
      // What the browser does on the next visit, asked for at once.
      await game.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      // The new worker installs beside the page, then takes over and drops the old cache.
      for (let tries = 0; ; ++tries) {
        const names = await game.page.evaluate(() => caches.keys());
        if (names.length === 1 && names[0] !== first_cache) break;
        assert.ok(tries < 100, `the caches are still ${names}`);
        await game.page.waitForTimeout(100);
      }
      await game.reload();
      const css = await game.page.evaluate(() => fetch('page.css').then(answer => answer.text()));
      assert.match(css, /a new build/, 'the page still comes from the old cache');
      await game.close();
    } finally {
      await served.stop();
      served.remove();
    }
  });

  test('without the browser\'s storage, plays on with a note', async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(session, {
      seed,
      before_load: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    });
    assert_same_frame(await game.canvas(), expected, 'start-up menu');
    const status = await game.status();
    assert.equal(status.storage, 'memory');
    assert.match(status.note, /progress lasts until the page is closed/);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  // Another page of the site holding the SD folder's database open at an older version blocks the
  // game's open for as long as it stays; an open that never answers is waited on a few seconds.
  const storage_that_does_not_come = [
    {
      what: 'held open by another page',
      before_load: () => {
        const held = indexedDB.open('/sdmc', 1);
        held.onsuccess = () => { window.heldStorage = held.result; };  // never closed, whatever it is asked
      },
      note: /Another tab of this site holds the game's storage: progress lasts until this page is closed\. Close the other tab/,
    },
    {
      what: 'never answering',
      before_load: () => { IDBFactory.prototype.open = () => new EventTarget(); },
      note: /The browser's storage does not answer: progress lasts until this page is closed\. Close the site's other tabs and reload/,
    },
  ];
  for (const storage of storage_that_does_not_come) {
    test(`a storage ${storage.what}: the game starts with its progress in memory, and the page says what to do`, async () => {
      const [expected] = native([idle(1)]);
      const game = await GamePage.open(session, { seed, before_load: storage.before_load });
      assert_same_frame(await game.canvas(), expected, 'start-up menu');
      const status = await game.status();
      assert.equal(status.storage, 'memory');
      assert.match(status.note, storage.note);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('a stored record that is no file is left out and named; the rest loads and saving goes on', async () => {
    const game = await GamePage.open(session, {
      seed,
      before_load: () => {
        // The SD folder's database as the game keeps it, with a FIFO's record beside a file.
        const request = indexedDB.open('/sdmc', 21);
        request.onupgradeneeded = () => {
          const store = request.result.createObjectStore('FILE_DATA');
          store.createIndex('timestamp', 'timestamp', { unique: false });
          const timestamp = new Date();
          store.put({ timestamp, mode: 0o100644, contents: new TextEncoder().encode('kept') }, '/sdmc/notes.txt');
          store.put({ timestamp, mode: 0o010644 }, '/sdmc/strange');
        };
        request.onsuccess = () => request.result.close();
      },
    });
    const status = await game.status();
    assert.equal(status.storage, 'browser');
    assert.match(status.note, /Left out of the stored progress, as it cannot be read: strange\. The rest is loaded/);
    // The first start writes the progress file, and the folder goes back to the storage.
    await game.page.waitForFunction(() => window.tesseravoltixPage.saves >= 1);
    const stored = await game.page.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.open('/sdmc');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const keys = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => {
          request.result.close();
          resolve(keys.result.sort());
        };
      };
    }));
    assert.deepEqual(stored, ['/sdmc/TESSERAVOLTIX_2DS.sav', '/sdmc/notes.txt'],
                     'the file read back is kept, the record left out is gone');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('a browser without WebAssembly\'s 128-bit vectors is told so, and no game is started', async () => {
    const context = await session.browser.newContext();
    await context.addInitScript(() => { WebAssembly.validate = () => false; });
    const page = await context.newPage();
    await page.goto(session.address);
    await page.waitForFunction(() => /too old for TESSERAVOLTIX/.test(document.getElementById('note').textContent));
    const started = await page.evaluate(() => [...document.scripts].some(script => script.src.endsWith('tesseravoltix.js')));
    assert.equal(started, false, 'the game was loaded all the same');
    await context.close();
  });

  test('a write-back the browser refuses: a notice over the screens for a moment, never in the frames', async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(session, {
      seed,
      before_load: () => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      },
    });
    // The first start writes the progress file, and its write-back fails.
    await game.page.waitForFunction(() => window.tesseravoltixPage.notices.length > 0);
    const notice = game.page.locator('#notice');
    assert.equal(await notice.textContent(), "progress cannot be saved: the browser's storage failed");
    assert.ok(await notice.isVisible());
    const [notice_box, view_box] = [await notice.boundingBox(), await game.page.locator('#view').boundingBox()];
    assert.ok(Math.abs(notice_box.y - view_box.y) < 1, `the notice at ${notice_box.y}, the screens at ${view_box.y}`);
    assert.ok(Math.abs(notice_box.x - view_box.x) < 1 && Math.abs(notice_box.width - view_box.width) < 1,
              'across the top of the screens');
    assert.match((await game.status()).note, /Progress could not be stored in this browser/);
    await game.passes(2);
    assert_same_frame(await game.canvas(), expected, 'start-up menu under the notice');
    await game.page.waitForFunction(() => document.getElementById('notice').hidden);
    assert.deepEqual(await game.page.evaluate(() => window.tesseravoltixPage.notices),
                     ["progress cannot be saved: the browser's storage failed"], 'shown once');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('a second tab of the game waits, and plays once the first is closed', async () => {
    const first = await GamePage.open(session, { seed });
    const second = new GamePage(first.context, await first.context.newPage(), first.address);
    await second.page.goto(second.address);
    await second.page.waitForFunction(() => window.tesseravoltixPage?.waiting === true);
    await first.passes(3);
    const waiting = await second.status();
    assert.equal(waiting.passes, 0, 'the second tab started a game');
    assert.match(waiting.note, /open in another tab/);
    assert.equal(await second.page.locator('#take-over').isHidden(), true, 'offered to play while the first tab is open');

    await first.page.close();
    await second.page.locator('#take-over button').click();
    await second.passes(3);
    assert.deepEqual(second.errors, []);
    await second.close();
  });

  test('sleeps while the page is hidden', async () => {
    const game = await GamePage.open(session, {
      seed,
      before_load: () => {
        window.pretendHidden = false;
        Object.defineProperty(document, 'hidden', { get: () => window.pretendHidden });
      },
    });
    const set_hidden = hidden => game.page.evaluate(value => {
      window.pretendHidden = value;
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await set_hidden(true);
    await game.page.evaluate(() => new Promise(resolve => requestAnimationFrame(resolve)));  // a pass under way ends
    const asleep_at = (await game.status()).passes;
    for (let i = 0; i < 10; ++i) await game.page.evaluate(() => new Promise(resolve => requestAnimationFrame(resolve)));
    assert.equal((await game.status()).passes, asleep_at, 'passes ran while the page was hidden');
    await set_hidden(false);
    await game.passes(3);
    await game.close();
  });

  // How the view shows the frame: its size in CSS and device pixels, the room it had, and the share
  // of its pixels equal to the frame scaled with nearest pixels (`nearest`), beside that share for
  // the frame scaled linearly to the same size in one step (`linear`).
  async function view_of(game) {
    return game.page.evaluate(() => {
      const view = document.getElementById('view');
      const frames = document.getElementById('screens');
      const frame = frames.getContext('2d').getImageData(0, 0, frames.width, frames.height).data;
      const share_of_nearest = shown => {
        let nearest = 0;
        for (let y = 0; y < view.height; ++y) {
          const from_y = Math.floor((y * frames.height) / view.height);
          for (let x = 0; x < view.width; ++x) {
            const from = 4 * (from_y * frames.width + Math.floor((x * frames.width) / view.width));
            const at = 4 * (y * view.width + x);
            if (shown[at] === frame[from] && shown[at + 1] === frame[from + 1] && shown[at + 2] === frame[from + 2]) nearest += 1;
          }
        }
        return nearest / (view.width * view.height);
      };
      const linear = document.createElement('canvas');
      linear.width = view.width;
      linear.height = view.height;
      const context = linear.getContext('2d');
      context.imageSmoothingQuality = 'low';
      context.drawImage(frames, 0, 0, view.width, view.height);
      const box = view.getBoundingClientRect();
      const stage = document.getElementById('stage').getBoundingClientRect();
      return {
        css: [box.width, box.height], pixels: [view.width, view.height], room: [stage.width, stage.height],
        centre: [box.x + box.width / 2 - (stage.x + stage.width / 2), box.y + box.height / 2 - (stage.y + stage.height / 2)],
        nearest: share_of_nearest(view.getContext('2d').getImageData(0, 0, view.width, view.height).data),
        linear: share_of_nearest(context.getImageData(0, 0, view.width, view.height).data),
        rendering: getComputedStyle(view).imageRendering,
      };
    });
  }

  test('fills its room at the device\'s pixels: whole steps, then linear down (sharp fill), also on a phone', async () => {
    const cases = [
      { viewport: { width: 1920, height: 950 } },
      { viewport: { width: 1000, height: 1150 } },
      { viewport: { width: 390, height: 844 }, has_touch: true },
      { viewport: { width: 844, height: 390 }, has_touch: true },
      { viewport: { width: 700, height: 900 }, device_scale: 2 },
    ];
    for (const { viewport, has_touch = false, device_scale = 1 } of cases) {
      const what = `in ${viewport.width} x ${viewport.height} at ${device_scale}x${has_touch ? ', touch' : ''}`;
      const game = await GamePage.open(session, { seed, viewport, has_touch, device_scale });
      const view = await view_of(game);
      const fill = Math.min(view.room[0] / 400, view.room[1] / 480);
      assert.ok(Math.abs(view.css[0] - 400 * fill) <= 1 && Math.abs(view.css[1] - 480 * fill) <= 1,
                `${what}: ${view.css} does not fill the room ${view.room}`);
      assert.ok(Math.abs(view.centre[0]) <= 1 && Math.abs(view.centre[1]) <= 1, `${what}: off the room's centre by ${view.centre}`);
      assert.deepEqual(view.pixels, view.css.map(size => Math.round(size * device_scale)), `${what}: not the device's pixels`);
      assert.equal(view.rendering, 'pixelated', what);
      // Whole steps first, linear only in the last one: sharper than linear all the way (the same
      // below 1 x, where there is no whole step to take), and most pixels are the frame's.
      const scale = fill * device_scale;
      if (scale >= 1.5) assert.ok(view.nearest > view.linear + 0.03, `${what}: ${view.nearest} is no sharper than ${view.linear}`);
      else assert.ok(view.nearest >= view.linear - 0.01, `${what}: ${view.nearest} is softer than ${view.linear}`);
      assert.ok(view.nearest > 0.85, `${what}: only ${view.nearest} of the pixels are the frame's`);
      await game.close();
    }
  });

  // The view drawn only where the frame changed must look as the whole view drawn at once; idle,
  // the view is not drawn at all.
  test('draws only what changed: nothing while the frame stays, the changed block as a whole drawing has it', async () => {
    for (const viewport of [{ width: 1000, height: 1150 }, { width: 1270, height: 1040 }, { width: 800, height: 960 }]) {
      const game = await GamePage.open(session, { seed, viewport });
      await game.passes(5);
      // The view's pixels kept in the page, and later compared there with what it shows then.
      const keep_view = () => game.page.evaluate(() => {
        const view = document.getElementById('view');
        window.keptView = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
      });
      const compare_with_kept = () => game.page.evaluate(() => {
        const view = document.getElementById('view');
        const now = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
        let differing = 0, largest = 0;
        for (let i = 0; i < now.length; ++i) {
          const off = Math.abs(now[i] - window.keptView[i]);
          if (off > 0) differing += 1;
          largest = Math.max(largest, off);
        }
        return { differing, largest };
      });
      const drawings = () => game.page.evaluate(() => tesseravoltixPage.timing.drawings);
      await game.page.evaluate(() => {
        const timing = tesseravoltixPage.timing;
        timing.drawings = 0;
        const context = document.getElementById('view').getContext('2d');
        const draw = context.drawImage.bind(context);
        context.drawImage = (...given) => { timing.drawings += 1; draw(...given); };
      });
      await game.passes(30);
      assert.equal(await drawings(), 0, `${viewport.width} x ${viewport.height}: the view was drawn for an equal frame`);

      await game.tap(acorn.x, acorn.y);  // chosen, then opened: a new frame, drawn block by block
      await game.tap(acorn.x, acorn.y);
      await game.drag(column_x(2), column_x(9), board_y);
      await game.passes(3);
      assert.ok(await drawings() > 0, 'the changed frames were not drawn');
      await keep_view();  // as drawn block by block
      await game.page.evaluate(() => window.dispatchEvent(new Event('resize')));  // drawn whole
      await game.passes(2);
      const { differing, largest } = await compare_with_kept();
      assert.ok(differing === 0, `${viewport.width} x ${viewport.height}: ${differing} channels differ from a whole drawing, by up to ${largest}`);
      await game.close();
    }
  });

  test('the scaling button cycles whole steps, smooth and sharp fill, and the page keeps the choice', async () => {
    const viewport = { width: 1000, height: 1000 };  // room for 1.9 x: whole steps show 1 x
    const game = await GamePage.open(session, { seed, viewport });
    const sharp = await view_of(game);
    const scaling = game.page.locator('#scaling');
    assert.match(await scaling.textContent(), /sharp fill/);
    await scaling.click();
    assert.match(await scaling.textContent(), /whole steps/);
    const whole = await view_of(game);
    assert.deepEqual(whole.pixels, [400, 480], 'whole steps: not 1 x');
    assert.equal(whole.nearest, 1, 'whole steps: not the frame\'s pixels');
    await scaling.click();
    assert.match(await scaling.textContent(), /smooth/);
    const smooth = await view_of(game);
    assert.deepEqual(smooth.pixels, sharp.pixels, 'smooth: another size than sharp fill');
    assert.ok(smooth.nearest < sharp.nearest - 0.03, `smooth (${smooth.nearest}) is not softer than sharp fill (${sharp.nearest})`);
    assert.ok(Math.abs(smooth.nearest - smooth.linear) < 0.01, 'smooth: not linear in one step');
    await game.reload();
    assert.match(await scaling.textContent(), /smooth/, 'the choice is forgotten after a reload');
    assert.deepEqual((await view_of(game)).pixels, sharp.pixels);
    await scaling.click();
    assert.match(await scaling.textContent(), /sharp fill/);
    await game.close();
  });
});

// What the browser test files share: the built page and the desktop program to compare it with,
// the seed and the places the tests tap, the desktop's frames after the same moves, and one
// browser for each file. Each *.test.mjs file of the browser tests is a ctest case of its own
// (tests/web/CMakeLists.txt), run by browser_tests.sh:
//   TESSERAVOLTIX_WEB_PAGE        the built page's folder (default build-web)
//   TESSERAVOLTIX_NATIVE_PROGRAM  the desktop program (default build-web/native/TESSERAVOLTIX_2DS)
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { native_frames } from './native_game.mjs';
import { start_browser } from './web_page.mjs';

export const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const page_folder = process.env.TESSERAVOLTIX_WEB_PAGE ?? path.join(repository, 'build-web');
export const native_program =
  process.env.TESSERAVOLTIX_NATIVE_PROGRAM ?? path.join(repository, 'build-web/native/TESSERAVOLTIX_2DS');

export const seed = 424242;
export const acorn = { x: 173, y: 53 };  // the second picture of the first menu page (EASY), on the bottom screen
export const board_y = 120;
// A tap on the third row of the first menu page moves the cursor there; A opens the picture
// under the cursor: either would change the frame if it reached the game.
export const third_row = { x: 173, y: 193 };

// Fails with the number of differing pixels and the first of them.
export function assert_same_frame(actual, expected, what) {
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

export function new_sd_folder() {
  return mkdtempSync(path.join(tmpdir(), 'tesseravoltix-sdmc-'));
}

export function remove_sd_folder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

// The desktop's frames at the end of each step, with the SD folder given or a fresh one.
export function native(steps, sdmc) {
  if (sdmc) return native_frames(native_program, { seed, sdmc, steps });
  const folder = new_sd_folder();
  try {
    return native_frames(native_program, { seed, sdmc: folder, steps });
  } finally {
    remove_sd_folder(folder);
  }
}

// One browser and page server for the tests of a file (inside its describe): started before
// them, closed after them; `.session` is what GamePage.open takes.
export function browser_per_file() {
  const holder = { session: null };
  before(async () => {
    holder.session = await start_browser(page_folder, { headless_shell: true });
  });
  after(async () => {
    await holder.session?.close();
  });
  return holder;
}

// node bench/web/page_bench.mjs [BUILD]: the web edition in headless Chromium (tests/web's
// playwright-core and Debian's Chromium), timed by the page itself (tesseravoltixPage.timing):
// the time from a pass's start to its frame put on the canvas, and the view's drawing of it until
// the browser has done it (a pixel read back after each drawing), idle in the menu and dragging
// a column without pause, each the median of five rounds of 300 passes in one page (a page's
// figures move less between its rounds than between pages: compare builds over several runs);
// the first frame's time since the page began to load; the wasm's size.
import { statSync } from 'node:fs';
import { join } from 'node:path';

import { GamePage, start_browser } from '../../tests/web/web_page.mjs';

const build = process.argv[2] ?? 'build-web';
const passes_timed = 300;
const rounds_timed = 5;

function timing(game) {
  return game.page.evaluate(() => ({ passes: tesseravoltixPage.passes, ...tesseravoltixPage.timing }));
}

// Milliseconds a pass over the passes `during` lets run: the game's pass, the view's drawing, both.
async function per_pass(game, during) {
  const before = await timing(game);
  await during();
  const after = await timing(game);
  const passes = after.passes - before.passes;
  const pass = (after.passMs - before.passMs) / passes;
  const drawing = (after.drawMs - before.drawMs) / passes;
  return { pass, drawing, whole: pass + drawing };
}

// The median round by its whole pass, with the range of the whole pass over the rounds.
function figures(rounds) {
  const sorted = [...rounds].sort((a, b) => a.whole - b.whole);
  const { pass, drawing, whole } = sorted[Math.floor(sorted.length / 2)];
  const range = `${sorted[0].whole.toFixed(3)} to ${sorted[sorted.length - 1].whole.toFixed(3)}`;
  return `${whole.toFixed(3)} ms a whole pass (the game's pass ${pass.toFixed(3)}, the view's drawing ` +
         `${drawing.toFixed(3)}); median of ${rounds.length} rounds of ${passes_timed} passes, ${range}`;
}

async function rounds(count, during) {
  const each = [];
  for (let round = 0; round < count; ++round) each.push(await per_pass(game, during));
  return each;
}

const session = await start_browser(build);
let game;
try {
  game = await GamePage.open(session, { seed: 1 });
  await game.page.evaluate(() => { tesseravoltixPage.timing.finishDrawing = true; });
  const { firstFrameMs } = await timing(game);
  const idle_ms = await rounds(rounds_timed, () => game.passes(passes_timed));

  await game.tap(100, 53);  // the first picture: chosen, then opened
  await game.tap(100, 53);
  const start = await game.page_point(60, 100);
  await game.page.mouse.move(start.x, start.y);
  await game.page.mouse.down();
  const drag_ms = await rounds(rounds_timed, async () => {
    for (let step = 0; step < passes_timed; ++step) {
      const point = await game.page_point(60 + 4 * (step % 60 < 30 ? step % 60 : 60 - step % 60), 100);
      await game.page.mouse.move(point.x, point.y);
      await game.passes(1);
    }
  });
  await game.page.mouse.up();
  const wasm_bytes = statSync(join(build, 'tesseravoltix.wasm')).size;
  console.log(`idle menu: ${figures(idle_ms)}`);
  console.log(`continuous drag: ${figures(drag_ms)}`);
  console.log(`first frame: ${firstFrameMs.toFixed(0)} ms after the page began to load`);
  console.log(`wasm: ${wasm_bytes} bytes`);
  await game.close();
} finally {
  await session.close();
}

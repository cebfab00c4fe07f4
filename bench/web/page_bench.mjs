// node bench/web/page_bench.mjs [BUILD]: the web edition in headless Chromium (tests/web's
// playwright-core and Debian's Chromium), timed by the page itself (tesseravoltixPage.timing):
// the time from a pass's start to its frame put on the canvas, idle in the menu and dragging a
// column without pause; the first frame's time since the page began to load; the wasm's size.
import { statSync } from 'node:fs';
import { join } from 'node:path';

import { GamePage, start_browser } from '../../tests/web/web_page.mjs';

const build = process.argv[2] ?? 'build-web';
const passes_timed = 300;

function timing(game) {
  return game.page.evaluate(() => ({ passes: tesseravoltixPage.passes, ...tesseravoltixPage.timing }));
}

// Milliseconds a pass over the passes `during` lets run.
async function per_pass(game, during) {
  const before = await timing(game);
  await during();
  const after = await timing(game);
  return (after.passMs - before.passMs) / (after.passes - before.passes);
}

const session = await start_browser(build);
try {
  const game = await GamePage.open(session, { seed: 1 });
  const { firstFrameMs } = await timing(game);
  const idle_ms = await per_pass(game, () => game.passes(passes_timed));

  await game.tap(100, 53);  // the first picture: chosen, then opened
  await game.tap(100, 53);
  const start = await game.page_point(60, 100);
  await game.page.mouse.move(start.x, start.y);
  await game.page.mouse.down();
  const drag_ms = await per_pass(game, async () => {
    for (let step = 0; step < passes_timed; ++step) {
      const point = await game.page_point(60 + 4 * (step % 60 < 30 ? step % 60 : 60 - step % 60), 100);
      await game.page.mouse.move(point.x, point.y);
      await game.passes(1);
    }
  });
  await game.page.mouse.up();
  const wasm_bytes = statSync(join(build, 'tesseravoltix.wasm')).size;
  console.log(`idle menu: ${idle_ms.toFixed(3)} ms a pass`);
  console.log(`continuous drag: ${drag_ms.toFixed(3)} ms a pass`);
  console.log(`first frame: ${firstFrameMs.toFixed(0)} ms after the page began to load`);
  console.log(`wasm: ${wasm_bytes} bytes`);
  await game.close();
} finally {
  await session.close();
}

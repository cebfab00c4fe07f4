// node bench/web/page_profile.mjs [BUILD]: where the page's passes spend their time, from
// Chromium's own sampling profiler (the DevTools protocol's Profiler domain), idle in the menu and
// dragging a column. A build linked with --profiling-funcs names the wasm functions.
import { GamePage, start_browser } from '../../tests/web/web_page.mjs';

const build = process.argv[2] ?? 'build-web';
const passes_profiled = 600;

function frame_name(node) {
  const frame = node.callFrame;
  return `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}`.trim();
}

// Time by function over a profile, the largest first: its own (self) and with what it calls
// (total, each function counted once a sample however deep it recurs).
function self_times(profile) {
  const nodes = new Map(profile.nodes.map(node => [node.id, node]));
  const parents = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parents.set(child, node.id);
  const own = new Map();
  const total = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const ms = profile.timeDeltas[i] / 1000;
    const name = frame_name(nodes.get(profile.samples[i]));
    own.set(name, (own.get(name) ?? 0) + ms);
    const seen = new Set();
    for (let id = profile.samples[i]; id !== undefined; id = parents.get(id)) seen.add(frame_name(nodes.get(id)));
    for (const each of seen) total.set(each, (total.get(each) ?? 0) + ms);
  }
  return [...total].map(([name, ms]) => [name, own.get(name) ?? 0, ms]).sort((a, b) => b[2] - a[2]);
}

async function profiled(game, devtools, during) {
  const passes_before = await game.page.evaluate(() => tesseravoltixPage.passes);
  await devtools.send('Profiler.start');
  await during();
  const { profile } = await devtools.send('Profiler.stop');
  const passes = (await game.page.evaluate(() => tesseravoltixPage.passes)) - passes_before;
  return { passes, times: self_times(profile) };
}

function report(title, { passes, times }) {
  console.log(`${title}: ${passes} passes; ms a pass, self and total`);
  for (const [name, own, total] of times.slice(0, 60)) {
    console.log(`  ${(own / passes).toFixed(4)} ${(total / passes).toFixed(4)}  ${name}`);
  }
}

const session = await start_browser(build);
try {
  const game = await GamePage.open(session, { seed: 1 });
  const devtools = await game.context.newCDPSession(game.page);
  await devtools.send('Profiler.enable');
  await devtools.send('Profiler.setSamplingInterval', { interval: 50 });
  report('idle menu', await profiled(game, devtools, () => game.passes(passes_profiled)));

  await game.tap(100, 53);
  await game.tap(100, 53);
  const start = await game.page_point(60, 100);
  await game.page.mouse.move(start.x, start.y);
  await game.page.mouse.down();
  report('continuous drag', await profiled(game, devtools, async () => {
    for (let step = 0; step < passes_profiled; ++step) {
      const point = await game.page_point(60 + 4 * (step % 60 < 30 ? step % 60 : 60 - step % 60), 100);
      await game.page.mouse.move(point.x, point.y);
      await game.passes(1);
    }
  }));
  await game.page.mouse.up();
  await game.close();
} finally {
  await session.close();
}

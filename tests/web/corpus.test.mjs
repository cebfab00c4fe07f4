// The corpus of whole playthroughs (tests/corpus, HACKING.md) played by the page: each script
// handed to the page's test mode (?test-script, platform/web/test_script.hpp), which plays it as
// fast as it goes and gives back the digests of every frame's two screens and the files the run
// left in its SD folder; they must be NAME.digests and NAME.sav, which the desktop's headless
// program made. A difference names the first differing frame and screen and the command that
// dumps that frame as a PNG, as tests/corpus/check.sh does; it also writes that frame as the page
// shows it and as the desktop does into a folder of its own and names both files.
// TESSERAVOLTIX_CORPUS names another corpus folder (a copy with a changed line shows the failure).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { browser_per_file, native_program, repository } from './edition.mjs';
import { new_context, test_options, wait_in_page, within } from './web_page.mjs';

const corpus = process.env.TESSERAVOLTIX_CORPUS ?? path.join(repository, 'tests/corpus');
const progress_file = 'TESSERAVOLTIX_2DS.sav';

// The first frame whose line differs, as check.sh words it ({frame, message}); null when all are
// equal. `frame` is null where only one of them has that frame.
function first_difference(name, expected_text, actual_text) {
  const expected = expected_text.split('\n').filter(line => line !== '');
  const actual = actual_text.split('\n').filter(line => line !== '');
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i) {
    if (expected[i] === actual[i]) continue;
    const [frame, expected_top, expected_bottom] = (expected[i] ?? actual[i]).split(' ');
    const [, actual_top, actual_bottom] = (actual[i] ?? '').split(' ');
    let where;
    if (expected[i] === undefined) where = `the run has more frames than the ${expected.length} expected`;
    else if (actual[i] === undefined) where = `the run ended after ${actual.length} frames, before this one`;
    else if (expected_top !== actual_top && expected_bottom !== actual_bottom) where = 'both screens differ';
    else if (expected_top !== actual_top) where = `the top screen differs (${expected_top} expected, ${actual_top} now)`;
    else where = `the bottom screen differs (${expected_bottom} expected, ${actual_bottom} now)`;
    const message = `corpus ${name} in the page: frame ${frame} is the first that differs: ${where}\n` +
                    `  dump it as a PNG (both screens) as the desktop plays it:  ` +
                    `tests/corpus/dump-frame.sh ${name} ${frame} OUT ${path.relative(repository, native_program)}\n` +
                    `  and as expected, with the build the digests were made by (x86-64, the commit before): ` +
                    `tests/corpus/dump-frame.sh ${name} ${frame} OUT-expected OTHER-BUILD/TESSERAVOLTIX_2DS`;
    return { frame: expected[i] !== undefined && actual[i] !== undefined ? Number(frame) : null, message };
  }
  return null;
}

// The first byte where the progress files differ, or null.
function progress_difference(name, expected, actual) {
  if (!actual) return `corpus ${name} in the page: the run left no ${progress_file} (${name}.sav expected)`;
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i) {
    if (expected[i] === actual[i]) continue;
    return `corpus ${name} in the page: the progress file differs from ${name}.sav from byte ${i} ` +
           `(${expected.length} bytes expected, ${actual.length} now; byte ${i}: ${expected[i]} expected, ${actual[i]} now)`;
  }
  return null;
}

// The script played in a page of its own (a context without stored progress), from a first start;
// with `frames`, only that many, and `png` is the last one as the page's canvas shows it (a data
// address).
async function play_in_page(session, script, name, frames = 0) {
  const context = await new_context(session);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    await page.goto(`${session.address}?test-script`);
    const seen = () => page.evaluate(() => document.getElementById('note').textContent);
    await wait_in_page(page, 'the page\'s test mode', () => typeof window.tesseravoltixPage?.playScript === 'function',
                       { seen });
    // The random run is the longest: 4,000 frames in a few seconds on an unloaded machine.
    const played = await within(`the page to play ${name}.script`, 120,
                                page.evaluate(([text, count]) => window.tesseravoltixPage.playScript(text, count),
                                              [script, frames]), seen);
    assert.deepEqual(errors, [], `the page's errors while it played ${name}`);
    // A player's progress is the page's IndexedDB database: the test mode never opens one.
    assert.deepEqual(await page.evaluate(() => indexedDB.databases()), [],
                     `the page's databases after it played ${name}`);
    if (frames > 0) played.png = await page.evaluate(() => document.getElementById('screens').toDataURL('image/png'));
    return played;
  } finally {
    await within('the page to close', 30, context.close());
  }
}

// Frame `frame` of the script as the page shows it and as the desktop does, both screens, written
// as PNG files into a new folder; the line that names them.
async function dump_both(session, script, name, frame) {
  const out = mkdtempSync(path.join(tmpdir(), `tesseravoltix-corpus-${name}-`));
  try {
    const { png } = await play_in_page(session, script, name, frame);
    const page_file = path.join(out, `page-frame-${String(frame).padStart(6, '0')}.png`);
    writeFileSync(page_file, Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
    const desktop_file = execFileSync(path.join(repository, 'tests/corpus/dump-frame.sh'),
                                      [name, String(frame), path.join(out, 'desktop'), native_program],
                                      { encoding: 'utf8' }).trim();
    return `  frame ${frame} as the page shows it: ${page_file}, as the desktop does: ${desktop_file}`;
  } catch (error) {
    return `  the frame could not be dumped in ${out}: ${error.message}`;
  }
}

describe('the corpus in the page', () => {
  const browser = browser_per_file();
  const names = readdirSync(corpus).filter(file => file.endsWith('.script')).map(file => file.slice(0, -7)).sort();

  test('the corpus has scripts', () => assert.ok(names.length > 0, `no *.script in ${corpus}`));

  for (const name of names) {
    test(`${name}: every frame's digests and the progress file as the desktop's`, test_options, async () => {
      const script = readFileSync(path.join(corpus, `${name}.script`), 'utf8');
      const played = await play_in_page(browser.session, script, name);
      const frames = first_difference(name, readFileSync(path.join(corpus, `${name}.digests`), 'utf8'), played.digests);
      const progress = progress_difference(name, readFileSync(path.join(corpus, `${name}.sav`)), played.files[progress_file]);
      const failures = [frames?.message ?? null, progress].filter(failure => failure !== null);
      if (frames?.frame) failures.push(await dump_both(browser.session, script, name, frames.frame));
      assert.ok(failures.length === 0, failures.join('\n'));
    });
  }
});

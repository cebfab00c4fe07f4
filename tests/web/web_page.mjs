// The web edition in headless Chromium through playwright-core: the page served from its build
// folder on the loopback address, and the stylus, keys, fingers and canvas as the tests use them.
// Every wait is for an event (a pass shown, a note, a worker in control, the server stopped) and
// has a bound of its own; a wait that runs out says what it waited for and what the page showed.
import { execFileSync } from 'node:child_process';
import { availableParallelism } from 'node:os';
import { chromium } from 'playwright-core';

import { serve_page } from '../../platform/web/serve.mjs';

export const handheld = { width: 400, height: 480, bottom_left: 40, bottom_top: 240 };

// CHROMIUM, else Debian's Chromium; with `headless_shell`, its headless shell first where it is
// installed: the same engine without the browser's own windows, at about half the processor time.
function chromium_path(headless_shell) {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const names = [...(headless_shell ? ['chromium-headless-shell'] : []), 'chromium', 'chromium-browser'];
  return execFileSync('sh', ['-c', names.map(name => `command -v ${name}`).join(' || ')], { encoding: 'utf8' }).trim();
}

// The bounds are set for an unloaded machine of eight cores or more and stretched on a smaller
// one (four times on two cores); TESSERAVOLTIX_TEST_PATIENCE=F sets the stretch instead, as for
// the C++ tests (tests/support/patience.hpp).
export const patience_factor =
  Number(process.env.TESSERAVOLTIX_TEST_PATIENCE) > 0 ? Number(process.env.TESSERAVOLTIX_TEST_PATIENCE)
                                                      : Math.max(1, 8 / availableParallelism());

// `seconds` stretched for this machine, in milliseconds.
export function patience(seconds) {
  return Math.round(seconds * 1000 * patience_factor);
}

// Each test's own bound, behind the bounds of its steps: a step that hangs fails its test alone.
export const test_options = { timeout: patience(300) };

class WaitedTooLong extends Error {}

// Settles with `promise`, or fails after `seconds` (stretched) saying what it waited for and,
// when `seen` is given, what it gives at that moment.
export async function within(what, seconds, promise, seen) {
  let timer;
  const gave_up = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new WaitedTooLong(`waited ${patience(seconds) / 1000} s for ${what}`)),
                       patience(seconds));
  });
  try {
    return await Promise.race([promise, gave_up]);
  } catch (error) {
    if (!seen || !(error instanceof WaitedTooLong)) throw error;
    throw new Error(`${error.message}; it saw ${await seen().catch(failure => `nothing (${failure.message})`)}`);
  } finally {
    clearTimeout(timer);
  }
}

// Waits until `condition` (run in the page, with `arg`) is true, for
// at most `seconds` (stretched); a failure names the step and what `seen` gives.
export async function wait_in_page(page, what, condition, { arg, seconds = 30, seen, polling = 'raf' } = {}) {
  try {
    await page.waitForFunction(condition, arg, { timeout: patience(seconds), polling });
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
    const shown = seen ? await seen().catch(failure => `nothing (${failure.message})`) : 'nothing more';
    throw new Error(`waited ${patience(seconds) / 1000} s for ${what}; the page showed ${shown}`);
  }
}

// A page server for `folder` on a free port. stop() cuts the connections a browser keeps open
// (a worker's fetch, an idle keep-alive), so it ends at once; it fails, naming itself, if not.
export async function serve_folder(folder) {
  const server = await serve_page(folder, 0);
  let stopped = null;
  return {
    address: `http://127.0.0.1:${server.address().port}/`,
    stop() {
      stopped ??= within('the page server to stop', 10, new Promise(resolve => {
        server.close(resolve);
        server.closeAllConnections();
      }), () => new Promise(resolve => server.getConnections((_, count) => resolve(`${count} connections open`))));
      return stopped;
    },
  };
}

// One browser (Debian's Chromium, with a new profile of playwright's own) and one page server
// for a test file (`headless_shell`: the tests', see chromium_path).
export async function start_browser(page_folder, { headless_shell = false } = {}) {
  const server = await serve_folder(page_folder);
  try {
    const browser = await chromium.launch({
      executablePath: chromium_path(headless_shell),
      // Chromium's sandbox does not start as root; everyone else keeps it.
      chromiumSandbox: process.getuid() !== 0,
      args: ['--disable-gpu', '--disable-background-networking', '--no-first-run'],
      timeout: patience(60),
    });
    return {
      address: server.address,
      browser,
      async close() {
        await within('Chromium to close', 30, browser.close());
        await server.stop();
      },
    };
  } catch (error) {
    await server.stop();
    throw error;
  }
}

// A context (its own storage) whose every playwright call has a bound: clicks and reads 30 s,
// loading a page 60 s (stretched).
export async function new_context(session, options = {}) {
  const context = await session.browser.newContext(options);
  context.setDefaultTimeout(patience(30));
  context.setDefaultNavigationTimeout(patience(60));
  return context;
}

// A page of the game in a context of its own (its own storage), with what it logs collected.
export class GamePage {
  static async open(session, { seed, viewport = { width: 1000, height: 1150 }, has_touch = false, device_scale = 1,
                                before_load } = {}) {
    const context = await new_context(session, { viewport, hasTouch: has_touch, deviceScaleFactor: device_scale });
    if (before_load) await context.addInitScript(before_load);
    const page = await context.newPage();
    const game = new GamePage(context, page, session.address + (seed === undefined ? '' : `?seed=${seed}`));
    await game.load();
    return game;
  }

  constructor(context, page, address) {
    this.context = context;
    this.page = page;
    this.address = address;
    this.errors = [];
    page.on('pageerror', error => this.errors.push(error.message));
  }

  async load() {
    await this.page.goto(this.address);
    await this.passes(3);
  }

  async reload() {
    await this.page.reload();
    await this.passes(3);
  }

  async close() {
    await within('the page to close', 30, this.context.close());
  }

  status() {
    return this.evaluate('the page\'s status', () => {
      const { passes, saves, storage, status } = window.tesseravoltixPage;
      return { passes, saves, storage, status, note: document.getElementById('note').textContent };
    });
  }

  // What the page shows, for a failure's message: its status, its service worker, its errors.
  async seen() {
    const shown = await within('the page\'s state', 10, this.page.evaluate(() => {
      const state = window.tesseravoltixPage;
      const note = document.getElementById('note')?.textContent;
      if (!state) return { loaded: false, note };
      const { passes, saves, storage, status, waiting } = state;
      return { passes, saves, storage, status, waiting, note, worker: navigator.serviceWorker?.controller?.state ?? null };
    }));
    return JSON.stringify({ ...shown, errors: this.errors });
  }

  // page.evaluate with a bound: a page that stops answering fails the step that asked it.
  evaluate(what, script, arg, seconds = 30) {
    return within(what, seconds, this.page.evaluate(script, arg), () => this.seen());
  }

  // Waits for `condition` in the page (see wait_in_page) and says what the page showed if it
  // does not come.
  wait_for(what, condition, options = {}) {
    return wait_in_page(this.page, what, condition, { seen: () => this.seen(), ...options });
  }

  // Waits until `count` more passes have been shown.
  async passes(count) {
    const target = (await this.evaluate('the passes shown', () => window.tesseravoltixPage?.passes ?? 0)) + count;
    await this.wait_for(`${count} more passes (pass ${target})`, n => (window.tesseravoltixPage?.passes ?? 0) >= n,
                        { arg: target });
  }

  // The canvas's pixels, RGBA, 400 x 480.
  canvas() {
    return this.pixels('the canvas\'s pixels', () => {
      const canvas = document.getElementById('screens');
      return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    });
  }

  // The bytes that `source` (run in the page) gives, a Uint8Array or Uint8ClampedArray, as a
  // Uint8Array. They cross as one base64 string: as an array of numbers a frame costs seconds.
  async pixels(what, source) {
    const bytes = await within(what, 30, this.page.evaluateHandle(source), () => this.seen());
    try {
      const text = await this.evaluate(`${what} (base64)`, bytes => {
        let binary = '';
        for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(binary);
      }, bytes);
      return new Uint8Array(Buffer.from(text, 'base64'));
    } finally {
      await bytes.dispose();
    }
  }

  // The page point over bottom-screen pixel (x, y), at its centre whatever the layout and scale
  // (x and y may lie off the screen: y -120 is on the top screen when the layout stacks them).
  async page_point(x, y) {
    const box = await this.page.locator('#view').boundingBox();
    const { bottom } = await this.screens();
    const scale = bottom.width / 320;
    return { x: box.x + bottom.x + (x + 0.5) * scale, y: box.y + bottom.y + (y + 0.5) * scale };
  }

  // The layout shown and where its screens are on the view (CSS px from its corner; top null when
  // the touch screen is shown alone).
  screens() {
    return this.page.evaluate(() => window.tesseravoltixPage.screens);
  }

  // The mouse pressed at a page point, moved to another, lifted: each held for a few passes.
  async press_at(point) {
    await this.page.mouse.move(point.x, point.y);
    await this.page.mouse.down();
    await this.passes(2);
  }

  async slide_to(point) {
    await this.page.mouse.move(point.x, point.y, { steps: 4 });
    await this.passes(3);
  }

  async lift() {
    await this.page.mouse.up();
    await this.passes(3);
  }

  // The same moves as native_game.mjs's tap() and drag(), with the mouse.
  async tap(x, y) {
    await this.press_at(await this.page_point(x, y));
    await this.lift();
  }

  async drag(x0, x1, y) {
    await this.press_at(await this.page_point(x0, y));
    await this.slide_to(await this.page_point(x1, y));
    await this.lift();
  }

  // ---- Fingers on a touch screen (a context opened with has_touch), through Chromium's own
  // touch events: a touchStart or touchMove lists the fingers down and Chromium presses and moves
  // the ones that changed; a touchEnd lists the fingers it lifts ----
  async touch_points() {
    this.fingers ??= new Map();
    this.devtools ??= await this.context.newCDPSession(this.page);
    return [...this.fingers].map(([id, point]) => ({ id, x: point.x, y: point.y }));
  }

  // `passes`: how many passes to wait for after it (none while the page holds the game).
  async finger_down(id, point, passes = 2) {
    await this.touch_points();
    this.fingers.set(id, point);
    await this.devtools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: await this.touch_points() });
    await this.passes(passes);
  }

  async finger_to(id, point, steps = 4) {
    const from = this.fingers.get(id);
    for (let step = 1; step <= steps; ++step) {
      this.fingers.set(id, { x: from.x + ((point.x - from.x) * step) / steps, y: from.y + ((point.y - from.y) * step) / steps });
      await this.devtools.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: await this.touch_points() });
    }
    await this.passes(3);
  }

  async finger_up(id, passes = 3) {
    const lifted = (await this.touch_points()).filter(point => point.id === id);
    this.fingers.delete(id);
    await this.devtools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: lifted });
    await this.passes(passes);
  }

  // The page point at the middle of an on-screen button ("A", "START", the D-pad's "UP" ...).
  async button_point(name) {
    const arms = { UP: [0.5, 0.15], DOWN: [0.5, 0.85], LEFT: [0.15, 0.5], RIGHT: [0.85, 0.5] };
    const arm = arms[name];
    const box = await this.page.locator(arm ? '#dpad' : `.controls [data-button="${name}"]`).boundingBox();
    const [across, down] = arm ?? [0.5, 0.5];
    return { x: box.x + box.width * across, y: box.y + box.height * down };
  }

  // An on-screen button pressed by a finger of its own and let go, as key() does with a key;
  // `passes` false: a tap while the page holds the game, when no pass runs.
  async touch_button(name, { finger = 1, passes = true } = {}) {
    await this.finger_down(finger, await this.button_point(name), passes ? 2 : 0);
    await this.finger_up(finger, passes ? 3 : 0);
  }

  // A finger's tap at a page point, waiting for no pass.
  async touch_page_point(point, finger = 3) {
    await this.finger_down(finger, point, 0);
    await this.finger_up(finger, 0);
  }

  // The quit question over the screens (SELECT asks first).
  quit_question() {
    return this.page.locator('#quit-question');
  }

  // SELECT pressed by `press` (while the game runs): the question shows, and the game is paused.
  async ask_to_quit(press) {
    await press();
    await this.wait_for('the quit question', () => !document.getElementById('quit-question').hidden);
  }

  // Waits until the game has ended (SELECT reached it); its exit status.
  async ended() {
    await this.wait_for('the game to end', () => window.tesseravoltixPage.status !== null);
    return (await this.status()).status;
  }

  // The number of passes shown after `frames` more of the browser's animation frames.
  async passes_after_frames(frames) {
    for (let i = 0; i < frames; ++i) {
      await this.evaluate('an animation frame', () => new Promise(resolve => requestAnimationFrame(resolve)));
    }
    return (await this.status()).passes;
  }

  // A finger's drag on the bottom screen, as drag() does with the mouse.
  async touch_drag(x0, x1, y, finger = 2) {
    await this.finger_down(finger, await this.page_point(x0, y));
    await this.finger_to(finger, await this.page_point(x1, y));
    await this.finger_up(finger);
  }

  async touch_tap(x, y, finger = 2) {
    await this.finger_down(finger, await this.page_point(x, y));
    await this.finger_up(finger);
  }

  async key(name) {
    await this.page.keyboard.down(name);
    await this.passes(2);
    await this.page.keyboard.up(name);
    await this.passes(3);
  }
}

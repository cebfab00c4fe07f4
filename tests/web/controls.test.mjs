// The page's own controls: the help, the fullscreen button, the Layout button, and on phones and
// tablets the layout chosen, the touch screen's size and every control a finger meets.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { acorn, assert_same_frame, browser_per_file, native, seed, third_row } from './edition.mjs';
import { idle, tap } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('the "?" button shows how to play, the game waiting under it; the first visit points at it once', test_options, async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(browser.session, { seed });
    const help = game.page.locator('#help');
    const beckons = () => help.evaluate(button => button.classList.contains('beckon'));
    assert.equal(await help.isVisible(), true, 'no help button');
    assert.equal(await beckons(), true, 'the first visit does not point at the help');
    await help.click();
    const help_page = game.page.locator('#help-page');
    await game.wait_for('the help', () => !document.getElementById('help-page').hidden);
    // The program's text, every topic with its paragraph, in order; then the page's keys.
    const items = await game.page.evaluate(() => window.tesseravoltixPage.howToPlay);
    assert.ok(items.length >= 8 && items.every(({ topic, text }) => topic && text.length > 20), 'the program gave no text');
    const shown = await help_page.evaluate(page => Array.from(page.querySelectorAll('dt'), term => ({
      topic: term.textContent, text: term.nextElementSibling.textContent })));
    assert.deepEqual(shown, items);
    const text = await help_page.innerText();
    for (const [what, pattern] of [['the goal', /GOAL/], ['the red bar', /red bar/], ['quitting', /SELECT/],
                                   ['the keys', /Backspace/], ['the stylus', /stylus/]]) {
      assert.match(text, pattern, `the help says nothing of ${what}`);
    }
    // The game waits under it, and gets nothing of the keys pressed meanwhile.
    const opened_at = (await game.status()).passes;
    assert.equal(await game.passes_after_frames(10), opened_at, 'passes ran under the help');
    await game.page.keyboard.press('a');
    assert.equal(await help_page.isVisible(), true, 'A closed the help');
    await game.page.keyboard.press('Escape');
    await game.wait_for('the help to close', () => document.getElementById('help-page').hidden);
    await game.passes(3);
    assert_same_frame(await game.canvas(), expected, 'the A pressed under the help reached the game');
    assert.equal(await beckons(), false, 'still pointing at the help once it was read');
    await game.reload();
    assert.equal(await beckons(), false, 'the second visit points at the help again');
    await help.click();
    await game.page.locator('#help-close').click();
    await game.wait_for('the help to close', () => document.getElementById('help-page').hidden);
    await game.passes(3);
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  // Every control the page shows a finger (on-screen buttons, the D-pad's arms, the page's buttons).
  async function controls_of(game) {
    return game.page.evaluate(() => {
      const shown = element => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
      const boxes = Array.from(document.querySelectorAll('.controls [data-button], button'), element => {
        const box = element.getBoundingClientRect();
        return { what: element.dataset.button ?? element.id ?? element.textContent, x: box.x, y: box.y,
                 width: box.width, height: box.height, shown: shown(element) };
      }).filter(box => box.shown);
      const dpad = document.getElementById('dpad').getBoundingClientRect();
      boxes.push({ what: 'the D-pad', x: dpad.x, y: dpad.y, width: dpad.width, height: dpad.height, arm: dpad.width / 3 });
      return boxes;
    });
  }

  function overlap(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }

  test('on phones and tablets the touch screen is as large as the layouts allow, and every control is 44 px and off the screens', test_options, async () => {
    const cases = [
      // A phone sideways: the touch screen alone; upright: the top screen above it, smaller.
      { viewport: { width: 844, height: 390 }, layout: 'bottom', at_least: [320, 240], top: [0, 0] },
      { viewport: { width: 390, height: 844 }, layout: 'bottom', at_least: [380, 285], top: [200, 120] },
      { viewport: { width: 1024, height: 768 }, layout: 'stacked', at_least: [400, 300], top: [500, 300] },  // a tablet
      { viewport: { width: 768, height: 1024 }, layout: 'stacked', at_least: [400, 300], top: [500, 300] },
    ];
    for (const { viewport, layout, at_least, top } of cases) {
      const what = `${viewport.width} x ${viewport.height}`;
      const game = await GamePage.open(browser.session, { seed, viewport, has_touch: true });
      const screens = await game.screens();
      assert.equal(screens.layout, layout, what);
      assert.ok(screens.bottom.width >= at_least[0] && screens.bottom.height >= at_least[1],
                `${what}: the touch screen is ${screens.bottom.width} x ${screens.bottom.height}`);
      const top_size = screens.top ? [screens.top.width, screens.top.height] : [0, 0];
      assert.ok(top_size[0] >= top[0] && top_size[1] >= top[1] && (top[0] > 0 || !screens.top),
                `${what}: the top screen is ${top_size}`);
      if (screens.top) assert.ok(screens.top.width / screens.top.height > 1.66 && screens.top.width / screens.top.height < 1.67, what);
      const view = await game.page.locator('#view').boundingBox();
      const shown = [screens.top, screens.bottom].filter(Boolean).map(rect => ({ ...rect, x: view.x + rect.x, y: view.y + rect.y }));
      for (const control of await controls_of(game)) {
        assert.ok(control.width >= 44 && control.height >= 44 && (control.arm ?? 44) >= 44,
                  `${what}: ${control.what} is ${control.width} x ${control.height}${control.arm ? `, its arms ${control.arm}` : ''}`);
        assert.ok(control.x >= 0 && control.y >= 0 && control.x + control.width <= viewport.width &&
                  control.y + control.height <= viewport.height, `${what}: ${control.what} is off the page`);
        for (const screen of shown) assert.ok(!overlap(control, screen), `${what}: ${control.what} covers a screen`);
      }
      const styles = await game.page.evaluate(() => ({
        touch: getComputedStyle(document.querySelector('main')).touchAction,
        overscroll: [document.documentElement, document.body].map(element => getComputedStyle(element).overscrollBehaviorY),
      }));
      assert.deepEqual(styles, { touch: 'none', overscroll: ['none', 'none'] }, what);
      await game.close();
    }
  });

  test('the Layout button turns the three layouts, taps land on the touch screen in each, and the page keeps the choice', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y), tap(third_row.x, third_row.y), tap(acorn.x, acorn.y)]);
    const game = await GamePage.open(browser.session, { seed, viewport: { width: 844, height: 390 }, has_touch: true });
    const button = game.page.locator('#layout');
    const turn = async () => {
      await button.tap();
      return (await game.screens()).layout;
    };
    assert.equal((await game.screens()).layout, 'bottom');
    assert.match(await button.textContent(), /touch screen \(auto\)/);
    await game.touch_tap(acorn.x, acorn.y);
    assert_same_frame(await game.canvas(), expected[1], 'a tap on the touch screen alone');
    assert.equal(await turn(), 'stacked');
    await game.touch_tap(third_row.x, third_row.y);
    assert_same_frame(await game.canvas(), expected[2], 'a tap on the stacked screens');
    assert.equal(await turn(), 'side');
    assert.match(await button.textContent(), /side by side$/);
    await game.touch_tap(acorn.x, acorn.y);
    assert_same_frame(await game.canvas(), expected[3], 'a tap on the screens side by side');
    const view = await game.page.locator('#view').boundingBox();
    assert.ok(Math.abs(view.width / view.height - 3) < 0.02, `side by side: the view is ${view.width} x ${view.height}`);
    await game.reload();
    assert.equal((await game.screens()).layout, 'side', 'the choice is forgotten after a reload');
    assert.equal(await turn(), 'bottom', 'back to the automatic choice');
    assert.match(await button.textContent(), /\(auto\)/);
    await game.close();
  });

  test('the fullscreen button puts the page in fullscreen and takes it out', test_options, async () => {
    const game = await GamePage.open(browser.session, { seed });
    const button = game.page.locator('#fullscreen');
    // The button's text follows the fullscreenchange event, which comes after fullscreenElement.
    await button.click();
    await game.wait_for('the page to go fullscreen and its button to say "Leave fullscreen"',
                        () => document.fullscreenElement === document.documentElement &&
                              document.getElementById('fullscreen').textContent === 'Leave fullscreen');
    await game.passes(3);
    const view = await game.page.locator('#view').boundingBox();
    const screen = await game.evaluate('the window\'s size', () => [innerWidth, innerHeight]);
    assert.ok(view.height > screen[1] * 0.8, `the view (${view.height} high) does not fill the fullscreen page (${screen})`);
    await button.click();
    await game.wait_for('the page to leave fullscreen and its button to say "Fullscreen"',
                        () => document.fullscreenElement === null && document.getElementById('fullscreen').textContent === 'Fullscreen');
    assert.equal((await game.status()).status, null, 'the game ended');
    await game.close();
  });
});

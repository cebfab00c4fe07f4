// How the page shows the game: filling its room, drawing only what changed, the scaling button,
// asleep while hidden, and a browser too old to run it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { column_x } from './board.mjs';
import { acorn, board_y, browser_per_file, seed } from './edition.mjs';
import { GamePage, new_context, test_options, wait_in_page } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('a browser without WebAssembly\'s 128-bit vectors is told so, and no game is started', test_options, async () => {
    const context = await new_context(browser.session);
    await context.addInitScript(() => { WebAssembly.validate = () => false; });
    const page = await context.newPage();
    await page.goto(browser.session.address);
    await wait_in_page(page, 'the note that the browser is too old',
                       () => /too old for TESSERAVOLTIX/.test(document.getElementById('note').textContent),
                       { seen: () => page.evaluate(() => JSON.stringify(document.getElementById('note')?.textContent)) });
    const started = await page.evaluate(() => [...document.scripts].some(script => script.src.endsWith('tesseravoltix.js')));
    assert.equal(started, false, 'the game was loaded all the same');
    await context.close();
  });

  test('sleeps while the page is hidden', test_options, async () => {
    const game = await GamePage.open(browser.session, {
      seed,
      before_load: () => {
        window.pretendHidden = false;
        Object.defineProperty(document, 'hidden', { get: () => window.pretendHidden });
      },
    });
    const set_hidden = hidden => game.evaluate('the page hidden or shown', value => {
      window.pretendHidden = value;
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await set_hidden(true);
    await game.evaluate('an animation frame', () => new Promise(resolve => requestAnimationFrame(resolve)));  // a pass under way ends
    const asleep_at = (await game.status()).passes;
    for (let i = 0; i < 10; ++i) {
      await game.evaluate(`animation frame ${i + 1} while hidden`, () => new Promise(resolve => requestAnimationFrame(resolve)));
    }
    assert.equal((await game.status()).passes, asleep_at, 'passes ran while the page was hidden');
    await set_hidden(false);
    await game.passes(3);
    await game.close();
  });

  // How the view shows the frame: its size in CSS and device pixels, the room it had, and the share
  // of its pixels equal to the frame scaled with nearest pixels (`nearest`), beside that share for
  // the frame scaled linearly to the same size in one step (`linear`).
  async function view_of(game) {
    return game.evaluate('how the view shows the frame', () => {
      const view = document.getElementById('view');
      // The frame as the layout shows it at 1 x: the parts of the 400 x 480 frame in their places.
      const { parts, layout } = window.tesseravoltixPage.screens;
      const frames = document.createElement('canvas');
      frames.width = Math.round(Math.max(...parts.map(([, , , , x, , width]) => x + width)));
      frames.height = Math.round(Math.max(...parts.map(([, , , , , y, , height]) => y + height)));
      for (const [x, y, width, height, ...to] of parts) {
        frames.getContext('2d').drawImage(document.getElementById('screens'), x, y, width, height, ...to);
      }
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
        layout, shape: [frames.width, frames.height],
        css: [box.width, box.height], pixels: [view.width, view.height], room: [stage.width, stage.height],
        centre: [box.x + box.width / 2 - (stage.x + stage.width / 2), box.y + box.height / 2 - (stage.y + stage.height / 2)],
        nearest: share_of_nearest(view.getContext('2d').getImageData(0, 0, view.width, view.height).data),
        linear: share_of_nearest(context.getImageData(0, 0, view.width, view.height).data),
        rendering: getComputedStyle(view).imageRendering,
      };
    });
  }

  test('fills its room at the device\'s pixels: whole steps, then linear down (sharp fill), also on a phone', test_options, async () => {
    // Each in the layout the page chooses by itself: the one showing the touch screen largest.
    const cases = [
      { viewport: { width: 1920, height: 950 }, layout: 'side' },
      { viewport: { width: 1000, height: 1150 }, layout: 'stacked' },
      { viewport: { width: 390, height: 844 }, has_touch: true, layout: 'bottom' },
      { viewport: { width: 844, height: 390 }, has_touch: true, layout: 'bottom' },
      { viewport: { width: 700, height: 900 }, device_scale: 2, layout: 'stacked' },
    ];
    for (const { viewport, has_touch = false, device_scale = 1, layout } of cases) {
      const what = `in ${viewport.width} x ${viewport.height} at ${device_scale}x${has_touch ? ', touch' : ''}`;
      const game = await GamePage.open(browser.session, { seed, viewport, has_touch, device_scale });
      const view = await view_of(game);
      assert.equal(view.layout, layout, what);
      const [width, height] = view.shape;
      const fill = Math.min(view.room[0] / width, view.room[1] / height);
      assert.ok(Math.abs(view.css[0] - width * fill) <= 1 && Math.abs(view.css[1] - height * fill) <= 1,
                `${what}: ${view.css} does not fill the room ${view.room}`);
      assert.ok(Math.abs(view.centre[0]) <= 1 && Math.abs(view.centre[1]) <= 1, `${what}: off the room's centre by ${view.centre}`);
      assert.deepEqual(view.pixels, view.css.map(size => Math.round(size * device_scale)), `${what}: not the device's pixels`);
      assert.equal(view.rendering, 'pixelated', what);
      // Whole steps first, linear only in the last one: sharper than linear all the way (the same
      // below 1 x, where there is no whole step to take), and most pixels are the frame's.
      const scale = fill * device_scale;
      if (scale >= 1.5) assert.ok(view.nearest > view.linear + 0.03, `${what}: ${view.nearest} is no sharper than ${view.linear}`);
      else assert.ok(view.nearest >= view.linear - 0.01, `${what}: ${view.nearest} is softer than ${view.linear}`);
      // (The touch screen alone has no flat title screen: more of its pixels lie on edges.)
      const most = view.layout === 'bottom' ? 0.8 : 0.85;
      assert.ok(view.nearest > most, `${what}: only ${view.nearest} of the pixels are the frame's`);
      await game.close();
    }
  });

  // The view drawn only where the frame changed must look as the whole view drawn at once; idle,
  // the view is not drawn at all.
  test('draws only what changed: nothing while the frame stays, the changed block as a whole drawing has it', test_options, async () => {
    // Stacked at three sizes; side by side on a wide window and the touch screen first on a phone
    // held upright, drawn part by part.
    const cases = [{ width: 1000, height: 1150 }, { width: 1270, height: 1040 }, { width: 800, height: 960 },
                   { width: 1920, height: 950 }, { width: 390, height: 844, has_touch: true }];
    for (const { has_touch = false, ...viewport } of cases) {
      const game = await GamePage.open(browser.session, { seed, viewport, has_touch });
      await game.passes(5);
      // The view's pixels kept in the page, and later compared there with what it shows then.
      const keep_view = () => game.evaluate('the view kept', () => {
        const view = document.getElementById('view');
        window.keptView = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
      });
      const compare_with_kept = () => game.evaluate('the view beside the kept one', () => {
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
      const drawings = () => game.evaluate('the view\'s drawings', () => tesseravoltixPage.timing.drawings);
      await game.evaluate('the view\'s drawings counted', () => {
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
      await game.evaluate('a resize', () => window.dispatchEvent(new Event('resize')));  // drawn whole
      await game.passes(2);
      const { differing, largest } = await compare_with_kept();
      assert.ok(differing === 0, `${viewport.width} x ${viewport.height}: ${differing} channels differ from a whole drawing, by up to ${largest}`);
      await game.close();
    }
  });

  test('the scaling button cycles whole steps, smooth and sharp fill, and the page keeps the choice', test_options, async () => {
    const viewport = { width: 1000, height: 1000 };  // room for 1.9 x: whole steps show 1 x
    const game = await GamePage.open(browser.session, { seed, viewport });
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

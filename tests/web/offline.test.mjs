// The page as an installed app: offline after the first visit, and a new build replacing the
// cached one. Each test serves a copy of the page from a server of its own, which it stops.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { acorn, assert_same_frame, browser_per_file, native, page_folder, repository, seed } from './edition.mjs';
import { idle, tap } from './native_game.mjs';
import { GamePage, serve_folder, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  // The page's files served from a copy of the page of the test's own, on a server of its own.
  async function own_page_server() {
    const folder = mkdtempSync(path.join(tmpdir(), 'tesseravoltix-page-'));
    for (const name of readdirSync(page_folder)) {
      if (statSync(path.join(page_folder, name)).isFile()) copyFileSync(path.join(page_folder, name), path.join(folder, name));
    }
    const server = await serve_folder(folder);
    return { ...server, folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
  }

  async function controlled_by_service_worker(game) {
    await game.wait_for('the service worker to take control', () => navigator.serviceWorker.controller !== null);
    return game.evaluate('the caches\' names', () => caches.keys());
  }

  test('installs as an app, and plays offline after the first visit', test_options, async () => {
    const expected = native([idle(1), tap(acorn.x, acorn.y)]);
    const served = await own_page_server();
    try {
      const game = await GamePage.open({ browser: browser.session.browser, address: served.address }, { seed });
      const manifest = await game.evaluate('the manifest', async () => {
        const link = document.querySelector('link[rel="manifest"]');
        const answer = await fetch(link.href);
        return { type: answer.headers.get('content-type'), body: await answer.json() };
      });
      assert.match(manifest.type, /manifest\+json/);
      assert.equal(manifest.body.start_url, './');
      const icons = manifest.body.icons.map(icon => icon.sizes);
      assert.deepEqual(icons, ['192x192', '512x512']);
      for (const icon of manifest.body.icons) {
        const size = await game.evaluate(`the icon ${icon.src}`, async src => {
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
      const unserved = await game.evaluate('a fetch with the network cut', () => fetch('not-a-page-file.txt').then(() => 'answered', () => 'failed'));
      assert.equal(unserved, 'failed', 'the network was not cut');
      assert.deepEqual(game.errors, []);
      await game.close();
    } finally {
      await served.stop();
      served.remove();
    }
  });

  test('a new build replaces the cached page', test_options, async () => {
    const served = await own_page_server();
    try {
      const game = await GamePage.open({ browser: browser.session.browser, address: served.address }, { seed });
      const [first_cache] = await controlled_by_service_worker(game);
      // A new build: page.css changes, and the service worker is named anew as the build names it.
      appendFileSync(path.join(served.folder, 'page.css'), '\n/* a new build */\n');
      const worker = readFileSync(path.join(served.folder, 'service-worker.js'), 'utf8');
      const files = [...worker.matchAll(/^  '([^']+)',$/gm)].map(match => match[1]);
      assert.ok(files.includes('page.css') && files.includes('tesseravoltix.wasm'), `cached: ${files}`);
      execFileSync('cmake', [`-DTEMPLATE=${path.join(repository, 'platform/web/page/service-worker.js')}`,
                             `-DPAGE=${served.folder}`, `-DFILES=${files.join(';')}`,
                             '-P', path.join(repository, 'platform/web/stamp_service_worker.cmake')]);
      // What the browser does on the next visit, asked for at once (Chromium answers it only after
      // about a minute, whatever the machine, hence the longer bound). The new worker installs
      // beside the page, takes over and drops the old cache: it is "activated" once that is done.
      const update = await game.evaluate('the new worker to install and take over', async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const old = registration.active;
        await registration.update();
        const fresh = registration.installing ?? registration.waiting ?? registration.active;
        if (fresh === old) return { state: 'no new worker' };
        const settled = () => fresh.state === 'activated' || fresh.state === 'redundant';
        if (!settled()) await new Promise(resolve => fresh.addEventListener('statechange', () => settled() && resolve()));
        return { state: fresh.state, caches: await caches.keys() };
      }, undefined, 150);
      assert.equal(update.state, 'activated');
      assert.equal(update.caches.length, 1, `the caches are ${update.caches}`);
      assert.notEqual(update.caches[0], first_cache, 'the old cache is kept');
      await game.reload();
      const css = await game.evaluate('page.css', () => fetch('page.css').then(answer => answer.text()));
      assert.match(css, /a new build/, 'the page still comes from the old cache');
      await game.close();
    } finally {
      await served.stop();
      served.remove();
    }
  });
});

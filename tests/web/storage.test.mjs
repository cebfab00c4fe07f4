// The page's storage: the folder written back after each change and only then, none at all, one
// held by another page or never answering, a stored record that is no file, a write-back the
// browser refuses, and a second tab that waits for the first to let go of the progress.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { assert_same_frame, browser_per_file, native, seed } from './edition.mjs';
import { idle } from './native_game.mjs';
import { GamePage, test_options } from './web_page.mjs';

describe('the web edition', () => {
  const browser = browser_per_file();

  test('the SD folder goes back to the storage once the game changed it, and only then', test_options, async () => {
    const game = await GamePage.open(browser.session, { seed });
    await game.wait_for('the first start\'s save', () => window.tesseravoltixPage.saves >= 1);
    await game.passes(30);
    assert.equal((await game.status()).saves, 1, 'passes that changed nothing wrote the folder back');
    await game.reload();  // this visit only reads the progress file (opened to read and write)
    await game.passes(30);
    const status = await game.status();
    assert.equal(status.storage, 'browser');
    assert.equal(status.saves, 0, 'a visit that only read its progress wrote it back');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('without the browser\'s storage, plays on with a note', test_options, async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(browser.session, {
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
    test(`a storage ${storage.what}: the game starts with its progress in memory, and the page says what to do`, test_options, async () => {
      const [expected] = native([idle(1)]);
      const game = await GamePage.open(browser.session, { seed, before_load: storage.before_load });
      assert_same_frame(await game.canvas(), expected, 'start-up menu');
      const status = await game.status();
      assert.equal(status.storage, 'memory');
      assert.match(status.note, storage.note);
      assert.deepEqual(game.errors, []);
      await game.close();
    });
  }

  test('a stored record that is no file is left out and named; the rest loads and saving goes on', test_options, async () => {
    const game = await GamePage.open(browser.session, {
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
    await game.wait_for('the first start\'s save', () => window.tesseravoltixPage.saves >= 1);
    const stored = await game.evaluate('the stored records\' names', () => new Promise((resolve, reject) => {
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

  test('a write-back the browser refuses: a notice over the screens for a moment, never in the frames', test_options, async () => {
    const [expected] = native([idle(1)]);
    const game = await GamePage.open(browser.session, {
      seed,
      before_load: () => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      },
    });
    // The first start writes the progress file, and its write-back fails.
    await game.wait_for('the notice of the failed write-back', () => window.tesseravoltixPage.notices.length > 0);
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
    await game.wait_for('the notice to go', () => document.getElementById('notice').hidden);
    assert.deepEqual(await game.evaluate('the notices shown', () => window.tesseravoltixPage.notices),
                     ["progress cannot be saved: the browser's storage failed"], 'shown once');
    assert.deepEqual(game.errors, []);
    await game.close();
  });

  test('a second tab of the game waits, and plays once the first is closed', test_options, async () => {
    const first = await GamePage.open(browser.session, { seed });
    const second = new GamePage(first.context, await first.context.newPage(), first.address);
    await second.page.goto(second.address);
    await second.wait_for('the second tab to wait for the first', () => window.tesseravoltixPage?.waiting === true);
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
});

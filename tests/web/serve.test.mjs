// The page's server against requests a page or anyone on the machine could send: every one gets
// an answer (400 when it cannot be read, 404 when it is not served) and the server goes on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, rm, writeFile } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { serve_page } from '../../platform/web/serve.mjs';

// Sends the bytes as they are and gives the status of the answer (0 when there was none).
function status_of(port, request) {
  return new Promise(resolve => {
    const socket = net.connect(port, '127.0.0.1');
    let reply = '';
    socket.on('data', chunk => { reply += chunk.toString('latin1'); });
    socket.on('error', () => {});
    socket.on('close', () => resolve(Number(/^HTTP\/1\.1 (\d{3})/.exec(reply)?.[1] ?? 0)));
    socket.write(request);
  });
}

const get = target => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`;

test('every request is answered and none stops the server', async () => {
  const root = await mkdtemp(path.join(os.tmpdir(), 'tesseravoltix-serve-'));
  const folder = path.join(root, 'page');
  await mkdir(path.join(folder, 'sub'), { recursive: true });
  await writeFile(path.join(folder, 'index.html'), '<!doctype html>');
  await writeFile(path.join(folder, 'sub', 'inner.js'), 'secret');
  await writeFile(path.join(root, 'outside.js'), 'secret');
  const server = await serve_page(folder, 0);
  const { port } = server.address();
  try {
    const cases = [
      ['the page', get('/'), 200],
      ['a file at the top', get('/index.html'), 200],
      ['a cut escape', get('/%E0%A4%A'), 400],
      ['a lone percent', get('/%'), 400],
      ['an escape of no UTF-8', get('/%FF.js'), 400],
      ['an over-long dot', get('/%C0%AE%C0%AE/outside.js'), 400],
      ['.. plainly', get('/../outside.js'), 404],
      ['.. escaped', get('/%2e%2e/outside.js'), 404],
      ['.. half escaped', get('/.%2E/outside.js'), 404],
      ['.. with an escaped slash', get('/..%2Foutside.js'), 404],
      ['.. with a backslash', get('/..%5Coutside.js'), 404],
      ['.. escaped twice', get('/%252e%252e%252foutside.js'), 404],
      ['a subfolder', get('/sub/inner.js'), 404],
      ['a subfolder, slash escaped', get('/sub%2Finner.js'), 404],
      ['a hidden name', get('/.index.html'), 404],
      ['a NUL', get('/index.html%00.js'), 404],
      ['a kind not served', get('/index.txt'), 404],
      ['a 100 kB path', get('/' + 'a'.repeat(100_000) + '.js'), 400],
      ['POST', 'POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n', 404],
      ['DELETE', 'DELETE /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n', 404],
      ['OPTIONS *', 'OPTIONS * HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n', 404],
      ['a method of nonsense', 'BREW /pot HTTP/1.1\r\nHost: x\r\n\r\n', 400],
      ['no request line at all', '\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n', 400],
    ];
    for (const [what, request, status] of cases) {
      assert.equal(await status_of(port, request), status, what);
    }
    assert.equal(await status_of(port, get('/')), 200, 'the server still serves after all of them');
  } finally {
    await new Promise(resolve => server.close(resolve));
    await rm(root, { recursive: true, force: true });
  }
});

// The page's server against requests a page or anyone on the machine could send: every one gets
// an answer (400 when it cannot be read, 404 when it is not served) and the server goes on; what
// the folder holds besides the page's files (links, FIFOs) is never served nor waited on; a file
// asked by many is streamed; the open connections are capped. Everything on 127.0.0.1 only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, mkdir, rm, symlink, truncate, writeFile } from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import v8 from 'node:v8';
import vm from 'node:vm';
import { default_limits, serve_page } from '../../platform/web/serve.mjs';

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

// A folder with the page's index.html, served for the test's body; removed afterwards.
async function with_server(body, limits = default_limits) {
  const root = await mkdtemp(path.join(os.tmpdir(), 'tesseravoltix-serve-'));
  const folder = path.join(root, 'page');
  await mkdir(folder);
  await writeFile(path.join(folder, 'index.html'), '<!doctype html>');
  const server = await serve_page(folder, 0, limits);
  try {
    await body({ root, folder, server, port: server.address().port });
  } finally {
    server.closeAllConnections?.();
    await new Promise(resolve => server.close(resolve));
    await rm(root, { recursive: true, force: true });
  }
}

// A hang fails the test instead of stopping the suite.
const bounded = { timeout: 60_000 };

test('links, FIFOs and devices in the folder are not served, and none is waited on', bounded, async () => {
  await with_server(async ({ root, folder, port }) => {
    await writeFile(path.join(root, 'outside.js'), 'secret');
    await symlink(path.join(root, 'outside.js'), path.join(folder, 'leak.js'));
    await symlink('/etc/passwd', path.join(folder, 'passwd.js'));
    await symlink('index.html', path.join(folder, 'inner.html'));
    await symlink('/dev/zero', path.join(folder, 'zero.wasm'));
    const fifos = ['f1.js', 'f2.js', 'f3.js', 'f4.js'];
    for (const name of fifos) execFileSync('mkfifo', [path.join(folder, name)]);
    const cases = [
      ['a link out of the folder', '/leak.js'],
      ['a link to a system file', '/passwd.js'],
      ['a link inside the folder', '/inner.html'],
      ['a link to a device', '/zero.wasm'],
      ...fifos.map(name => [`the FIFO ${name}`, `/${name}`]),
    ];
    // All at once: a FIFO opened to read would hold the server's file reads for good.
    const statuses = await Promise.all(cases.map(([, target]) => status_of(port, get(target))));
    cases.forEach(([what], at) => assert.equal(statuses[at], 404, what));
    assert.equal(await status_of(port, get('/index.html')), 200, 'the page is still served');
  });
});

// The heap's buffers after a full collection, in bytes.
const collect_garbage = (() => {
  v8.setFlagsFromString('--expose-gc');
  return vm.runInNewContext('gc');
})();
function buffers_in_use() {
  collect_garbage();
  return process.memoryUsage().arrayBuffers;
}

// Asks for `target` and stops reading once the first bytes of the answer came; resolves then.
function stalled_client(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('data', () => {
      socket.pause();
      resolve(socket);
    });
    socket.once('error', reject);
    socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
  });
}

test('a large file asked by many clients who stop reading is streamed, not held whole for each', bounded, async () => {
  await with_server(async ({ folder, port }) => {
    const file_bytes = 16 * 1024 * 1024;
    await writeFile(path.join(folder, 'big.wasm'), '');
    await truncate(path.join(folder, 'big.wasm'), file_bytes);
    const clients = 24;
    const before = buffers_in_use();
    const sockets = [];
    for (let n = 0; n < clients; ++n) sockets.push(await stalled_client(port, '/big.wasm'));
    const held = buffers_in_use() - before;
    // Whole copies would be 384 MiB; streamed, each client holds a read-ahead of some kilobytes.
    assert.ok(held < 32 * 1024 * 1024, `${clients} stalled clients hold ${held} bytes of buffers`);
    assert.equal(await status_of(port, get('/index.html')), 200, 'the server answers beside them');
    for (const socket of sockets) socket.destroy();
  });
});

test('connections past the cap are closed unanswered, and a freed place is taken again', bounded, async () => {
  const connections = 4;
  await with_server(
    async ({ server, port }) => {
      const accepted = [];
      server.on('connection', socket => accepted.push(socket));
      const idle = [];
      for (let n = 0; n < connections; ++n) {
        idle.push(net.connect(port, '127.0.0.1'));
        await new Promise(resolve => idle[n].once('connect', resolve));
      }
      while (accepted.length < connections) await new Promise(resolve => server.once('connection', resolve));
      assert.equal(await status_of(port, get('/index.html')), 0, 'one past the cap gets no answer');

      const freed = new Promise(resolve => accepted[0].once('close', resolve));
      idle[0].destroy();
      await freed;
      assert.equal(await status_of(port, get('/index.html')), 200, 'a place freed is taken');
      for (const socket of idle) socket.destroy();
    },
    { ...default_limits, connections },
  );
});

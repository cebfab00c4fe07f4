// Serves the web edition's page from one folder on the loopback address: only the regular files
// at the top of the folder, never a listing, a subfolder, a link (wherever it leads) or anything
// else (a FIFO, a device: never waited on). Each file is streamed, so its memory stays bounded
// however many ask at once, and the open connections and each request's header are capped. Every
// request is answered, none ends the server: 400 for one that cannot be read (a bad escape, a
// request line too long), 404 for anything else not served. `make web-serve` runs it; the browser
// tests start it from their own process.
//   node platform/web/serve.mjs FOLDER [PORT]     (PORT 0 picks a free one)
import { constants } from 'node:fs';
import { open } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { pathToFileURL } from 'node:url';

const content_types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

class BadRequest extends Error {}

// The name a request's path gives, decoded; a path that does not decode is a bad request.
function requested_name(url) {
  try {
    return decodeURIComponent(new URL(url, 'http://page/').pathname.slice(1));
  } catch {
    throw new BadRequest();
  }
}

// The file a request names, or null: a plain name of a known kind at the top of the folder.
function requested_file(folder, url) {
  const name = requested_name(url) || 'index.html';
  if (name.includes('/') || name.includes('\\') || name.startsWith('.') || name.includes('\0')) return null;
  const type = content_types[path.extname(name)];
  return type ? { file: path.join(folder, name), type } : null;
}

function answer_plainly(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(`${text}\n`);
}

// Opened without following a link and without waiting (a FIFO would wait for a writer): the
// handle and its size when it is a regular file, else null.
async function open_regular_file(file) {
  const handle = await open(file, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
  try {
    const status = await handle.stat();
    if (status.isFile()) return { handle, size: status.size };
  } catch {}
  await handle.close();
  return null;
}

async function answer(folder, request, response) {
  let opened = null;
  try {
    const target = request.method === 'GET' || request.method === 'HEAD' ? requested_file(folder, request.url) : null;
    if (target) opened = await open_regular_file(target.file).catch(() => null);
    if (!opened) throw new Error('not served');
    response.writeHead(200, { 'Content-Type': target.type, 'Content-Length': opened.size, 'Cache-Control': 'no-cache' });
  } catch (error) {
    await opened?.handle.close();
    if (error instanceof BadRequest) answer_plainly(response, 400, 'bad request');
    else answer_plainly(response, 404, 'not found');
    return;
  }
  if (request.method === 'HEAD') {
    await opened.handle.close();
    response.end();
    return;
  }
  // Read as the client takes it; a client that goes away closes the file.
  pipeline(opened.handle.createReadStream(), response, () => {});
}

// The caps: open connections (a browser opens six at most), a request's header, and the time a
// client may take to send it.
export const default_limits = { connections: 128, header_bytes: 16 * 1024, header_seconds: 20 };

// Starts serving `folder` on 127.0.0.1:port; resolves to the server once it listens.
export function serve_page(folder, port = 0, limits = default_limits) {
  const server = createServer({ maxHeaderSize: limits.header_bytes }, (request, response) => {
    answer(folder, request, response).catch(() => response.destroy());
  });
  server.maxConnections = limits.connections;
  server.headersTimeout = limits.header_seconds * 1000;
  server.requestTimeout = 2 * limits.header_seconds * 1000;
  // A request node cannot parse (a path past its header limit, say) still gets an answer.
  server.on('clientError', (error, socket) => {
    // One that sent no whole header in time is closed unanswered: browsers open connections
    // ahead of their requests, and a 400 written there would be the answer to the next one.
    if (error.code === 'ERR_HTTP_REQUEST_TIMEOUT') socket.destroy();
    else if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const folder = path.resolve(process.argv[2] ?? '.');
  const port = Number(process.argv[3] ?? 8000);
  const server = await serve_page(folder, port);
  console.log(`TESSERAVOLTIX in the browser: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`);
}

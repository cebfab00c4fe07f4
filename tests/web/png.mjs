// Reads the PNG files the native headless host writes (palette at 1, 2, 4 or 8 bits an index, 8-bit
// RGB or RGBA, not interlaced) into RGBA bytes, the form a canvas's ImageData has.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(left, up, up_left) {
  const estimate = left + up - up_left;
  const to_left = Math.abs(estimate - left);
  const to_up = Math.abs(estimate - up);
  const to_up_left = Math.abs(estimate - up_left);
  if (to_left <= to_up && to_left <= to_up_left) return left;
  return to_up <= to_up_left ? up : up_left;
}

// Undoes the per-row filters; `rows` holds a filter byte in front of each row. `channels` is the
// bytes a pixel, 1 for indices packed several to a byte too.
function unfilter(rows, height, stride, channels) {
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = rows[y * (stride + 1)];
    const source = rows.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? out[y * stride + x - channels] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const up_left = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const predictors = [0, left, up, (left + up) >> 1, paeth(left, up, up_left)];
      if (filter > 4) throw new Error(`unknown PNG filter ${filter}`);
      out[y * stride + x] = (source[x] + predictors[filter]) & 0xff;
    }
  }
  return out;
}

// The index of pixel x in a row of indices packed `depth` bits each, the leftmost in the high bits.
function index_at(row, x, depth) {
  const bit = x * depth;
  return (row[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
}

// { width, height, rgba: Uint8Array of width * height * 4 }
export function read_png(file) {
  const bytes = readFileSync(file);
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error(`${file}: not a PNG file`);
  let width = 0, height = 0, channels = 0, depth = 8, palette = null;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [bits, colour_type, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 3: 1, 6: 4 }[colour_type];
      depth = bits;
      const depth_read = colour_type === 3 ? [1, 2, 4, 8].includes(depth) : depth === 8;
      if (!depth_read || !channels || interlace !== 0)
        throw new Error(`${file}: only palette (1 to 8 bits) or 8-bit RGB(A) PNG files are read`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const stride = Math.ceil((width * channels * depth) / 8);
  const pixels = unfilter(inflateSync(Buffer.concat(data)), height, stride, channels);
  if (channels === 1 && !palette) throw new Error(`${file}: a palette image without its palette`);
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const [y, x] = [Math.floor(i / width), i % width];
    const index = channels === 1 ? index_at(pixels.subarray(y * stride, (y + 1) * stride), x, depth) : 0;
    const [colours, at] = channels === 1 ? [palette, 3 * index] : [pixels, channels * i];
    for (let c = 0; c < 3; ++c) rgba[4 * i + c] = colours[at + c];
    rgba[4 * i + 3] = channels === 4 ? pixels[4 * i + 3] : 255;
  }
  return { width, height, rgba };
}

// The desktop program played headless, as the reference for what the page must show: an input
// script made of steps (one line per pass), and the frame at the end of each step.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { read_png } from './png.mjs';

// The script lines of a few passes with nothing held.
export function idle(passes) {
  return Array(passes).fill('');
}

// A stylus tap at bottom-screen (x, y): held for two passes, then lifted for three.
export function tap(x, y) {
  return [`2* ${x},${y}`, ...idle(3)];
}

// Stylus down at (x0, y), moved to (x1, y), lifted: the way the page's drags go.
export function drag(x0, x1, y) {
  return [`2* ${x0},${y}`, `3* ${x1},${y}`, ...idle(3)];
}

// Stylus down at (x0, y0), moved to (x1, y1), lifted.
export function drag_to(x0, y0, x1, y1) {
  return [`2* ${x0},${y0}`, `3* ${x1},${y1}`, ...idle(3)];
}

// A key held for two passes, then let go for three.
export function key(name) {
  return [`2* ${name}`, ...idle(3)];
}

function passes_of(line) {
  const repeat = /^(\d+)\*/.exec(line);
  return repeat ? Number(repeat[1]) : 1;
}

// Runs `program` headless with the seed and the SD folder given, one step after another; returns
// the frame (RGBA, 400 x 480) shown at the end of each step.
export function native_frames(program, { seed, sdmc, steps }) {
  const work = mkdtempSync(path.join(tmpdir(), 'tesseravoltix-native-'));
  try {
    const lines = [];
    const step_ends = [];
    for (const step of steps) {
      lines.push(...step);
      step_ends.push(lines.reduce((count, line) => count + passes_of(line), 0));
    }
    const script = path.join(work, 'steps.txt');
    writeFileSync(script, lines.join('\n') + '\n');
    const dump = path.join(work, 'frames');
    execFileSync(program, ['--headless', '--input', script, '--seed', String(seed), '--sdmc', sdmc,
                           '--dump', dump, '--dump-frames', step_ends.join(',')], { stdio: ['ignore', 'ignore', 'pipe'] });
    return step_ends.map(pass => read_png(path.join(dump, `frame-${String(pass).padStart(6, '0')}.png`)).rgba);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

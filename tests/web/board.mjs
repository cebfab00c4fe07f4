// The puzzle as a frame shows it, and the drags that restore it: the player's board is on the
// bottom screen, the solution on the top screen while L is held (always shown on EASY).
const columns = 15, rows = 15;

function pixel(frame, x, y) {
  const at = 4 * (y * 400 + x);
  return (frame[at] << 16) | (frame[at + 1] << 8) | frame[at + 2];
}

// Each column's 15 cell colours, read at the cells' centres (cells are 16 pixels, a 14-pixel face).
function board_columns(frame, left, top) {
  const found = [];
  for (let c = 0; c < columns; ++c) {
    const cells = [];
    for (let r = 0; r < rows; ++r) cells.push(pixel(frame, left + 16 * c + 8, top + 16 * r + 8));
    found.push(cells.join(','));
  }
  return found;
}

export function player_board(frame) {
  return board_columns(frame, 40 + 40, 240);  // the bottom screen's board starts at its x = 40
}

export function solution_board(frame) {
  return board_columns(frame, 80, 0);
}

// Moves that put each column in place from the left: [from, to] board columns. A drag takes the
// held column out and puts it back in under the stylus; the others keep their order.
export function solving_drags(board, solution) {
  const current = [...board];
  const drags = [];
  for (let target = 0; target < columns; ++target) {
    if (current[target] === solution[target]) continue;
    const from = current.indexOf(solution[target], target + 1);
    if (from < 0) throw new Error(`no column of the board matches solution column ${target}`);
    current.splice(target, 0, current.splice(from, 1)[0]);
    drags.push([from, target]);
  }
  return drags;
}

// The bottom-screen x of a board column's middle.
export function column_x(column) {
  return 40 + 16 * column + 8;
}

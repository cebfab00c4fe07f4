// node tools/screenshots/take-page-screenshots.mjs BUILD OUT_DIR: the web edition in headless Chromium as
// a phone held upright and sideways and a desktop browser show it, the quit question, a puzzle played
// by touch alone (page turn, the preview held by one finger while another drags a column, reshuffle,
// back), the Layout button's next layout and the help, each kept as OUT_DIR/page-*.png. Uses the browser tests' tools: `make web`, then `cd tests/web && npm ci`.
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';

import { GamePage, start_browser } from '../../tests/web/web_page.mjs';

const [build, out] = process.argv.slice(2);
if (!build || !out) {
  console.error('usage: node tools/screenshots/take-page-screenshots.mjs BUILD OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const session = await start_browser(resolve(build));

async function keep(game, name) {
  const file = resolve(out, `page-${name}.png`);
  await game.page.screenshot({ path: file });
  console.log(file);
}

try {
  const desktop = await GamePage.open(session, { seed: 7, viewport: { width: 1920, height: 950 } });
  await keep(desktop, 'desktop-1920x950');
  await desktop.close();

  const sideways = await GamePage.open(session, { seed: 7, viewport: { width: 844, height: 390 }, has_touch: true });
  await keep(sideways, 'phone-sideways');
  await sideways.touch_button('SELECT', { passes: false });
  await sideways.quit_question().waitFor({ state: 'visible' });
  await keep(sideways, 'phone-sideways-quit-question');
  await sideways.close();

  const phone = await GamePage.open(session, { seed: 7, viewport: { width: 390, height: 844 }, has_touch: true });
  await keep(phone, 'phone-menu');
  await phone.touch_button('R');
  await keep(phone, 'phone-page-turned-by-R');
  await phone.touch_button('L');
  await phone.touch_button('A');
  await keep(phone, 'phone-puzzle-opened-by-A');
  const board_y = 120;
  await phone.finger_down(1, await phone.button_point('L'));
  await phone.finger_down(2, await phone.page_point(40, board_y));
  await phone.finger_to(2, await phone.page_point(200, board_y));
  await keep(phone, 'phone-L-held-preview-while-dragging');
  await phone.finger_up(1);
  await phone.finger_up(2);
  await phone.touch_button('Y');
  await keep(phone, 'phone-reshuffled-by-Y');
  await phone.touch_button('B');
  await keep(phone, 'phone-back-to-menu-by-B');
  await phone.page.locator('#layout').tap();
  await phone.passes(2);
  await keep(phone, 'phone-layout-stacked');
  await phone.page.locator('#help').tap();
  await phone.page.locator('#help-page').waitFor({ state: 'visible' });
  await keep(phone, 'phone-help');
  await phone.close();
} finally {
  await session.close();
}

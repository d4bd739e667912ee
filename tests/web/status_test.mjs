// status_test.mjs — the status line names every state in the terminal's
// words, and a stopped command's type-ahead is dropped as in the terminal.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openPage, screenText, settled, startBrowser, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const status = (page) => page.textContent('#status');
const variables = 'A=1{Enter}B=2{Enter}C=3{Enter}D=4{Enter}E1=5{Enter}F=6{Enter}G=7{Enter}H=8{Enter}';

test('the help editor, "mehr.." and the end name themselves', async () => {
  const page = await openPage(session);
  await typeScript(page, 'HEDI{Enter}');
  assert.equal(await status(page), 'Überschreiben · Enter übernimmt, Esc verwirft');
  await typeScript(page, `{Esc}${variables}v{Enter}`);
  assert.equal(await status(page), 'weiter: beliebige Taste · Strg-C beendet');
  await typeScript(page, 'x{Ctrl-Y}M{Enter}');
  assert.equal(await status(page), 'Zeileneingabe · zurück: m, Ende: e');
  await typeScript(page, 'E{Enter}');
  assert.equal(await status(page), 'Rechner beendet');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('keys typed during work that Ctrl-C stops are dropped with it', async () => {
  const page = await openPage(session);
  await typeScript(page, 'H(X)=X{Enter}G(X)=$H(0,X){Enter}F(X)=$G(0,X){Enter}K(X)=$F(0,X){Enter}\\i=1000{Enter}');
  await page.keyboard.type('$K(0,1)');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('Abbruch: Strg-C'));
  await page.keyboard.type('A+');
  await page.keyboard.press('Control+c');
  await settled(page);
  assert.match(await screenText(page), /^Abbruch +\n\[d\] +$/m);
  await typeScript(page, '2+3{Enter}');
  assert.match(await screenText(page), /^\[d\] 2\+3 +\n {7}5 /m);
  await page.context().close();
});

// layout_test.mjs — the page's furniture: one screen height for text and
// plot, no cursor while a window waits, Tab to the calculator, file names
// that wrap at sensible points, the print view and the guide.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openPage, openPhone, startBrowser, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const height = (page) => page.$eval('#lcd', (e) => e.getBoundingClientRect().height);
const cursors = (page) => page.$$eval('#screen .cursor', (list) => list.length);

test('the screen keeps its height in a plot, and shows a cursor only where a line is typed', async () => {
  for (const open of [() => openPage(session), () => openPhone(session)]) {
    const page = await open();
    const text = await height(page);
    assert.equal(await cursors(page), 1);
    await typeScript(page, 'DRAW SIN(0,360){Enter}');
    assert.equal(await height(page), text);
    await typeScript(page, '{Esc}?{Enter}');  // the key that closes the plot stays typed
    assert.equal(await cursors(page), 0, 'the help window');
    await typeScript(page, '{Space}');
    assert.equal(await cursors(page), 1);
    await page.context().close();
  }
});

test('Tab from the page\'s background reaches the calculator\'s field first', async () => {
  const page = await openPage(session);
  await page.click('#printer-title');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
  await page.context().close();
});

test('a long file name wraps between its parts, never inside ".clc", and its buttons stay on one line', async () => {
  const page = await openPhone(session);
  await typeScript(page, 'X=1{Enter}SAVE(EINE_SEHR_LANGE_REIHE_VON_WERTEN-ZUM-TEILEN){Enter}');
  await page.locator('#files .extension').waitFor();
  const lines = await page.evaluate(() => {
    const tops = (e) => new Set([...e.getClientRects()].map((r) => Math.round(r.top))).size;
    const buttons = [...document.querySelectorAll('#files li button')].map((b) => Math.round(b.getBoundingClientRect().top));
    return { name: tops(document.querySelector('#files .name')), extension: tops(document.querySelector('#files .extension')), buttons: new Set(buttons).size };
  });
  assert.equal(lines.extension, 1);
  assert.equal(lines.buttons, 1);
  await page.context().close();
});

test('printed: the screen, the printer output and the files, no controls; the guide names the commands', async () => {
  const page = await openPage(session);
  await typeScript(page, '{Ctrl-P}2+2{Enter}X=1{Enter}SAVE(ONE){Enter}');
  await page.locator('#files .name').waitFor();
  await page.emulateMedia({ media: 'print' });
  for (const shown of ['#screen', '#status', '#printer', '#files .name']) assert.equal(await page.isVisible(shown), true, shown);
  for (const hidden of ['#link-copy', '#files button', '.upload', '#printer-clear', '#anleitung']) assert.equal(await page.isVisible(hidden), false, hidden);
  await page.emulateMedia({ media: 'screen' });
  await page.click('.guide-link');
  const guide = await page.textContent('#anleitung');
  for (const command of ['LIST', 'DRAW', 'SAVE', 'LOAD', 'EDFU', 'HEDI', 'DELV', 'INIT', '$F(a,b)', '%F(a,b)', "F'(x)", 'Strg-C']) {
    assert.ok(guide.includes(command), command);
  }
  await page.context().close();
});

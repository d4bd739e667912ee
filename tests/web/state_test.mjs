// state_test.mjs — busy, waiting and ended; Ctrl-C during work; restart;
// the page's own files only.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { nativeBanner, openPage, screenText, settled, startBrowser, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const state = (page) => page.evaluate(() => document.body.dataset.state);

// Four integrals nested in each other at 1000 intervals: more work than
// anyone waits for.
const LongWork = 'H(X)=X{Enter}G(X)=$H(0,X){Enter}F(X)=$G(0,X){Enter}K(X)=$F(0,X){Enter}\\i=1000{Enter}';

test('long work keeps the page busy and repainting; Ctrl-C stops it and the calculator goes on', async () => {
  const page = await openPage(session);
  await typeScript(page, LongWork);
  await page.keyboard.type('$K(0,1)');
  await page.keyboard.press('Enter');
  assert.equal(await state(page), 'busy');
  // The browser gets its turns: animation frames run while the program computes.
  const frames = await page.evaluate(() => new Promise((done) => {
    let count = 0;
    const frame = () => (++count === 5 ? done(count) : requestAnimationFrame(frame));
    requestAnimationFrame(frame);
  }));
  assert.equal(frames, 5);
  assert.match(await screenText(page), /^\[d\] \$K\(0,1\) +$/m);
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('Abbruch: Strg-C'));
  assert.equal(await state(page), 'busy');

  await page.keyboard.press('Control+c');
  await settled(page);
  assert.match(await screenText(page), /^\[d\] \$K\(0,1\) +\n.*Abbruch/m);
  assert.ok((await page.textContent('#status')).includes('Einfügen'));
  await typeScript(page, '2+3{Enter}');
  assert.match(await screenText(page), /^\[d\] 2\+3 +\n {7}5 /m);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('E ends the program, the screen stays, and the program starts again', async () => {
  const page = await openPage(session);
  assert.equal(await state(page), 'waiting');
  await typeScript(page, 'X=7{Enter}SAVE(KEEP){Enter}E{Enter}');
  assert.equal(await state(page), 'ended');
  assert.match(await screenText(page), /^\[d\] E +$/m);
  await typeScript(page, '1+1');  // an ended program takes no keys
  assert.match(await screenText(page), /^\[d\] E +$/m);
  assert.equal(await page.isVisible('#restart'), true);
  await page.keyboard.press('Enter');  // starts the program again
  await page.waitForFunction(() => document.body.dataset.state === 'waiting');
  await settled(page);
  assert.equal(await state(page), 'waiting');
  assert.equal(await page.isVisible('#restart'), false);
  const [title] = nativeBanner();
  assert.equal((await screenText(page)).slice(0, title.length), title);
  // A new run: X is gone, the workspace file is still there.
  await typeScript(page, 'X{Enter}LOAD(KEEP){Enter}X{Enter}');
  assert.match(await screenText(page), /\[d\] X +\n {7}7 /);
  await page.context().close();
});

test('the page asks for nothing outside its own files and runs no inline script', async () => {
  const context = await session.browser.newContext();
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = await openPage(session, { context });
  await typeScript(page, 'DRAW SIN(0,360){Enter}{Space}2+3{Enter}');
  for (const url of requests) assert.ok(url.startsWith(session.url), url);
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.head.appendChild(script);
    return window.inlineRan === true;
  });
  assert.equal(ran, false);
  await context.close();
});

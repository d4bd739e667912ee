// paste_test.mjs — long pastes typed completely in short slices, Ctrl-C
// during a paste, keys typed before the program is ready.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { runNative, settled, startBrowser, transcript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// A page that records the browser's long tasks from its start.
async function watchedPage() {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  const page = await context.newPage();
  await page.goto(session.url);
  await settled(page);
  await page.evaluate(() => { window.longTasks = []; });
  return page;
}

// The text as the browser pastes it into the page's key field.
const paste = (page, text) => page.evaluate((t) => {
  const data = new DataTransfer();
  data.setData('text/plain', t);
  document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
}, text);

// `count` lines counting A up, one slow integral among them, then A.
function countingLines(count) {
  const lines = ['\\i=20000', 'F(X)=X*SIN(X)+1', 'A=0'];
  for (let i = 0; i < count; ++i) lines.push(i === Math.floor(count / 2) ? '$F(0,10)' : 'A=A+1');
  lines.push('A');
  return lines;
}

for (const count of [1000, 10000]) {
  test(`a paste of ${count} lines runs every line, in short tasks, as natively`, async () => {
    const page = await watchedPage();
    const lines = countingLines(count);
    const begun = await page.evaluate(() => performance.now());
    await paste(page, lines.join('\r\n'));
    await page.waitForFunction(() => document.body.dataset.paste === 'running'
      || window.vorlixPage.pendingKeys() === 0);
    await settled(page, 120000);
    const whole = (await page.evaluate(() => performance.now())) - begun;
    await page.keyboard.press('Enter');  // the last line, pasted without its line end
    await settled(page);
    assert.equal(await transcript(page), runNative(`${lines.join('{Enter}')}{Enter}`));
    // A paste run at once is one long task as long as the paste; in slices
    // none comes near it, however slow or loaded the machine (which
    // stretches every slice alike). The long-task mark is 50 ms.
    const longest = Math.max(0, ...(await page.evaluate(() => window.longTasks)));
    assert.ok(longest < whole / 2, `longest task ${longest} ms of ${whole} ms`);
    assert.equal(await page.evaluate(() => document.body.dataset.paste), undefined);
    await page.context().close();
  });
}

test('a long paste shows its progress, and Ctrl-C stops it and drops the rest', async () => {
  const page = await watchedPage();
  const slow = ['\\i=1000', 'H(X)=X', 'G(X)=$H(0,X)', 'F(X)=$G(0,X)', 'K(X)=$F(0,X)', '$K(0,1)'];
  const rest = Array.from({ length: 5000 }, (_, i) => `B=${i}`);
  await paste(page, [...slow, ...rest, 'Z=99', ''].join('\n'));
  await page.waitForFunction(() => /Eingefügt: +[\d.]+ von 5.007 Zeilen/.test(document.getElementById('status').textContent));
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('Abbruch: Strg-C'));
  await page.keyboard.press('Control+c');
  await settled(page);
  const text = await transcript(page);
  assert.match(text, /\$K\(0,1\)\nAbbruch\n/);
  assert.doesNotMatch(text, /Z=99/);
  const left = Number((await page.textContent('#status')).match(/Abbruch: (\d+) Zeilen des Texts ausgelassen/)[1]);
  // What the machine had taken already still runs; the page drops the rest.
  const ran = (text.match(/^\[d\] B=/gm) || []).length;
  assert.equal(left + ran, rest.length + 1);
  assert.ok(left > rest.length - 20, `${left} lines left out`);
  // The next key clears the note; the calculator goes on.
  await page.keyboard.type('1');
  await page.waitForFunction(() => !document.getElementById('status').textContent.includes('ausgelassen'));
  await page.context().close();
});

test('keys typed before the program is ready are kept and delivered', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    document.addEventListener('DOMContentLoaded', () => {
      window.typedEarly = document.body.dataset.state;
      const keys = document.getElementById('keys');
      for (const key of ['7', '*', '6', 'Enter']) {
        keys.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      }
    });
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(session.url);
  await settled(page);
  assert.equal(await page.evaluate(() => window.typedEarly), 'starting');
  assert.equal(await transcript(page), runNative('7*6{Enter}'));
  assert.deepEqual(errors, []);
  await context.close();
});

// progress_test.mjs — long work on the page says how far it has come, in
// the terminal's words beside "Abbruch: Strg-C": a nested plot, a value
// table of 100,000 rows with the printer echo on, the LOAD of a workspace
// of 200,000 lines, and a paste of 10,000 lines, each far longer than the
// test watches it, stopped by Ctrl-C once its figures have risen. The
// figures rise, keep their width, change about ten times a second at most,
// and the plain status is back when the work stops.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openPage, screenText, settled, startBrowser, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const status = (page) => page.textContent('#status');

// Records every text the status line shows from now on, with its time.
const watchStatus = (page) => page.evaluate(() => {
  const line = document.getElementById('status');
  if (window.statusWatch) window.statusWatch.disconnect();
  window.statusLog = [];
  window.statusWatch = new MutationObserver(() => window.statusLog.push({ at: performance.now(), text: line.textContent }));
  window.statusWatch.observe(line, { childList: true, characterData: true, subtree: true });
  // What a screen reader is told of it.
  const said = document.getElementById('status-said');
  window.saidLog = [];
  window.saidWatch = new MutationObserver(() => window.saidLog.push(said.textContent));
  window.saidWatch.observe(said, { childList: true, characterData: true, subtree: true });
});

// The progress `pattern` (its group: the figure) in the recorded texts:
// shown at least twice, rising, in one width, and loosely no more often
// than ten times a second.
async function expectRising(page, pattern, what) {
  const log = await page.evaluate(() => window.statusLog);
  const shown = log.filter((entry) => pattern.test(entry.text));
  assert.ok(shown.length >= 2, `${what}: shown ${shown.length} times: ${JSON.stringify(log.slice(0, 5))}`);
  const figures = shown.map((entry) => Number(entry.text.match(pattern)[1].replace(/\./g, '')));
  for (let i = 1; i < figures.length; ++i) assert.ok(figures[i] >= figures[i - 1], `${what}: ${figures}`);
  assert.ok(figures.at(-1) > figures[0], `${what}: ${figures}`);
  const widths = new Set(shown.map((entry) => entry.text.match(pattern)[0].length));
  assert.equal(widths.size, 1, `${what}: widths ${[...widths]}`);
  const seconds = (shown.at(-1).at - shown[0].at) / 1000;
  assert.ok(shown.length - 1 <= seconds * 10 + 3, `${what}: ${shown.length} texts in ${seconds} s: ${JSON.stringify(shown)}`);
}

// Waits until the progress `pattern` has shown three times (a bound for a
// hang only: a slow machine takes long), then stops the work with Ctrl-C.
async function stopOnceShown(page, pattern) {
  await page.waitForFunction((source) => window.statusLog.filter((e) => new RegExp(source).test(e.text)).length >= 3,
    pattern.source, { timeout: 120000 });
  await page.keyboard.press('Control+c');
  await settled(page);
}

const nested = 'H(X)=X{Enter}G(X)=$H(0,X){Enter}F(X)=$G(0,X){Enter}K(X)=$F(0,X){Enter}\\i=150{Enter}L(X)=$H(0,X){Enter}';

test('DRAW, LIST and LOAD say how far they have come', async () => {
  const page = await openPage(session);
  await typeScript(page, nested);

  await watchStatus(page);
  await page.keyboard.type('DRAW K(0,1)');
  await page.keyboard.press('Enter');
  const draw = /^Abbruch: Strg-C · DRAW +(\d+) %$/;
  await stopOnceShown(page, draw);
  await expectRising(page, draw, 'DRAW');
  assert.match(await screenText(page), /^Abbruch +\n\[d\] +$/m);
  assert.equal(await status(page), 'Einfügen');

  await typeScript(page, '{Ctrl-P}');
  await watchStatus(page);
  await page.keyboard.type('LIST L(1,100000,1)');
  await page.keyboard.press('Enter');
  const list = /^Abbruch: Strg-C · LIST +([\d.]+) von 100\.000 · Druckerecho an$/;
  await stopOnceShown(page, list);
  await expectRising(page, list, 'LIST');
  assert.match(await screenText(page), /^Abbruch +$/m);
  assert.equal(await status(page), 'Einfügen · Druckerecho an');
  await typeScript(page, '{Ctrl-P}');

  const lines = ['\\i=200'];
  for (let i = 0; i < 200000; ++i) lines.push(`A=$H(0,${i % 97})`);
  await page.setInputFiles('#upload', { name: 'BIG.clc', mimeType: 'text/plain', buffer: Buffer.from(`${lines.join('\r\n')}\r\n`) });
  await page.locator('#files span.name', { hasText: 'BIG.clc' }).waitFor();
  await watchStatus(page);
  await page.keyboard.type('LOAD BIG');
  await page.keyboard.press('Enter');
  const load = /^Abbruch: Strg-C · LOAD +(\d+) %$/;
  await stopOnceShown(page, load);
  await expectRising(page, load, 'LOAD');
  assert.match(await screenText(page), /^Abbruch +\n\[d\] +$/m);
  assert.equal(await status(page), 'Einfügen');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a paste of 10,000 lines counts the lines it has typed until it is stopped', async () => {
  const page = await openPage(session);
  await typeScript(page, 'H(X)=X{Enter}\\i=60000{Enter}');
  await watchStatus(page);
  // Each line integrates, so that the paste takes long; it is stopped.
  const lines = Array.from({ length: 10000 }, (_, i) => `B=$H(0,${i})`);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, `${lines.join('\n')}\n`);
  const paste = /^Eingefügt: +([\d.]+) von 10\.000 Zeilen · Abbruch: Strg-C$/;
  await stopOnceShown(page, paste);
  await expectRising(page, paste, 'the paste');
  // The stop drops the rest of the paste and says so.
  const stopped = await status(page);
  assert.match(stopped, /^Abbruch: \d+ Zeilen des Texts ausgelassen · Einfügen$/);
  // The status region tells the paste once, not each new figure.
  const said = await page.evaluate(() => window.saidLog);
  assert.equal(said.filter((text) => text.startsWith('Eingefügt')).length, 1, JSON.stringify(said));
  assert.equal(said.at(-1), stopped);
  assert.equal(await page.getAttribute('#status', 'aria-live'), null);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

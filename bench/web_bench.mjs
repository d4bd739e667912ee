// web_bench.mjs — the figures of bench/web_bench.sh (run it through that).
import { spawnSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { Native, Site, nativeBytes, settled, startBrowser, typeScript } from '../tests/web/harness.mjs';

const runs = Number(process.env.RUNS || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const best = (xs) => Math.min(...xs);
const ms = (x) => `${x.toFixed(1)} ms`;

// Records, from before the page's own scripts run, when the program first
// waits, when a key event arrives and when the screen's text changes.
function recorder() {
  window.benchmark = { ready: null, keys: [], changes: [] };
  const observe = () => {
    new MutationObserver(() => {
      const state = document.body.dataset.state;
      if (state === 'waiting' && window.benchmark.ready === null) window.benchmark.ready = performance.now();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
    new MutationObserver(() => window.benchmark.changes.push(performance.now()))
      .observe(document.getElementById('screen'), { childList: true, subtree: true, characterData: true });
    document.addEventListener('keydown', () => window.benchmark.keys.push(performance.now()), true);
  };
  document.addEventListener('DOMContentLoaded', observe);
}

async function freshPage(session) {
  const context = await session.browser.newContext();
  await context.addInitScript(recorder);
  const page = await context.newPage();
  await page.goto(session.url);
  await settled(page);
  return page;
}

function timeNative(script, args = ['M']) {
  const input = Buffer.from(nativeBytes(script), 'utf8');
  const start = process.hrtime.bigint();
  spawnSync(Native, args, { input });
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// Pastes `text` into the page's key field; the milliseconds until every
// key is taken and the program waits again, and the longest task meanwhile.
function pasteOnPage(text) {
  return new Promise((done) => {
    const tasks = [];
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) tasks.push(entry.duration);
    });
    observer.observe({ type: 'longtask' });
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const start = performance.now();
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    const look = () => {
      if (document.body.dataset.state === 'waiting' && window.vorlixPage.pendingKeys() === 0) {
        const took = performance.now() - start;
        // Long tasks are reported after they end: one more turn for the last.
        setTimeout(() => {
          observer.disconnect();
          done({ took, longest: Math.max(0, ...tasks), count: tasks.length });
        }, 100);
        return;
      }
      setTimeout(look, 1);
    };
    look();
  });
}

const session = await startBrowser();
try {
  // 1. ready to type
  const ready = [];
  for (let i = 0; i < runs; ++i) {
    const page = await freshPage(session);
    ready.push(await page.evaluate(() => window.benchmark.ready));
    await page.context().close();
  }

  // 2. size
  const size = readdirSync(Site).reduce((sum, name) => sum + statSync(join(Site, name)).size, 0);

  // 3. the Simpson integral, page against native, both warmed up: the
  // first runs in a page also wait for the browser's optimising compiler.
  const setup = 'R{Enter}\\i=30000{Enter}F(X)=X*SIN(X)+1{Enter}';
  const web = [];
  let cold = 0;
  const integralPage = await freshPage(session);
  await typeScript(integralPage, setup);
  for (let i = 0; i < runs + 5; ++i) {
    await typeScript(integralPage, '$F(0,10)');
    const before = await integralPage.evaluate(() => window.benchmark.keys.length);
    await typeScript(integralPage, '{Enter}');
    const took = await integralPage.evaluate((k) => window.benchmark.changes.at(-1) - window.benchmark.keys[k], before);
    if (i === 0) cold = took;
    if (i >= 5) web.push(took);
  }
  await integralPage.context().close();
  const lines = setup.replaceAll('{Enter}', '\n');
  const repeat = 20;
  const native = [];
  for (let i = 0; i < runs; ++i) {
    const many = timeNative(`${lines}${'$F(0,10)\n'.repeat(repeat)}E\n`);
    native.push((many - timeNative(`${lines}E\n`)) / repeat);
  }

  // 4. key to screen
  const page = await freshPage(session);
  const delays = [];
  for (let i = 0; i < 200; ++i) {
    const key = i % 40 === 39 ? 'Control+y' : String((i % 9) + 1);
    const counts = await page.evaluate(() => [window.benchmark.keys.length, window.benchmark.changes.length]);
    await page.keyboard.press(key);
    const delay = await page.evaluate(([k, c]) => window.benchmark.changes[c] - window.benchmark.keys[k], counts);
    if (Number.isFinite(delay)) delays.push(delay);
  }
  await page.context().close();

  // 5. Ctrl-C during four nested integrals: until the program waits again.
  const stopPage = await freshPage(session);
  await typeScript(stopPage, '\\i=100{Enter}F(X)=X{Enter}G(X)=$F(0,X){Enter}H(X)=$G(0,X){Enter}K(X)=$H(0,X){Enter}$K(0,1)');
  await stopPage.keyboard.press('Enter');
  await stopPage.waitForTimeout(300);
  const stop = await stopPage.evaluate(() => new Promise((done) => {
    const start = performance.now();
    // Where typed keys arrive: the page's key field.
    document.getElementById('keys').dispatchEvent(new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true }));
    const look = () => {
      const waited = performance.now() - start;
      if (document.body.dataset.state === 'waiting') return done(waited);
      if (waited > 2000) return done(null);
      requestAnimationFrame(look);
    };
    look();
  }));
  await stopPage.context().close();

  // 6. a paste of 10,000 lines, page against native (the same keys in
  // prompt mode, less the program's start and end).
  const pasteLines = [];
  for (let i = 0; i < 10000; ++i) pasteLines.push(i % 10 === 0 ? `A${i % 7}=${i}*2` : `${i}+${i % 13}`);
  const pasteText = `${pasteLines.join('\n')}\n`;
  // One page, warmed up as for the integral: the first pastes also wait
  // for the browser's optimising compiler.
  const pasted = [];
  const pastePage = await freshPage(session);
  for (let i = 0; i < runs + 2; ++i) pasted.push(await pastePage.evaluate(pasteOnPage, pasteText));
  await pastePage.context().close();
  const pasteCold = pasted[0].took;
  const pasteNative = [];
  for (let i = 0; i < runs; ++i) {
    const keys = pasteText.replaceAll('\n', '{Enter}');
    pasteNative.push(timeNative(`${keys}E{Enter}`, []) - timeNative('E{Enter}', []));
  }
  const pasteBest = best(pasted.slice(2).map((p) => p.took));

  const ratio = best(web) / Math.max(best(native), 0.001);
  console.log(`ready to type        best ${ms(best(ready))}, median ${ms(median(ready))}   (target ≤ 1000 ms)`);
  console.log(`site size            ${size} bytes = ${(size / 1048576).toFixed(3)} MiB   (target ≤ 1 MiB)`);
  console.log(`Simpson, 30,001 f(x) page best ${ms(best(web))}, native best ${ms(best(native))}, ratio ${ratio.toFixed(2)}   (target ≤ 3)`);
  console.log(`                     first run in a new page ${ms(cold)} (before the optimising compiler)`);
  console.log(`Ctrl-C to stop       ${stop === null ? 'not stopped within 2 s' : ms(stop)}   (target ≤ 100 ms)`);
  console.log(`paste, 10,000 lines  page best ${ms(pasteBest)}, native best ${ms(best(pasteNative))}, ratio ${(pasteBest / Math.max(best(pasteNative), 0.001)).toFixed(2)}   (target ≤ 3)`);
  console.log(`                     first paste in a new page ${ms(pasteCold)}; longest task ${ms(Math.max(...pasted.map((p) => p.longest)))}, long tasks ${pasted.reduce((n, p) => n + p.count, 0)} in ${pasted.length} pastes   (target: none over 50 ms)`);
  console.log(`key to screen        median ${ms(median(delays))}, max ${ms(Math.max(...delays))} over ${delays.length} keys   (target ≤ 16 ms)`);
} finally {
  await session.close();
}

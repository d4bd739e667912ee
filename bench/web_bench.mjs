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

function timeNative(script) {
  const input = Buffer.from(nativeBytes(script), 'utf8');
  const start = process.hrtime.bigint();
  spawnSync(Native, ['M'], { input });
  return Number(process.hrtime.bigint() - start) / 1e6;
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

  const ratio = best(web) / Math.max(best(native), 0.001);
  console.log(`ready to type        best ${ms(best(ready))}, median ${ms(median(ready))}   (target ≤ 1000 ms)`);
  console.log(`site size            ${size} bytes = ${(size / 1048576).toFixed(3)} MiB   (target ≤ 1 MiB)`);
  console.log(`Simpson, 30,001 f(x) page best ${ms(best(web))}, native best ${ms(best(native))}, ratio ${ratio.toFixed(2)}   (target ≤ 3)`);
  console.log(`                     first run in a new page ${ms(cold)} (before the optimising compiler)`);
  console.log(`Ctrl-C to stop       ${stop === null ? 'not stopped within 2 s' : ms(stop)}   (target ≤ 100 ms)`);
  console.log(`key to screen        median ${ms(median(delays))}, max ${ms(Math.max(...delays))} over ${delays.length} keys   (target ≤ 16 ms)`);
} finally {
  await session.close();
}

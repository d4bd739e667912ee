// start_test.mjs — the start: the screen at its size and keys taken from
// the first moment on a slow connection; a start that fails says why; an
// unknown address offline is "not found"; the server compresses.
import assert from 'node:assert/strict';
import { cpSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Site, openPage, persistentContext, runNative, settled, startBrowser, tempFolder, transcript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test('on a slow connection the screen has its size at once and keeps the keys typed meanwhile', async () => {
  const context = await session.browser.newContext();
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 100 * 1024, uploadThroughput: 100 * 1024,
  });
  await page.goto(session.url, { waitUntil: 'commit' });
  await page.waitForSelector('#status');
  const early = await page.evaluate(() => ({
    state: document.body.dataset.state,
    height: document.getElementById('lcd').getBoundingClientRect().height,
    screen: document.getElementById('screen').textContent.trim(),
    status: document.getElementById('status').textContent,
  }));
  assert.equal(early.state, 'starting');
  assert.equal(early.screen, 'Rechner lädt …');
  assert.equal(early.status, 'Rechner lädt …');
  await page.keyboard.type('7*6');
  await page.keyboard.press('Enter');
  await page.keyboard.type('2+3');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'starting');  // typed before the program ran
  await settled(page, 120000);
  assert.equal(await transcript(page), runNative('7*6{Enter}2+3{Enter}'));
  assert.equal(await page.evaluate(() => document.getElementById('lcd').getBoundingClientRect().height), early.height);
  await context.close();
});

// A copy of the site with one file missing or replaced.
const Broken = [
  { what: 'no vorlix.wasm', file: 'vorlix.wasm', bytes: null, message: /^Der Rechner lädt nicht: vorlix\.wasm fehlt auf dem Server \(404\)\.$/ },
  { what: 'a page in place of vorlix.wasm', file: 'vorlix.wasm', bytes: '<!DOCTYPE html><p>nicht hier</p>', message: /vorlix\.wasm ist kein Programm/ },
  { what: 'a damaged vorlix.wasm', file: 'vorlix.wasm', bytes: '\0asm\x01\0\0\0\x7f\x7f\x7f', message: /vorlix\.wasm ist beschädigt/ },
  { what: 'no vorlix.js', file: 'vorlix.js', bytes: null, message: /vorlix\.js fehlt/ },
  { what: 'no part of the page\'s script', file: 'key_queue.js', bytes: null, message: /^Die Seite lädt nicht vollständig: key_queue\.js fehlt\./ },
];

test('a start that fails says why in words, with "Neu starten"', async () => {
  for (const c of Broken) {
    const folder = tempFolder();
    cpSync(Site, folder, { recursive: true });
    if (c.bytes === null) unlinkSync(join(folder, c.file));
    else writeFileSync(join(folder, c.file), Buffer.from(c.bytes, 'latin1'));
    const own = await startBrowser(folder);
    try {
      const page = await (await own.browser.newContext()).newPage();
      await page.goto(own.url);
      await page.waitForFunction(() => document.body.dataset.state === 'failed');
      assert.match(await page.textContent('#status'), c.message, c.what);
      if (c.file === 'vorlix.wasm') assert.equal(await page.isVisible('#restart'), true, c.what);
    } finally {
      await own.close();
      rmSync(folder, { recursive: true, force: true });
    }
  }
});

test('offline, an unknown address of the site is "not found", the page still loads; files come compressed', async () => {
  const own = await startBrowser();
  const profile = tempFolder();
  try {
    const context = await persistentContext(profile);
    const page = await openPage(own, { context });
    const wasm = await page.request.get(`${own.url}vorlix.wasm`, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(wasm.headers()['content-encoding'], 'gzip');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await own.stopServer();
    const response = await page.goto(`${own.url}nowhere/at/all`);
    assert.equal(response.status(), 404);
    assert.match(await page.textContent('body'), /nicht gefunden/);
    await page.goto(own.url);
    await settled(page);
    await context.close();
  } finally {
    await own.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// harness.mjs — the page in headless chromium, and the native program beside it.
//
// Scripts are written once for both: text with key names in braces,
// "2+3{Enter}". The page gets them as browser key presses; the native
// program (build/vorlix, headless) gets the bytes its keyboard would have
// delivered, on standard input.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';

import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const Root = resolve(here, '../..');
export const Site = process.env.VORLIX_SITE || join(Root, 'build-web/site');
export const Native = process.env.VORLIX_NATIVE || join(Root, 'build/vorlix');

// Each key: the browser's name for it and the bytes of the native keyboard.
export const Keys = {
  Enter: ['Enter', '\r'],
  Backspace: ['Backspace', '\x7f'],
  Esc: ['Escape', '\x1b'],
  Del: ['Delete', '\0\x53'],
  Ins: ['Insert', '\0\x52'],
  Home: ['Home', '\0\x47'],
  End: ['End', '\0\x4f'],
  Up: ['ArrowUp', '\0\x48'],
  Down: ['ArrowDown', '\0\x50'],
  Left: ['ArrowLeft', '\0\x4b'],
  Right: ['ArrowRight', '\0\x4d'],
  PgUp: ['PageUp', '\0\x49'],
  PgDn: ['PageDown', '\0\x51'],
  F1: ['F1', '\0\x3b'],
  'Ctrl-P': ['Control+p', '\x10'],
  'Ctrl-Y': ['Control+y', '\x19'],
  'Ctrl-C': ['Control+c', '\x03'],
  Space: [' ', ' '],
};

// [{text} | {key}] of a script.
export function parseScript(script) {
  const steps = [];
  const pattern = /\{([A-Za-z0-9-]+)\}|([^{]+)/g;
  for (const m of script.matchAll(pattern)) {
    if (m[1] !== undefined) {
      if (!(m[1] in Keys)) throw new Error(`unknown key {${m[1]}}`);
      steps.push({ key: m[1] });
    } else {
      steps.push({ text: m[2] });
    }
  }
  return steps;
}

export function nativeBytes(script) {
  return parseScript(script).map((s) => (s.key ? Keys[s.key][1] : s.text)).join('');
}

// Runs the native program headless on `script` in `folder` (a new empty
// one when not given); its standard output, as text.
export function runNative(script, { folder, env = {} } = {}) {
  const cwd = folder || mkdtempSync(join(tmpdir(), 'vorlix-native-'));
  const result = spawnSync(Native, [], {
    cwd,
    input: Buffer.from(nativeBytes(script), 'utf8'),
    env: { ...process.env, VORLIX_PRINTER: join(cwd, 'LPT1.txt'), ...env },
    timeout: 60000,
  });
  if (!folder) rmSync(cwd, { recursive: true, force: true });
  if (result.error) throw result.error;
  return result.stdout.toString('utf8');
}

// The banner's two lines, as the native program shows them before its first
// prompt: the program's own text (the native tests check its form).
let banner;
export function nativeBanner() {
  banner ??= runNative('').split('\n').slice(0, 2);
  return banner;
}

export function tempFolder() {
  return mkdtempSync(join(tmpdir(), 'vorlix-web-'));
}

// Debian's chromium, headless, quiet.
function launchOptions() {
  return {
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  };
}

// A browser profile of its own in `folder` (not incognito, as an installed
// app needs); close it before removing the folder.
export function persistentContext(folder) {
  return chromium.launchPersistentContext(folder, launchOptions());
}

// The site (`site`, a folder) on 127.0.0.1 and a headless chromium for it.
export async function startBrowser(site = Site) {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch(launchOptions());
  let serving = true;
  const stopServer = async () => {
    if (!serving) return;
    serving = false;
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  };
  return {
    url,
    browser,
    // The site gone, the browser still there (offline after a first visit).
    stopServer,
    async close() {
      await browser.close();
      await stopServer();
    },
  };
}

// A page in a fresh context (its own storage), ready to type. `context`
// reuses one, so that its storage is kept (a reload); `url` opens another
// address of the site.
export async function openPage(session, { context, url } = {}) {
  const ctx = context || (await session.browser.newContext({ acceptDownloads: true }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url || session.url);
  await settled(page);
  return page;
}

// Waits until the program waits with every key taken (or has ended).
export async function settled(page, timeout = 30000) {
  await page.waitForFunction(() => {
    const state = document.body.dataset.state;
    return state === 'ended' || (state === 'waiting' && window.vorlixPage.pendingKeys() === 0);
  }, null, { timeout });
}

export async function typeScript(page, script) {
  for (const step of parseScript(script)) {
    if (step.key) {
      await page.keyboard.press(Keys[step.key][0]);
    } else {
      await page.keyboard.type(step.text);
    }
  }
  await settled(page);
}

export const screenText = (page) => page.textContent('#screen');
export const transcript = (page) => page.evaluate(() => window.vorlixPage.transcript());

// Decodes PNG bytes in the page: width, height and the RGB of every pixel
// (a text of comma-separated numbers, row after row).
export async function pixels(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const rgb = [];
    for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
    return { width: bitmap.width, height: bitmap.height, rgb: rgb.join(',') };
  }, png.toString('base64'));
}

// A phone: 390 × 844 CSS pixels, touch, a finger as the main pointer.
export async function openPhone(session) {
  const context = await session.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  return openPage(session, { context });
}

// files_test.mjs — workspace files in the browser's storage, the files
// panel, the printer panel: held against the native program's files.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { openPage, runNative, settled, startBrowser, tempFolder, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// The file is listed and the storage has been written since.
async function saved(page, name) {
  await page.waitForFunction((file) => document.body.dataset.storage === 'saved' &&
    [...document.querySelectorAll('#files span.name')].some((e) => e.textContent === file), name);
}

async function downloadFrom(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// A file's button by the name a screen reader hears: the file's name and
// what the button does with it.
const fileButton = (name, action) => `#files li button[aria-label="${name} ${action}"]`;

// A workspace with the help text edited, umlauts and all sections.
const Workspace = 'Ä=5{Enter}F(X,Y)=X*Y+Ä{Enter}\\i=40{Enter}g{Enter}HEDI{Enter}Grüße{Enter}SAVE(W){Enter}';
const Reload = 'LOAD(W){Enter}v{Enter}f{Enter}s{Enter}?{Enter}{Space}';

test('a saved workspace survives a reload and loads as natively', async () => {
  const folder = tempFolder();
  const page = await openPage(session);
  await typeScript(page, Workspace);
  assert.equal(await transcript(page), runNative(Workspace, { folder }));
  await saved(page, 'W.clc');
  await page.reload();
  await settled(page);
  // The session is restored too; the files are what this test is about.
  await page.click('#session-empty');
  await settled(page);
  await typeScript(page, Reload);
  assert.equal(await transcript(page), runNative(Reload, { folder }));
  // Byte for byte what the native program wrote: CP437, CR LF.
  const file = await downloadFrom(page, fileButton('W.clc', 'herunterladen'));
  assert.equal(file.name, 'W.clc');
  assert.deepEqual(file.bytes, readFileSync(join(folder, 'W.clc')));
  await page.context().close();
});

test('an uploaded workspace loads, and saves again byte for byte', async () => {
  const folder = tempFolder();
  runNative(Workspace, { folder });
  const page = await openPage(session);
  await page.setInputFiles('#upload', { name: 'W.clc', mimeType: 'application/octet-stream', buffer: readFileSync(join(folder, 'W.clc')) });
  await page.locator('#files span.name', { hasText: 'W.clc' }).waitFor();
  const again = 'LOAD(W){Enter}v{Enter}SAVE(COPY){Enter}';
  await typeScript(page, again);
  assert.equal(await transcript(page), runNative(again, { folder }));
  const file = await downloadFrom(page, fileButton('COPY.clc', 'herunterladen'));
  assert.deepEqual(file.bytes, readFileSync(join(folder, 'COPY.clc')));
  await page.context().close();
});

test('the files panel shows names as text and deletes on request', async () => {
  const page = await openPage(session);
  // A name with markup in it: renamed to one that LOAD can name, and shown as text.
  const name = '<img src=x onerror=alert(1)>.clc';
  await page.setInputFiles('#upload', { name, mimeType: 'text/plain', buffer: Buffer.from('X=1\r\n') });
  await page.locator('#files span.name', { hasText: 'img_src_x_onerror_alert_1.clc' }).waitFor();
  assert.equal(await page.locator('#files img').count(), 0);
  assert.match(await page.textContent('#files-message'), /<img src=x onerror=alert\(1\)>\.clc heißt hier img_src_x_onerror_alert_1\.clc/);
  page.once('dialog', (dialog) => dialog.accept());
  await page.click(`#files li:has(span.name) button:text-is("Löschen")`);
  await page.locator('#files .empty').waitFor();
  await page.context().close();
});

test('the printer panel shows the echo and downloads it as text', async () => {
  const folder = tempFolder();
  const script = '{Ctrl-P}2+2{Enter}ÄÖ=1{Enter}v{Enter}{Ctrl-P}{Enter}';
  const page = await openPage(session);
  await typeScript(page, script);
  runNative(script, { folder });
  const printed = readFileSync(join(folder, 'LPT1.txt'));
  assert.equal(await page.textContent('#printer'), printed.toString('utf8'));
  const file = await downloadFrom(page, '#printer-download');
  assert.equal(file.name, 'LPT1.txt');
  assert.deepEqual(file.bytes, printed);
  await page.click('#printer-clear');
  assert.equal(await page.textContent('#printer'), '');
  await page.context().close();
});

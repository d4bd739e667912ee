// storage_test.mjs — workspace files across tabs, a full or blocked
// storage, names that leave the folder, upload names.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openPage, settled, startBrowser, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const listed = (page) => page.$$eval('#files span.name', (names) => names.map((n) => n.textContent));
async function lists(page, names) {
  await page.waitForFunction((want) => JSON.stringify([...document.querySelectorAll('#files span.name')]
    .map((n) => n.textContent)) === JSON.stringify(want), names);
}
// The transcript's text after the point `mark` (its length before), as
// lines: the prompt before a typed line dropped, results without blanks.
const since = async (page, mark) => (await transcript(page)).slice(mark)
  .replace(/^\[d\] ?/gm, '').split('\n').map((line) => line.trim()).filter((line) => line !== '');
const mark = async (page) => (await transcript(page)).length;

test('tabs keep each other\'s files, ask before replacing one, and every panel follows', async () => {
  const context = await session.browser.newContext();
  const [a, b, c] = [await openPage(session, { context }), await openPage(session, { context }), await openPage(session, { context })];
  await typeScript(a, 'X=1{Enter}SAVE ONE{Enter}');
  await typeScript(b, 'X=2{Enter}SAVE TWO{Enter}');
  for (const page of [a, b, c]) await lists(page, ['ONE.clc', 'TWO.clc']);

  // B saves the name A created: the question comes, and "n" leaves A's file.
  let at = await mark(b);
  await typeScript(b, 'SAVE ONE{Enter}n');
  assert.deepEqual(await since(b, at), ['SAVE ONE', 'Datei existiert, überschreiben? (j/n)']);
  // C replaces it after a yes; A's LOAD reads C's bytes.
  await typeScript(c, 'X=3{Enter}SAVE ONE{Enter}j');
  at = await mark(a);
  await typeScript(a, 'LOAD ONE{Enter}X{Enter}');
  assert.deepEqual(await since(a, at), ['LOAD ONE', 'X', '3']);

  // A deletes TWO: gone from every panel, and B's LOAD fails.
  a.once('dialog', (dialog) => dialog.accept());
  await a.click('#files li button[aria-label="TWO.clc löschen"]');
  for (const page of [a, b, c]) await lists(page, ['ONE.clc']);
  at = await mark(b);
  await typeScript(b, 'LOAD TWO{Enter}');
  assert.deepEqual(await since(b, at), ['LOAD TWO', 'laden fehlgeschlagen']);

  // After a reload every tab finds what all of them stored.
  await b.reload();
  await settled(b);
  assert.deepEqual(await listed(b), ['ONE.clc']);
  await context.close();
});

test('a full storage fails the SAVE, says so and offers the workspace', async () => {
  const context = await session.browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const origin = new URL(session.url).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await page.goto(session.url);
  await settled(page);
  const at = await mark(page);
  await typeScript(page, 'A=2{Enter}F(X)=X*X+A{Enter}SAVE NEW{Enter}A{Enter}');
  assert.deepEqual(await since(page, at), ['A=2', '2', 'F(X)=X*X+A', 'SAVE NEW', 'speichern fehlgeschlagen', 'A', '2']);
  assert.deepEqual(await listed(page), []);
  assert.match(await page.textContent('#storage-note'), /NEW\.clc ist nicht gespeichert/);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#failed-download')]);
  assert.equal(download.suggestedFilename(), 'NEW.clc');
  // With room again the same SAVE is stored, and the note says so.
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await typeScript(page, 'SAVE NEW{Enter}');
  await lists(page, ['NEW.clc']);
  assert.match(await page.textContent('#storage-note'), /bleiben in diesem Browser gespeichert/);
  assert.equal(await page.isHidden('#failed-download'), true);
  await context.close();
});

test('a storage that is refused or never answers: SAVE fails, Ctrl-C ends the wait', async () => {
  for (const [kind, note, script] of [
    ['refused', /nicht verfügbar/, () => { IDBFactory.prototype.open = () => { throw new DOMException('no storage here', 'SecurityError'); }; }],
    ['silent', /antwortet nicht/, () => { IDBFactory.prototype.open = () => ({}); }],
  ]) {
    const context = await session.browser.newContext();
    await context.addInitScript(script);
    const page = await openPage(session, { context });
    assert.match(await page.textContent('#storage-note'), note, kind);
    if (kind === 'refused') {
      const at = await mark(page);
      await typeScript(page, 'SAVE W{Enter}LOAD W{Enter}');
      assert.deepEqual(await since(page, at), ['SAVE W', 'speichern fehlgeschlagen', 'LOAD W', 'laden fehlgeschlagen']);
    } else {
      await page.keyboard.type('SAVE W');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.body.dataset.state === 'busy');
      await page.keyboard.press('Control+c');
      await settled(page, 5000);
      assert.match(await transcript(page), /SAVE W\nspeichern fehlgeschlagen\n/);
      const at = await mark(page);
      await typeScript(page, '1+1{Enter}');
      assert.deepEqual(await since(page, at), ['1+1', '2']);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

test('names that leave the workspace folder are refused; SAVE without a name writes .clc', async () => {
  const page = await openPage(session);
  const at = await mark(page);
  await typeScript(page, 'SAVE ../UP{Enter}SAVE /tmp/ABS{Enter}SAVE A/B{Enter}LOAD ../UP{Enter}LOAD /printer/LPT1.txt{Enter}X=7{Enter}SAVE{Enter}X={Enter}LOAD{Enter}X{Enter}');
  assert.deepEqual(await since(page, at), ['SAVE ../UP', 'speichern fehlgeschlagen', 'SAVE /tmp/ABS', 'speichern fehlgeschlagen',
    'SAVE A/B', 'speichern fehlgeschlagen', 'LOAD ../UP', 'laden fehlgeschlagen', 'LOAD /printer/LPT1.txt', 'laden fehlgeschlagen',
    'X=7', '7', 'SAVE', 'X=', 'LOAD', 'X', '7']);
  await lists(page, ['.clc']);
  await page.context().close();
});

test('uploaded files get names that LOAD can name', async () => {
  const page = await openPage(session);
  const cases = [
    ['My Work (2).clc', 'My_Work_2.clc', 'LOAD My_Work_2'],
    ['notes', 'notes.clc', 'LOAD notes'],
    ['a=b.clc', 'a_b.clc', 'LOAD a_b'],
    ['.hidden.clc', '_hidden.clc', 'LOAD _hidden'],
    ['Grüße.TXT', 'Grüße.TXT', 'LOAD Grüße.TXT'],
    ['Łódź.clc', 'ód.clc', 'LOAD ód'],
  ];
  for (const [i, [name, kept, load]] of cases.entries()) {
    await page.setInputFiles('#upload', { name, mimeType: 'text/plain', buffer: Buffer.from(`V${i}=${i + 10}\r\n`) });
    await page.locator('#files span.name', { hasText: kept }).waitFor();
    await page.waitForFunction(() => document.body.dataset.storage === 'saved');
    const at = await mark(page);
    await typeScript(page, `${load}{Enter}V${i}{Enter}`);
    assert.deepEqual(await since(page, at), [load, `V${i}`, `${i + 10}`], name);
  }
  // A name that is too long for a LOAD line is refused.
  await page.setInputFiles('#upload', { name: `${'L'.repeat(80)}.clc`, mimeType: 'text/plain', buffer: Buffer.from('X=1\r\n') });
  await page.waitForFunction(() => /dieser Name geht nicht/.test(document.getElementById('files-message').textContent));
  assert.equal((await listed(page)).length, cases.length);
  await page.context().close();
});

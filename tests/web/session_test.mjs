// session_test.mjs — the workspace kept across a reload: restored silently
// before the first prompt, kept by E and "Neu starten", dropped by "Leer
// beginnen", never among the files; two tabs; a storage that refuses it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openPage, runNative, settled, startBrowser, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const Work = 'A=5{Enter}F(X)=X*2{Enter}';
const Check = 'A{Enter}F(3){Enter}';
const note = (page) => page.evaluate(() => {
  const box = document.getElementById('session-note');
  return box.hidden ? '' : document.getElementById('session-text').textContent;
});
// What `script` shows after a start with the workspace Work.
const restored = (script) => runNative(Work + script).split('[d] F(X)=X*2\n')[1];

test('a reload, E and "Neu starten" keep the workspace; "Leer beginnen" drops it', async () => {
  const page = await openPage(session);
  assert.equal(await note(page), '');
  await typeScript(page, Work);
  await page.reload();
  await settled(page);
  // Silent: the start reads as a fresh one, the note says what happened.
  assert.equal(await transcript(page), runNative(''));
  assert.equal(await note(page), 'Arbeitsbereich der letzten Sitzung wiederhergestellt.');
  await typeScript(page, Check);
  assert.ok((await transcript(page)).endsWith(restored(Check)));
  assert.deepEqual(await page.$$eval('#files span.name', (names) => names.length), 0);  // not a file

  await typeScript(page, 'B=7{Enter}E{Enter}');
  await page.click('#restart');
  await settled(page);
  await typeScript(page, 'B{Enter}');
  assert.match(await transcript(page), /\[d\] B\n {7}7 /);

  await page.click('#session-empty');
  await settled(page);
  assert.equal(await note(page), '');
  await typeScript(page, 'A{Enter}');
  assert.equal(await transcript(page), runNative('A{Enter}'));
  await page.reload();
  await settled(page);
  assert.equal(await note(page), '');
  await page.context().close();
});

test('a reload restores its own tab\'s work; a new tab the work changed last', async () => {
  const context = await session.browser.newContext();
  const first = await openPage(session, { context });
  await typeScript(first, 'A=1{Enter}');
  const second = await openPage(session, { context });
  await typeScript(second, 'A=2{Enter}');
  await first.reload();
  await settled(first);
  await typeScript(first, 'A{Enter}');
  assert.match(await transcript(first), /\[d\] A\n {7}1 /);
  const third = await openPage(session, { context });
  await typeScript(third, 'A{Enter}');
  assert.match(await transcript(third), /\[d\] A\n {7}2 /);
  await context.close();
});

test('a storage that refuses the session says so and leaves the calculator alone', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  const page = await openPage(session, { context });
  await typeScript(page, `${Work}${Check}`);
  assert.equal(await transcript(page), runNative(`${Work}${Check}`));
  assert.match(await note(page), /nimmt die Sitzung nicht an/);
  assert.deepEqual(page.errors, []);
  await context.close();
});

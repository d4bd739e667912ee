// lifecycle_test.mjs — offline after the first visit and installable,
// restart without the network, the printer across a restart, the status
// after E, a page opened as a file, a workspace shared by link.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Site, openPage, persistentContext, settled, startBrowser, tempFolder, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const mark = async (page) => (await transcript(page)).length;
const since = async (page, at) => (await transcript(page)).slice(at);

test('the printer panel lasts across "Neu starten"; after E the status says only that it ended', async () => {
  const page = await openPage(session);
  await typeScript(page, '{Ctrl-P}2+2{Enter}{Ctrl-P}E{Enter}');
  assert.equal(await page.textContent('#status'), 'Rechner beendet');
  const printed = await page.textContent('#printer');
  assert.match(printed, /2\+2/);
  await page.click('#restart');
  await settled(page);
  await typeScript(page, '{Ctrl-P}3+3{Enter}{Ctrl-P}');
  const both = await page.textContent('#printer');
  assert.ok(both.startsWith(printed) && /3\+3/.test(both.slice(printed.length)), both);
  await page.click('#printer-clear');
  assert.equal(await page.textContent('#printer'), '');
  await page.context().close();
});

test('a page opened as a file says how to serve it, and keys do nothing', async () => {
  const page = await (await session.browser.newContext()).newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`file://${join(Site, 'index.html')}`);
  await page.waitForFunction(() => document.body.dataset.state === 'unserved');
  assert.match(await page.textContent('#status'), /muss von einem Webserver kommen.*bash scripts\/web --serve/);
  await page.keyboard.type('2+3');
  await page.keyboard.press('Enter');
  assert.deepEqual(errors, []);
  await page.context().close();
});

test('after the first visit the page is installable, and reloads and restarts with no server', async () => {
  const own = await startBrowser();
  const profile = tempFolder();
  try {
    const context = await persistentContext(profile);
    const page = await openPage(own, { context });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await page.request.get(`${own.url}manifest.webmanifest`)).json();
    assert.equal(manifest.display, 'standalone');

    // "Neu starten" uses the program compiled already: it fetches nothing.
    const fetched = [];
    page.on('request', (request) => fetched.push(request.url()));
    await typeScript(page, 'E{Enter}');
    await page.click('#restart');
    await settled(page);
    assert.deepEqual(fetched.filter((url) => url.endsWith('.wasm')), []);

    await own.stopServer();
    await page.reload();
    await settled(page);
    let at = await mark(page);
    await typeScript(page, '2+3{Enter}E{Enter}');
    assert.match(await since(page, at), /2\+3\n {7}5 /);
    await page.click('#restart');
    await settled(page);
    at = await mark(page);
    await typeScript(page, 'SQRT(16){Enter}');
    assert.match(await since(page, at), /SQRT\(16\)\n {7}4 /);
    // A new tab of the site, offline too.
    const again = await openPage(own, { context });
    assert.match(await transcript(again), /Vorlix V 3\.1b/);
    await context.close();
  } finally {
    await own.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// A workspace with settings, variables, functions and the help text.
const Workspace = 'r{Enter}\\i=40{Enter}Ä=5{Enter}F(X,Y)=X*Y+Ä{Enter}G(X)=F(X,2){Enter}HEDI{Enter}Grüße{Enter}';
const Listings = 'v{Enter}f{Enter}s{Enter}?{Enter}{Space}';

test('a shared link opens in a fresh browser: the question first, then the same workspace', async () => {
  const sender = await openPage(session);
  await typeScript(sender, Workspace);
  await sender.click('#link-copy');
  await sender.waitForFunction(() => !document.getElementById('link-message').hidden);
  const link = sender.url();
  assert.match(link, /#w=[A-Za-z0-9_-]+$/);
  let at = await mark(sender);
  await typeScript(sender, Listings);
  const listed = (await since(sender, at)).replace(/^\[[rdg]\]/gm, '');

  const receiver = await openPage(session, { url: link });
  await receiver.locator('#link-offer').waitFor();
  assert.match(await receiver.textContent('#link-offer'), /Arbeitsbereich aus dem Link laden\? \(j\/n\)/);
  assert.doesNotMatch(await transcript(receiver), /LOAD/);  // nothing ran before the yes
  await receiver.click('#link-yes');
  await settled(receiver);
  assert.match(await transcript(receiver), /LOAD\(\/link\/LINK\)\n\[r\]$/);
  at = await mark(receiver);
  await typeScript(receiver, Listings);
  assert.equal((await since(receiver, at)).replace(/^\[[rdg]\]/gm, ''), listed);
  assert.deepEqual(await receiver.$$eval('#files span.name', (names) => names.length), 0);  // nothing stored
  assert.equal(new URL(receiver.url()).hash, '');

  // "Nein": nothing loaded.
  const declined = await openPage(session, { url: link });
  await declined.click('#link-no');
  at = await mark(declined);
  await typeScript(declined, 'v{Enter}');
  assert.doesNotMatch(await since(declined, at), /Ä/);
  for (const page of [sender, receiver, declined]) await page.context().close();
});

test('a malformed or oversized link is refused with a message and changes nothing', async () => {
  for (const [fragment, message] of [
    ['#w=@@@not-base64', /keinen lesbaren Arbeitsbereich/],
    ['#w=AAAAAAAA', /keinen lesbaren Arbeitsbereich/],
    [`#w=${'A'.repeat(9000)}`, /zu lang/],
  ]) {
    const page = await openPage(session, { url: `${session.url}${fragment}` });
    await page.waitForFunction(() => !document.getElementById('link-message').hidden);
    assert.match(await page.textContent('#link-message'), message);
    assert.equal(await page.isHidden('#link-offer'), true);
    assert.match(await transcript(page), /Ende: e <─┘\n\n\[d\]$/);
    await page.context().close();
  }
});

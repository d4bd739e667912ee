// lifecycle_test.mjs — offline after the first visit and installable,
// restart without the network, the printer across a restart, the status
// after E, a page opened as a file, a workspace shared by link.
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Site, nativeBanner, openPage, persistentContext, settled, startBrowser, tempFolder, transcript, typeScript } from './harness.mjs';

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
    const shown = await transcript(again);
    assert.ok(shown.includes(nativeBanner()[0]), shown);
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
    const shown = await transcript(page);
    assert.ok(shown.endsWith(`${nativeBanner()[1]}\n\n[d]`), shown);
    await page.context().close();
  }
});

// The link of `text` (a workspace file's lines), made by the page's own code.
const linkOf = (page, text) => page.evaluate(async (lines) =>
  `${location.href.split('#')[0]}${await window.VorlixShare.fragment(new TextEncoder().encode(lines))}`, text);

test('the link question takes j and n; a link set on the open page is offered too; the address forgets it', async () => {
  const page = await openPage(session);
  const link = await linkOf(page, 'A=5\r\n');
  for (const [answer, loaded] of [['j', true], ['N', false]]) {
    const other = await openPage(session, { url: link });
    await other.locator('#link-offer').waitFor();
    await other.keyboard.press(answer);
    await settled(other);
    assert.equal(await other.isHidden('#link-offer'), true, answer);
    assert.equal(new URL(other.url()).hash, '', answer);
    const at = await mark(other);
    await typeScript(other, 'A{Enter}');
    // "n" is the question's answer, not a key for the calculator.
    assert.match(await since(other, at), loaded ? /^ A\n {7}5 / : /^ A\nFehler: unbekannte Variable/, answer);
    await other.context().close();
  }
  // Pasted into the address of the open page.
  await page.evaluate((url) => { location.href = url; }, link);
  await page.locator('#link-offer').waitFor();
  await page.keyboard.press('Enter');  // on the focused "Ja, laden"
  await settled(page);
  await typeScript(page, 'A{Enter}');
  assert.match(await transcript(page), /\[d\] A\n {7}5 /);
  assert.equal(new URL(page.url()).hash, '');
  await page.context().close();
});

test('an empty workspace makes no link, and an empty link says plainly that it holds nothing', async () => {
  const page = await openPage(session);
  await page.click('#link-copy');
  await page.waitForFunction(() => !document.getElementById('link-message').hidden);
  assert.equal(await page.textContent('#link-message'), 'Der Arbeitsbereich ist leer: es gibt nichts zu teilen.');
  assert.equal(new URL(page.url()).hash, '');
  const empty = await openPage(session, { url: await linkOf(page, '') });
  await empty.waitForFunction(() => !document.getElementById('link-message').hidden);
  assert.equal(await empty.textContent('#link-message'), 'Der Link enthält einen leeren Arbeitsbereich: nichts zu laden.');
  assert.equal(await empty.isHidden('#link-offer'), true);
  for (const p of [page, empty]) await p.context().close();
});

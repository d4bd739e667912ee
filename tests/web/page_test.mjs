// page_test.mjs — scripts typed on the page, held against the native program.
//
// For each script the page's transcript (the teletype text) must equal what
// the native program writes headless for the same keys, and the page's own
// screen and status must show what the script is about.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Keys, openPage, runNative, screenText, startBrowser, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const variables = 'A=1{Enter}B=2{Enter}C=3{Enter}D=4{Enter}E1=5{Enter}F=6{Enter}G=7{Enter}';

// script, then what the screen (a pattern) and the status line show at the end.
const Scripts = [
  { name: 'an expression', script: '2+3{Enter}', screen: /\[d\] 2\+3 *\n {7}5 /, status: 'Einfügen' },
  { name: 'errors', script: '1/0{Enter}SQRT(-4){Enter}2#3{Enter}(1{Enter}9E99{Enter}' },
  { name: 'variables, LE and a line that continues from it',
    script: 'X=2*PI{Enter}X{Enter}*2{Enter}r{Enter}SIN(X/4){Enter}', screen: /^\[r\] +$/m },
  { name: 'umlauts and CP437 characters typed', script: 'Ä=1{Enter}Ä+ß{Enter}§{Enter}' },
  { name: 'look-alikes read as ASCII, characters CP437 lacks as ■',
    script: '2−3{Enter}5×2{Enter}2€3{Enter}♪{Enter}', screen: /^\[d\] ■ +$/m },
  { name: 'editor keys',
    script: '12345{Left}{Left}{Backspace}9{Home}{Del}{End}0{Ins}{Left}7{Enter}{Ins}' },
  { name: 'overwrite mode in the status', script: '{Ins}', status: 'Überschreiben' },
  { name: 'Esc and Ctrl-Y', script: '123{Esc}4{Enter}56{Ctrl-Y}7{Enter}' },
  { name: 'a long line scrolls inside the field',
    script: '1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20{Home}', screen: /^\[d\] 1\+2.+► $/m },
  { name: 'history', script: '1+1{Enter}2+2{Enter}{Up}{Up}{Enter}{Up}{Down}{Down}{Enter}' },
  { name: 'the help window closed by a key that stays typed', script: '?{Enter}A{Backspace}1{Enter}' },
  { name: 'the help window while it waits', script: '?{Enter}', screen: /^─ Hilfe ──/, status: 'weiter: beliebige Taste' },
  { name: 'F1 inside the editor', script: '2*{F1}3{Enter}' },
  { name: 'HEDI writes the help text', script: 'HEDI{Enter}XY{Down}{Right}Z{Enter}?{Enter}', screen: /^XY/ },
  { name: 'HEDI left with Esc', script: 'HEDI{Enter}XY{Esc}?{Enter}', screen: /^─ Hilfe/ },
  { name: 'mehr.. while it waits', script: `${variables}v{Enter}`, screen: /^mehr\.\. +$/m, status: 'weiter: beliebige Taste' },
  { name: 'mehr.. answered', script: `${variables}v{Enter}{Space}{Enter}` },
  { name: 'a yes/no question asked again', script: 'SAVE(T){Enter}SAVE(T){Enter}x', status: 'j/n' },
  { name: 'a yes/no question answered', script: 'SAVE(T){Enter}SAVE(T){Enter}xn1{Enter}' },
  { name: 'LIST with its pause', script: 'F(X)=X^2{Enter}LIST F(0,10,1){Enter}{Space}' },
  { name: 'function and settings lists', script: 'F(X,Y)=X*Y{Enter}\\i=40{Enter}f{Enter}s{Enter}' },
  { name: 'DRAW and the key that ends it', script: 'DRAW SIN(0,360){Enter}{Space}1{Enter}' },
  { name: 'an undefined plot', script: 'F(X)=SQRT(-1){Enter}DRAW F(0,1){Enter}' },
  { name: 'EDFU', script: 'F(X)=X+1{Enter}EDFU F{Enter}{End}0{Enter}F(1){Enter}' },
  { name: 'printer echo with Ctrl-P', script: '{Ctrl-P}2+2{Enter}', status: 'Druckerecho an' },
  { name: 'Ctrl-C at a wait is the key it is', script: '12{Ctrl-C}3{Enter}' },
  { name: 'a nesting too deep', script: 'F()=F+1{Enter}F{Enter}' },
];

for (const c of Scripts) {
  test(`page as native: ${c.name}`, async () => {
    const page = await openPage(session);
    await typeScript(page, c.script);
    assert.equal(await transcript(page), runNative(c.script));
    if (c.screen) assert.match(await screenText(page), c.screen);
    if (c.status) assert.ok((await page.textContent('#status')).includes(c.status));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

// The page's named keys take their bytes from the program's key table: each
// must be what the native keyboard delivers for the same key (its
// Backspace 127 is the machine's Backspace 8), and the keys the page leaves
// to the browser send nothing.
test('each named key sends the bytes of the native keyboard, from the program', async () => {
  const expected = {};
  for (const [browser, native] of Object.values(Keys)) {
    if (browser.startsWith('Control+') || browser === ' ') continue;
    expected[browser] = native === '\x7f' ? [8] : [...Buffer.from(native, 'latin1')];
  }
  for (const n of [2, 3, 4, 6, 7, 8, 9, 10]) expected[`F${n}`] = [0, 0x3b + n - 1];
  for (const browser of ['F5', 'F11', 'F12', 'Tab', 'Shift', 'toString']) expected[browser] = null;
  const page = await openPage(session);
  const sent = await page.evaluate((names) => Object.fromEntries(names.map((name) => [name, window.vorlixPage.keyBytes(name)])),
    Object.keys(expected));
  assert.deepEqual(sent, expected);
  await page.context().close();
});

test('the screen is eight lines of forty characters', async () => {
  const page = await openPage(session);
  await typeScript(page, 'HEDI{Enter}{Ctrl-Y}{Enter}?{Enter}');
  const rows = (await screenText(page)).split('\n');
  assert.equal(rows.length, 8);
  for (const row of rows) assert.equal([...row].length, 40);
  await page.context().close();
});

test('pasted text becomes keys, line ends Enter', async () => {
  const page = await openPage(session);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '6*7\r\nX=ö\n');
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await typeScript(page, '');
  assert.equal(await transcript(page), runNative('6*7{Enter}X=ö{Enter}'));
  await page.context().close();
});

test('an on-screen keyboard types through input events', async () => {
  const page = await openPage(session);
  await page.evaluate(() => {
    const field = document.getElementById('keys');
    const send = (inputType, data) => field.dispatchEvent(new InputEvent('input', { inputType, data, bubbles: true }));
    send('insertText', '4+5');
    send('deleteContentBackward', null);
    send('insertText', '6');
    send('insertLineBreak', null);
  });
  await typeScript(page, '');
  assert.equal(await transcript(page), runNative('4+6{Enter}'));
  await page.context().close();
});

test('typed markup stays text', async () => {
  const page = await openPage(session);
  await typeScript(page, '<b>x</b><img src=x>');
  assert.equal(await page.locator('#screen b, #screen img').count(), 0);
  assert.match(await screenText(page), /<b>x<\/b><img src=x>/);
  await page.context().close();
});

test('stream mode types lines with echo on the screen', async () => {
  const page = await openPage(session);
  const long = '1+'.repeat(20) + '1';  // 41 characters: the echo wraps
  await typeScript(page, `M{Enter}2+3{Enter}${long}X{Backspace}{Backspace}{Backspace}2{Enter}`);
  const screen = await screenText(page);
  assert.match(screen, /^2\+3 +\n {7}5 /m);
  // 39 characters kept and a 2: the row is full, the echo had wrapped and
  // Backspace went back across the wrap.
  assert.match(screen, /^(1\+){19}12\n {40}\n {6}31 /m);
  assert.ok((await page.textContent('#status')).includes('Zeileneingabe'));
  await typeScript(page, 'M{Enter}');
  assert.match(await screenText(page), /^\[d\] +$/m);
  await page.context().close();
});

test('keys typed after a click on a page button reach the calculator', async () => {
  const page = await openPage(session);
  await page.click('#printer-clear');
  await typeScript(page, '7*6{Enter}');
  assert.match(await screenText(page), /^\[d\] 7\*6 +\n +42 /m);
  await page.context().close();
});

// phone_test.mjs — the page on a phone: text from an on-screen keyboard and
// its input method, the touch key row, the screen above the keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { nativeBanner, openPage, openPhone, parseScript, runNative, screenText, settled, startBrowser, transcript, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// The touch row's button for a key of a script.
const TouchKey = {
  Enter: 'Enter', Esc: 'Escape', Del: 'Delete', Ins: 'Insert', Home: 'Home', End: 'End',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', F1: 'F1',
  'Ctrl-P': 'Ctrl-P', 'Ctrl-Y': 'Ctrl-Y', 'Ctrl-C': 'Ctrl-C',
};
const tapKey = (page, key) => page.tap(`#touch-keys button[data-key="${TouchKey[key]}"]`);

// A phone whose keyboard is open on the screen.
async function phone() {
  const page = await openPhone(session);
  await page.tap('#lcd');
  page.cdp = await page.context().newCDPSession(page);
  return page;
}

// What a phone's keyboard does: ['compose', text] shows a composition (as
// the keyboard has it so far), ['commit', text] ends it with that text or
// inserts text with no composition, ['key', name] taps the touch row.
async function play(page, actions) {
  for (const [what, value] of actions) {
    if (what === 'compose') {
      await page.cdp.send('Input.imeSetComposition', { text: value, selectionStart: value.length, selectionEnd: value.length });
    } else if (what === 'commit') {
      await page.cdp.send('Input.insertText', { text: value });
    } else {
      await tapKey(page, value);
    }
  }
  await settled(page);
}

const Compositions = [
  { name: 'a word composed letter by letter',
    actions: [['compose', 'S'], ['compose', 'SI'], ['compose', 'SIN'], ['commit', 'SIN'], ['commit', '(30)'], ['key', 'Enter']],
    script: 'SIN(30){Enter}' },
  { name: 'a word the keyboard corrected before it committed it',
    actions: [['compose', 'S'], ['compose', 'SI'], ['compose', 'SIM'], ['commit', 'SIN'], ['commit', '(90)'], ['key', 'Enter']],
    script: 'SIN(90){Enter}' },
  { name: 'a composition shortened and grown again',
    actions: [['compose', 'CO'], ['compose', 'COT'], ['compose', 'CO'], ['compose', 'COS'], ['commit', 'COS'], ['commit', '(0)'], ['key', 'Enter']],
    script: 'COS(0){Enter}' },
  { name: 'words and signs in turn',
    actions: [['compose', '2'], ['commit', '2'], ['commit', '+'], ['compose', 'P'], ['compose', 'PI'], ['commit', 'PI'], ['key', 'Enter']],
    script: '2+PI{Enter}' },
  { name: 'inserted text with line ends, as a clipboard suggestion arrives',
    actions: [['commit', '6*7\n8*9\r\nX=ö\n']], script: '6*7{Enter}8*9{Enter}X=ö{Enter}' },
  { name: 'a touch key while a word is composed comes after the word',
    actions: [['compose', '1'], ['compose', '12'], ['key', 'Enter'], ['commit', '12'], ['commit', '3'], ['key', 'Enter']],
    script: '12{Enter}3{Enter}' },
];

for (const c of Compositions) {
  test(`phone keyboard: ${c.name}`, async () => {
    const page = await phone();
    await play(page, c.actions);
    assert.equal(await transcript(page), runNative(c.script));
    assert.equal(await page.inputValue('#keys'), '');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

test('a paste from a phone\'s menu arrives with its line ends', async () => {
  const page = await phone();
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '4+5\n2^10\r\n');
    document.getElementById('keys').dispatchEvent(new InputEvent('beforeinput', {
      inputType: 'insertFromPaste', dataTransfer: data, bubbles: true, cancelable: true,
    }));
  });
  await settled(page);
  assert.equal(await transcript(page), runNative('4+5{Enter}2^10{Enter}'));
  await page.context().close();
});

// Every key of the touch row, in a script whose transcript shows its effect.
const TouchScript = '1+1{Enter}23{Left}{Left}4{Home}5{End}6{Enter}{Up}{Up}{Down}{Enter}'
  + '78{Left}{Del}9{Ins}{Left}0{Ins}{Enter}99{Esc}3{Enter}12{Ctrl-Y}4{Enter}'
  + '12{Left}{Left}{Right}3{Enter}2*{F1}3{Enter}{Ctrl-P}5{Enter}12{Ctrl-C}3{Enter}';

test('every touch key sends the bytes of the same key on a keyboard', async () => {
  const page = await phone();
  await playScript(page, TouchScript);
  const used = new Set(parseScript(TouchScript).filter((s) => s.key).map((s) => TouchKey[s.key]));
  assert.equal(await transcript(page), runNative(TouchScript));
  assert.ok((await page.textContent('#status')).includes('Druckerecho an'));
  const keys = await page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => b.dataset.key));
  assert.deepEqual([...used].sort(), [...keys].sort(), 'the script taps every key of the row');
  // The keyboard stayed open: the key field kept the focus throughout.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

// Plays a script on the phone: text as its keyboard inserts it, keys on the touch row.
async function playScript(page, script) {
  for (const step of parseScript(script)) {
    if (step.key) {
      await tapKey(page, step.key);
    } else {
      await page.cdp.send('Input.insertText', { text: step.text });
    }
  }
  await settled(page);
}

test('in the help editor, where keys write their codes, each touch key writes what the keyboard\'s key writes', async () => {
  // Del, Ins, F1, Ctrl-P write their codes; Ctrl-C is PgDn; Ctrl-Y blanks a row.
  const script = 'HEDI{Enter}{Del}{Ins}{F1}{Ctrl-P}{Ctrl-C}{Right}{Right}Z{Up}{Up}{Left}Y{Home}X{End}W'
    + '{Down}{Ctrl-Y}{Enter}?{Enter}';
  const touched = await phone();
  await playScript(touched, script);
  const typed = await openPage(session);
  await typeScript(typed, script);
  const screen = await screenText(typed);
  assert.match(screen, /^•▬☻►lfe ──/);  // the codes 7, 22, 2 and 16 over "─ Hi"
  assert.equal(await screenText(touched), screen);
  await touched.context().close();
  await typed.context().close();
});

test('after E the touch row\'s Enter starts the calculator again, as the keyboard\'s does', async () => {
  const page = await phone();
  await playScript(page, 'E{Enter}');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
  await playScript(page, '{Esc}{Left}');  // an ended program takes no keys
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
  await tapKey(page, 'Enter');
  await page.waitForFunction(() => document.body.dataset.state === 'waiting');
  await settled(page);
  const [title] = nativeBanner();
  assert.equal((await screenText(page)).slice(0, title.length), title);
  await page.context().close();
});

test('the touch row: keys big enough for a finger, each named, no double-tap zoom', async () => {
  const page = await phone();
  const buttons = await page.$$eval('#touch-keys button', (list) => list.map((b) => {
    const box = b.getBoundingClientRect();
    return { label: b.getAttribute('aria-label'), width: box.width, height: box.height, touch: getComputedStyle(b).touchAction };
  }));
  assert.equal(buttons.length, 14);
  for (const b of buttons) {
    assert.ok(b.width >= 44 && b.height >= 44, `${b.label}: ${b.width} × ${b.height}`);
    assert.equal(b.touch, 'manipulation', b.label);
  }
  assert.equal(new Set(buttons.map((b) => b.label)).size, 14);
  assert.ok(buttons.every((b) => b.label && b.label.trim() !== ''));
  // All of the row fits the phone's width.
  const row = await page.$eval('#touch-keys', (r) => r.getBoundingClientRect().right);
  assert.ok(row <= 390, `${row}`);
  await page.context().close();
});

const LongWork = 'H(X)=X{Enter}G(X)=$H(0,X){Enter}F(X)=$G(0,X){Enter}K(X)=$F(0,X){Enter}\\i=1000{Enter}';

test('Stopp on the touch row stops a long computation', async () => {
  const page = await phone();
  await page.cdp.send('Input.insertText', { text: LongWork.replaceAll('{Enter}', '\n') });
  await settled(page);
  await page.cdp.send('Input.insertText', { text: '$K(0,1)\n' });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('Abbruch: Strg-C'));
  await tapKey(page, 'Ctrl-C');
  await settled(page);
  assert.match(await screenText(page), /^\[d\] \$K\(0,1\) +\n.*Abbruch/m);
  await page.context().close();
});

test('the row is shown on a touch device, hidden with a keyboard, and toggles; the hint names what the device has', async () => {
  const phonePage = await phone();
  assert.equal(await phonePage.isVisible('#touch-keys'), true);
  assert.match(await phonePage.textContent('#hint'), /antippen.*Stopp/);
  await phonePage.tap('#touch-toggle');
  assert.equal(await phonePage.isVisible('#touch-keys'), false);
  assert.equal(await phonePage.getAttribute('#touch-toggle', 'aria-expanded'), 'false');
  await phonePage.context().close();

  const desk = await openPage(session);
  assert.equal(await desk.isVisible('#touch-keys'), false);
  assert.match(await desk.textContent('#hint'), /^Tippen wie am Gerät: F1 Hilfe/);
  await desk.click('#touch-toggle');
  assert.equal(await desk.isVisible('#touch-keys'), true);
  assert.equal(await desk.getAttribute('#touch-toggle', 'aria-expanded'), 'true');
  // A click on a key of the row is the key; typing goes on at the screen.
  await desk.click('#touch-keys button[data-key="F1"]');
  await settled(desk);
  assert.match(await screenText(desk), /^─ Hilfe/);
  await typeScript(desk, 'A{Backspace}7{Enter}');
  assert.equal(await transcript(desk), runNative('{F1}A{Backspace}7{Enter}'));
  // The choice is kept for the next visit.
  await desk.reload();
  await settled(desk);
  assert.equal(await desk.isVisible('#touch-keys'), true);
  await desk.context().close();
});

test('the screen stays in sight when the on-screen keyboard opens', async () => {
  const page = await phone();
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  await page.setViewportSize({ width: 390, height: 420 });  // the keyboard takes the lower half
  await page.waitForFunction(() => {
    const view = window.visualViewport;
    const screen = document.getElementById('lcd').getBoundingClientRect();
    const row = document.getElementById('touch-keys').getBoundingClientRect();
    return screen.top >= view.offsetTop - 1 && row.bottom <= view.offsetTop + view.height + 1;
  }, null, { timeout: 15000 });
  await page.context().close();
});

test('an arrow held down repeats until it is let go, as a keyboard\'s does', async () => {
  const page = await phone();
  await page.cdp.send('Input.insertText', { text: '12345' });
  await settled(page);
  const box = await page.$eval('#touch-keys button[data-key="ArrowLeft"]', (b) => {
    const r = b.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [box] });
  // Held until the cursor stands on the first character: more ← do nothing there.
  await page.waitForFunction(() => document.querySelector('#screen .cursor')?.textContent === '1', null, { timeout: 20000 });
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.cdp.send('Input.insertText', { text: '0' });
  await tapKey(page, 'Enter');
  await settled(page);
  assert.equal(await transcript(page), runNative('12345{Home}0{Enter}'));
  await page.context().close();
});

// access_test.mjs — the page for everyone: axe-core in every state the
// calculator can be in, contrast and focus measured on the rendered page,
// what a screen reader is told, reduced motion.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { nativeBanner, openPage, openPhone, pixels, runNative, settled, startBrowser, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's violations on the page as it is now: "rule: element, …".
async function violations(page) {
  const found = await page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, axeSource);
  return found;
}

// The notes and questions beside the screen, all shown: the session's note
// (after a reload), the link's message, the files' message and the link
// question (a link set on the open page).
async function showMessages(page) {
  await typeScript(page, 'A=5{Enter}');
  await page.reload();
  await settled(page);
  await page.focus('#link-copy');  // by keyboard: the focus rings keep showing
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('link-message').hidden);
  await page.setInputFiles('#upload', { name: 'My Work.clc', mimeType: 'text/plain', buffer: Buffer.from('X=1\r\n') });
  await page.evaluate(async () => {
    location.hash = await window.VorlixShare.fragment(new TextEncoder().encode('B=2\r\n'));
  });
  await page.waitForFunction(() => ['session-note', 'link-message', 'files-message', 'link-offer']
    .every((id) => !document.getElementById(id).hidden));
}

const variables = 'A=1{Enter}B=2{Enter}C=3{Enter}D=4{Enter}E1=5{Enter}F=6{Enter}G=7{Enter}';
const States = [
  { name: 'start', script: '' },
  { name: 'typing', script: '2+3' },
  { name: 'a result', script: '2+3{Enter}' },
  { name: 'an error', script: '1/0{Enter}' },
  { name: 'the help window', script: '?{Enter}' },
  { name: 'a plot', script: 'DRAW SIN(0,360){Enter}' },
  { name: 'mehr..', script: `${variables}v{Enter}` },
  { name: 'a yes/no question', script: 'SAVE(T){Enter}SAVE(T){Enter}' },
  { name: 'the files panel with files', script: 'X=1{Enter}SAVE(ONE){Enter}SAVE(TWO){Enter}', files: 2 },
  { name: 'the printer panel', script: '{Ctrl-P}2+2{Enter}3*3{Enter}' },
  { name: 'ended', script: 'E{Enter}' },
  { name: 'the link question and the messages', script: '', prepare: showMessages },
];
// The page as a desktop shows it, in the dark colour scheme, and on a phone
// with the touch row.
const Views = [
  { name: 'light', open: () => openPage(session) },
  { name: 'dark', open: async () => {
    const page = await openPage(session);
    await page.emulateMedia({ colorScheme: 'dark' });
    return page;
  } },
  { name: 'phone', open: () => openPhone(session) },
];

for (const state of States) {
  test(`axe finds no violation: ${state.name}`, async () => {
    for (const view of Views) {
      const page = await view.open();
      await typeScript(page, state.script);
      if (state.files) await page.waitForFunction((n) => document.querySelectorAll('#files span.name').length === n, state.files);
      if (state.prepare) await state.prepare(page);
      assert.deepEqual(await violations(page), [], `${view.name}`);
      await page.context().close();
    }
  });
}

// ---- what a screen reader is told --------------------------------------------

// The accessibility tree as chromium gives it to screen readers: the texts
// under the first node of `role` named `name`, in reading order.
async function spoken(page, role, name) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const root = nodes.find((n) => !n.ignored && n.role?.value === role && n.name?.value === name);
  if (!root) return null;
  const texts = [];
  const walk = (node) => {
    if (!node || node.ignored && node.role?.value !== 'generic') return;
    // Blanks collapse, as a screen reader reads them.
    if (node.role?.value === 'StaticText') texts.push(node.name.value.replace(/\s+/g, ' ').trim());
    for (const id of node.childIds || []) walk(byId.get(id));
  };
  walk(root);
  return texts;
}
const announced = (page) => spoken(page, 'log', 'Ausgabe des Rechners');

test('each new result is announced once, and nothing of the echo or the repaints', async () => {
  const page = await openPage(session);
  assert.deepEqual(await announced(page), nativeBanner());
  // Line by line, as a screen reader user types them; each result and
  // message is told once, in order.
  const lines = ['2+3', '1/0', 'X=SIN(30)', 'X', 'v'];
  const told = [...nativeBanner()];
  let script = '';
  for (const line of lines) {
    await typeScript(page, line);
    assert.deepEqual(await announced(page), told, `typing ${line} announces nothing`);
    await typeScript(page, '{Enter}');
    script += `${line}{Enter}`;
    // What the native program wrote after the echo of this line.
    const wrote = runNative(script).split('\n');
    const echo = wrote.findLastIndex((l) => l.startsWith(`[d] ${line}`));
    const results = wrote.slice(echo + 1, -1).map((l) => l.replace(/\s+/g, ' ').trim()).filter((l) => l !== '');
    assert.ok(results.length > 0, line);
    told.push(...results);
    assert.deepEqual(await announced(page), told, line);
  }
  // A question open on its line is told while it waits, and not again
  // when it is answered.
  await typeScript(page, 'SAVE(T){Enter}SAVE(T){Enter}');
  const question = runNative('SAVE(T){Enter}SAVE(T){Enter}').split('\n').at(-1).trim();
  assert.match(question, /\(j\/n\)$/);
  assert.equal((await announced(page)).at(-1), question);
  const before = (await announced(page)).length;
  await typeScript(page, 'n');
  assert.equal((await announced(page)).length, before);
  // In stream mode the typed line is echoed on the screen as it is typed;
  // the echo is not told, the result is.
  await typeScript(page, 'M{Enter}7*6{Enter}');
  assert.deepEqual((await announced(page)).slice(before), ['42']);
  await page.context().close();
});

test('a long paste tells its last results only, in order', async () => {
  const page = await openPage(session);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', Array.from({ length: 200 }, (_, i) => `${i + 1}*2\n`).join(''));
    document.getElementById('keys').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await settled(page);
  const told = await announced(page);
  assert.equal(told.length, 30);
  assert.deepEqual(told, Array.from({ length: 30 }, (_, i) => `${2 * (171 + i)}`));
  await page.context().close();
});

test('the screen, the key field, the panels and the plot have names; the screen reads without padding', async () => {
  const page = await openPhone(session);
  await typeScript(page, '2+3{Enter}');
  assert.deepEqual(await spoken(page, 'region', 'Bildschirm, 40 × 8 Zeichen'),
    [...nativeBanner(), '[d] 2+3', '5', '[d]']);
  assert.notEqual(await spoken(page, 'textbox', 'Tastatur des Rechners'), null);
  for (const [role, name] of [['region', 'Dateien'], ['region', 'Drucker'], ['region', 'Druckerausgabe'],
                              ['group', 'Tasten des Rechners'], ['button', 'Stopp (Strg-C)']]) {
    assert.notEqual(await spoken(page, role, name), null, `${role} ${name}`);
  }
  // The whole screen on demand, told through the same log.
  await page.click('#read-screen');
  assert.deepEqual((await announced(page)).slice(-5), [...nativeBanner(), '[d] 2+3', '5', '[d]']);
  // A plot is told by its labels when it is shown.
  await page.focus('#keys');
  await typeScript(page, 'DRAW SIN(0,360){Enter}');
  const label = await page.getAttribute('#plot', 'aria-label');
  assert.notEqual(await spoken(page, 'image', label), null);
  assert.equal((await announced(page)).at(-1), label);
  await page.context().close();
});

// ---- contrast and focus, measured ----------------------------------------------

const luminance = ([r, g, b]) => {
  const channel = (c) => {
    const s = c / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
};
const contrast = (a, b) => {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
};

// The page's pixels in `box` (CSS pixels), as [r, g, b] by x and y.
async function shot(page, box) {
  const clip = { x: Math.floor(box.x), y: Math.floor(box.y), width: Math.ceil(box.width), height: Math.ceil(box.height) };
  const picture = await pixels(page, await page.screenshot({ clip, scale: 'css', animations: 'disabled' }));
  const values = picture.rgb.split(',').map(Number);
  return { ...clip, at: (x, y) => values.slice((y * picture.width + x) * 3, (y * picture.width + x) * 3 + 3) };
}

const boxOf = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
});

// The lowest contrast of each element's text with the pixels behind it:
// the text's colour against every pixel of its box drawn without text.
async function textContrasts(page, selectors) {
  const results = [];
  for (const selector of selectors) {
    for (const index of (await page.$$eval(selector, (list) => list.map((e, i) => (e.getClientRects().length > 0 && e.textContent.trim() !== '' ? i : -1)))).filter((i) => i >= 0)) {
      const handle = (await page.$$(selector))[index];
      await handle.scrollIntoViewIfNeeded();
      const colour = await handle.evaluate((e) => getComputedStyle(e).color.match(/\d+/g).slice(0, 3).map(Number));
      // The box of the element's own text where it has some (a label
      // beside its file field), else the element's.
      const box = await handle.evaluate((e) => {
        const own = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== '');
        const range = document.createRange();
        if (own.length > 0 && e.id !== 'screen') {
          range.setStartBefore(own[0]);
          range.setEndAfter(own.at(-1));
        }
        const r = own.length > 0 && e.id !== 'screen' ? range.getBoundingClientRect() : e.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
      });
      // The page allows no style element; the text (and the cursor drawn
      // as a shadow) is hidden element by element.
      const hide = (on) => page.evaluate((hidden) => {
        for (const e of document.querySelectorAll('*')) {
          for (const property of ['color', 'box-shadow']) {
            if (hidden) e.style.setProperty(property, property === 'color' ? 'transparent' : 'none', 'important');
            else e.style.removeProperty(property);
          }
        }
      }, on);
      await hide(true);
      const picture = await shot(page, box);
      await hide(false);
      let lowest = Infinity;
      const inset = 3;
      for (let y = inset; y < picture.height - inset; ++y) {
        for (let x = inset; x < picture.width - inset; ++x) lowest = Math.min(lowest, contrast(colour, picture.at(x, y)));
      }
      results.push({ what: `${selector}[${index}]`, ratio: lowest });
    }
  }
  return results;
}

// The edge of each control against what lies around it: the larger of its
// border's and its fill's contrast with the background just outside.
async function edgeContrasts(page, selectors) {
  const results = [];
  for (const selector of selectors) {
    for (const handle of await page.$$(selector)) {
      if (!(await handle.isVisible())) continue;
      await handle.scrollIntoViewIfNeeded();
      const box = await handle.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x - 4, y: r.y - 4, width: r.width + 8, height: r.height + 8 };
      });
      const picture = await shot(page, box);
      const middleY = Math.floor(picture.height / 2);
      const middleX = Math.floor(picture.width / 2);
      // From the background 4 px outside, across the edge, into the fill:
      // the strongest step is what the eye sees as the edge.
      const side = (at) => Math.max(...[3, 4, 5, 6, 7].map((k) => contrast(at(0), at(k))));
      const ratio = Math.min(side((k) => picture.at(k, middleY)), side((k) => picture.at(middleX, k)));
      results.push({ what: `${selector} ${await handle.textContent()}`, ratio });
    }
  }
  return results;
}

const long = '1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20';
const Texts = ['h1', 'h1 .version', '#status', '#hint', '.machine button', '#files .name', '#files .size',
               '#files button', '#storage-note', '.upload', '#printer', '.panel .controls button', '#screen .marker', '#screen',
               '#link-question', '#link-message', '#files-message', '#session-text', '.guide-link', '.guide dd'];
const Controls = ['.machine button', '#files button', '.upload', '.panel .controls button'];

test('text reaches 4.5 : 1 and every control\'s edge 3 : 1, measured in both colour schemes and on a phone', async () => {
  for (const view of Views) {
    const page = await view.open();
    await typeScript(page, `X=1{Enter}SAVE(ONE){Enter}{Ctrl-P}2+2{Enter}${long}{Home}`);
    await page.waitForFunction(() => document.querySelectorAll('#files span.name').length === 1);
    await showMessages(page);
    const low = (list, least) => list.filter((r) => !(r.ratio >= least)).map((r) => `${r.what}: ${r.ratio.toFixed(2)}`);
    assert.deepEqual(low(await textContrasts(page, Texts), 4.5), [], `${view.name}: text`);
    assert.deepEqual(low(await edgeContrasts(page, Controls), 3), [], `${view.name}: controls`);
    await page.keyboard.press('n');  // the link question answered
    await typeScript(page, '{Esc}E{Enter}');
    assert.deepEqual(low(await textContrasts(page, ['#restart']), 4.5), [], `${view.name}: restart`);
    await page.context().close();
  }
});

// The focus ring of `selector` while `target` has the focus: the pixels
// around the element that the focus changed, their colour against the
// colour they had before. Returns the lowest contrast and the ring's area
// against the element's perimeter.
async function focusRing(page, selector, target = selector) {
  await page.$eval(selector, (e) => e.scrollIntoView({ block: 'center' }));
  const element = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const margin = 8;
  const box = { x: element.x - margin, y: element.y - margin, width: element.width + 2 * margin, height: element.height + 2 * margin };
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const before = await shot(page, box);
  await page.focus(target);
  const after = await shot(page, box);
  const inside = (x, y) => x >= margin && x < before.width - margin && y >= margin && y < before.height - margin;
  const changed = [];
  for (let y = 0; y < before.height; ++y) {
    for (let x = 0; x < before.width; ++x) {
      if (inside(x, y)) continue;
      const [a, b] = [before.at(x, y), after.at(x, y)];
      if (a.some((v, i) => v !== b[i])) changed.push({ was: a, is: b });
    }
  }
  // The ring's own colour: the one most of the changed pixels have.
  const counts = new Map();
  for (const p of changed) counts.set(p.is.join(), (counts.get(p.is.join()) || 0) + 1);
  const ring = [...counts.entries()].sort((p, q) => q[1] - p[1])[0]?.[0];
  const pixelsOfRing = changed.filter((p) => p.is.join() === ring);
  const lowest = Math.min(...pixelsOfRing.map((p) => contrast(p.is, p.was)));
  return { ratio: lowest, area: pixelsOfRing.length / (2 * (element.width + element.height)) };
}

test('the focus shows, at 3 : 1 and two pixels wide at least, on the screen when it takes the keys and on every control', async () => {
  for (const view of Views.slice(0, 2)) {
    const page = await view.open();
    await typeScript(page, 'X=1{Enter}SAVE(ONE){Enter}{Ctrl-P}2+2{Enter}');
    await page.waitForFunction(() => document.querySelectorAll('#files span.name').length === 1);
    await showMessages(page);
    for (const [selector, target] of [['#lcd', '#keys'], ['#touch-toggle'], ['#read-screen'], ['#files li button'],
                                      ['#printer'], ['#printer-clear'], ['#upload'], ['#link-yes'], ['#link-no'],
                                      ['#session-empty'], ['.guide-link']]) {
      const measured = await focusRing(page, selector === '#upload' ? '.upload' : selector, target || selector);
      assert.ok(measured.ratio >= 3, `${view.name} ${selector}: ${measured.ratio.toFixed(2)}`);
      assert.ok(measured.area >= 2, `${view.name} ${selector}: ring ${measured.area.toFixed(2)} px wide`);
    }
    await page.context().close();
  }
});

test('keys go to the screen whenever the screen shows the focus', async () => {
  const page = await openPage(session);
  const focus = () => page.evaluate(() => ({
    keys: document.activeElement.id === 'keys',
    ring: getComputedStyle(document.getElementById('lcd')).outlineStyle !== 'none',
  }));
  assert.deepEqual(await focus(), { keys: true, ring: true });  // at start
  await page.click('#read-screen');
  assert.deepEqual(await focus(), { keys: false, ring: false });
  await typeScript(page, '7');  // typing after a click on a button: the screen takes it
  assert.deepEqual(await focus(), { keys: true, ring: true });
  await page.click('h1');
  assert.deepEqual(await focus(), { keys: false, ring: false });
  await typeScript(page, '8');  // typing beside any field: the screen takes it
  assert.deepEqual(await focus(), { keys: true, ring: true });
  await page.click('h1');
  await page.click('#screen');
  assert.deepEqual(await focus(), { keys: true, ring: true });
  await typeScript(page, '{Backspace}{Backspace}E{Enter}');  // ended: the focus is on "Neu starten"
  assert.deepEqual(await focus(), { keys: false, ring: false });
  assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
  await page.context().close();
});

test('the cursor blinks, but not when the user asks for reduced motion', async () => {
  const page = await openPage(session);
  const blink = () => page.$eval('#screen .cursor', (e) => getComputedStyle(e).animationName);
  assert.equal(await blink(), 'blink');
  await page.emulateMedia({ reducedMotion: 'reduce' });
  assert.equal(await blink(), 'none');
  await page.context().close();
});

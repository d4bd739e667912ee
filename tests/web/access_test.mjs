// access_test.mjs — the page for everyone: axe-core in every state the
// calculator can be in, contrast and focus measured on the rendered page,
// what a screen reader is told, reduced motion.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { openPage, openPhone, pixels, runNative, settled, startBrowser, typeScript } from './harness.mjs';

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
      assert.deepEqual(await violations(page), [], `${view.name}`);
      await page.context().close();
    }
  });
}

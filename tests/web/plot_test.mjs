// plot_test.mjs — the plot on the page and its PNG, held against the
// native program's picture (VORLIX_PLOT_PNG).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { openPage, pixels, runNative, screenText, startBrowser, tempFolder, typeScript } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const Plots = [
  { name: 'a sine', setup: '', draw: 'DRAW SIN(0,360)' },
  { name: 'a flat function with labels beyond the plot', setup: 'F(X)=5{Enter}', draw: 'DRAW F(-1,1)' },
  { name: 'a function partly undefined', setup: 'F(X)=SQRT(X){Enter}', draw: 'DRAW F(-1,1)' },
];

for (const plot of Plots) {
  test(`plot and PNG as natively: ${plot.name}`, async () => {
    const folder = tempFolder();
    const picture = join(folder, 'plot.png');
    runNative(`${plot.setup}${plot.draw}{Enter}`, { folder, env: { VORLIX_PLOT_PNG: picture } });
    const native = await (async () => pixels(await openPage(session), readFileSync(picture)))();

    const page = await openPage(session);
    await typeScript(page, `${plot.setup}${plot.draw}{Enter}`);
    assert.equal(await page.isVisible('#plot'), true);
    assert.equal(await page.isVisible('#screen'), false);
    assert.ok((await page.textContent('#status')).includes('weiter: beliebige Taste'));
    // The labels drawn on the plane, as text.
    assert.match(await page.getAttribute('#plot', 'aria-label'), /^Plot: X-LI: \S+ X-RE: \S+ Y-MIN: \S+ Y-MAX: \S+$/);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#plot-download')]);
    assert.equal(download.suggestedFilename(), 'vorlix-plot.png');
    const got = await pixels(page, readFileSync(await download.path()));
    assert.equal(got.width, 960);
    assert.equal(got.height, 256);
    assert.equal(got.rgb, native.rgb);

    // A key ends the plot; the text screen is back as it was.
    await typeScript(page, '{Space}');
    assert.equal(await page.isVisible('#screen'), true);
    assert.match(await screenText(page), new RegExp(`^\\[d\\] ${plot.draw.replace(/[()]/g, '\\$&')} `, 'm'));
    await page.context().close();
  });
}

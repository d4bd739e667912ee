// make_web_pictures.mjs — makes the pictures of the web page from the page
// as built, in headless chromium, from fixed input.
//
//   node docs/pictures/make_web_pictures.mjs [DIR]
//
// Serves build-web/site (VORLIX_SITE names another), types the same lines
// into a fresh page at 900 × 640 and on a phone of 390 × 640, and writes
// DIR/web.png and DIR/web-phone.png (DIR: docs/). Animations are stopped
// and the text cursor hidden, so that the pictures show the page at rest.
import { resolve } from 'node:path';

import { Root, openPage, settled, startBrowser, typeScript } from '../../tests/web/harness.mjs';

const out = resolve(process.argv[2] || resolve(Root, 'docs'));
// A definition, its integral, a root, a saved workspace, a line begun.
const script = 'F(X)=X*SIN(X){Enter}$F(0,PI){Enter}SQRT(2){Enter}SAVE(DEMO){Enter}F(';

async function picture(session, contextOptions, file) {
  const context = await session.browser.newContext({ acceptDownloads: true, ...contextOptions });
  const page = await openPage(session, { context });
  await typeScript(page, script);
  await settled(page);
  await page.screenshot({ path: resolve(out, file), animations: 'disabled', caret: 'hide' });
  if (page.errors.length > 0) throw new Error(`the page failed: ${page.errors.join('; ')}`);
  await context.close();
}

const session = await startBrowser();
try {
  await picture(session, { viewport: { width: 900, height: 640 } }, 'web.png');
  await picture(session, { viewport: { width: 390, height: 640 }, isMobile: true, hasTouch: true },
                'web-phone.png');
} finally {
  await session.close();
}

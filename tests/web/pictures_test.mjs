// pictures_test.mjs — docs/pictures/make_web_pictures.mjs makes both
// pictures of the page, at their sizes, from the page as built.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { Root, tempFolder } from './harness.mjs';

// Width and height from a PNG's header.
function size(file) {
  const bytes = readFileSync(file);
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', `${file} is no PNG`);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the picture script makes web.png and web-phone.png', () => {
  const folder = tempFolder();
  try {
    execFileSync('node', [join(Root, 'docs/pictures/make_web_pictures.mjs'), folder], { stdio: 'inherit' });
    assert.deepEqual(size(join(folder, 'web.png')), [900, 640]);
    assert.deepEqual(size(join(folder, 'web-phone.png')), [390, 640]);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// serve.mjs — serves a built site folder on 127.0.0.1 (no dependencies).
//
//   node web/serve.mjs FOLDER [PORT]     (PORT 0 picks a free one)
//
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only files
// inside FOLDER are served; anything else is 404. A client that accepts
// gzip gets every file compressed (each compressed once per version of it).
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const compressed = new Map();  // path → { mtimeMs, size, bytes }
  const gzipped = (path, info, body) => {
    const kept = compressed.get(path);
    if (kept && kept.mtimeMs === info.mtimeMs && kept.size === info.size) return kept.bytes;
    const bytes = gzipSync(body);
    compressed.set(path, { mtimeMs: info.mtimeMs, size: info.size, bytes });
    return bytes;
  };
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let path = normalize(join(root, decodeURIComponent(url.pathname)));
    if (path !== root && !path.startsWith(root + sep)) path = null;
    try {
      if (path === null) throw new Error('outside');
      if ((await stat(path)).isDirectory()) path = join(path, 'index.html');
      const info = await stat(path);
      let body = await readFile(path);
      const headers = {
        'Content-Type': Types[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
        Vary: 'Accept-Encoding',
      };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        body = gzipped(path, info, body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end('not found\n');
    }
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || 'build-web/site', Number(process.argv[3] || 8080));
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}

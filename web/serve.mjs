// A small static web server for the web build, on the loopback address only:
//   node web/serve.mjs [--root DIR] [--port N] [--host 127.0.0.1]
// Serves the files under DIR (index.html for a folder) with the types browsers need for
// WebAssembly and the manifest, validators (ETag, Last-Modified) so that revalidation is cheap,
// and nothing outside DIR. A file staged with a pre-compressed copy beside it (name.br,
// name.gz: web/stage.py writes them) is sent as that copy to a browser that accepts it, with
// Content-Encoding and Vary: Accept-Encoding, as common hosts can be set to do (README.md). Port 0 picks a free one; the address is printed on the first line.
// Also imported by the browser tests (startServer).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
import { createServer } from 'node:http';
import { createReadStream, promises as fsp } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.plist': 'application/xml; charset=utf-8',
  '.atlas': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
};

// The copy of file to send for this Accept-Encoding: brotli, then gzip, when the browser takes
// it and a copy at least as new as the file is beside it; else the file itself.
async function encoded(file, stat, accept) {
  const takes = (name) => accept.split(',').some((part) => {
    const [token, ...params] = part.split(';').map((t) => t.trim().toLowerCase());
    const q = params.find((p) => p.startsWith('q='));
    return token === name && !(q && Number(q.slice(2)) === 0);
  });
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (!takes(encoding)) continue;
    try {
      const s = await fsp.stat(file + ext);
      if (s.isFile() && s.mtimeMs >= stat.mtimeMs) return { sent: file + ext, sentStat: s, encoding };
    } catch { /* no such copy */ }
  }
  return { sent: file, sentStat: stat, encoding: '' };
}

/**
 * Starts serving root; resolves to { server, port, url, close() }. mounts maps a path prefix
 * ('/t/') to another folder served under it; hide lists paths answered with 404 as if missing.
 */
export function startServer({ root, port = 0, host = '127.0.0.1', mounts = {}, hide = [], log = () => {} }) {
  const base = path.resolve(root);
  const hidden = new Set(hide);
  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      let dir = base;
      for (const [prefix, folder] of Object.entries(mounts)) {
        if (rel.startsWith(prefix)) {
          dir = path.resolve(folder);
          rel = '/' + rel.slice(prefix.length);
          break;
        }
      }
      const file = path.resolve(dir, '.' + rel);
      if (file !== dir && !file.startsWith(dir + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      let stat;
      try {
        stat = await fsp.stat(file);
      } catch {
        stat = null;
      }
      if (!stat || !stat.isFile() || hidden.has(rel.slice(1))) {
        log(`404 ${req.url}`);
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const { sent, sentStat, encoding } = await encoded(file, stat, req.headers['accept-encoding'] || '');
      const etag = `"${sentStat.size.toString(16)}-${Math.floor(sentStat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
        'Content-Length': sentStat.size,
        'Cache-Control': 'no-cache',
        ETag: etag,
        'Last-Modified': stat.mtime.toUTCString(),
        'X-Content-Type-Options': 'nosniff',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' }).end();
        return;
      }
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      createReadStream(sent).pipe(res);
    } catch (e) {
      res.writeHead(500).end();
      log(`500 ${req.url}: ${e}`);
    }
  });
  // Every socket is kept so that close() ends them all: a browser's service worker can hold a
  // connection open (or open one between the last request and the close) that would keep
  // server.close() waiting for ever.
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const actual = server.address().port;
      resolve({
        server,
        port: actual,
        url: `http://${host}:${actual}/`,
        close: () => new Promise((r) => {
          server.close(() => r()); // first, so that no new connection is taken
          for (const socket of sockets) socket.destroy();
        }),
      });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  const root = opt('--root', 'build-web');
  const port = Number(opt('--port', '8080'));
  const host = opt('--host', '127.0.0.1');
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve.mjs: --port must be a number from 0 to 65535, not ${opt('--port')}`);
    process.exit(2);
  }
  startServer({ root, port, host, log: (m) => console.log(m) }).then((s) => {
    console.log(`Tooth Clinic is served on ${s.url} (Ctrl+C stops)`);
  }, (e) => {
    console.error(`serve.mjs: cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}

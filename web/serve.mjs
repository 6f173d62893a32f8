// A static server for the page, as a well-set-up host would serve it: each file's precompressed
// copy (.br, else .gz) where the browser takes it, the right types, and revalidation by ETag.
//
//   node web/serve.mjs SITE_FOLDER [PORT]     serves on 127.0.0.1 (PORT 8080; 0 picks one)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.font': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

// compress: false serves every file as it is, as a plain static host would.
export function serve(folder, { port = 0, compress = true } = {}) {
  const dir = path.resolve(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
      return;
    }
    const accepts = compress ? String(req.headers['accept-encoding'] || '') : '';
    let body = file, encoding = null;
    for (const [word, ending] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp('\\b' + word + '\\b').test(accepts) && fs.existsSync(file + ending)) {
        body = file + ending;
        encoding = word;
        break;
      }
    }
    const stat = fs.statSync(body);
    const tag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ETag: tag, Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () =>
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8080);
  const { url } = await serve(folder, { port });
  console.log(`Warbalon is served at ${url} (Ctrl-C ends it)`);
}

// What the page's tests and benchmark share: the site served on 127.0.0.1, headless Chromium
// driven by puppeteer-core, and reading the terminal widget's screen back.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.woff': 'font/woff',
};

// A plain static server: no special headers.
export function serve(folder) {
  const dir = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium-headless-shell',
    headless: 'shell',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
}

// Row r (1-based) of the terminal as text.
export function row(page, r) {
  return page.evaluate((r) => {
    const line = window.warbalon.term.buffer.active.getLine(r - 1);
    return line ? line.translateToString(false) : '';
  }, r);
}

// A cell's character and its colours as #rrggbb (null for the default).
export function cell(page, col, r) {
  return page.evaluate((col, r) => {
    const c = window.warbalon.term.buffer.active.getLine(r - 1).getCell(col - 1);
    const hex = (v) => '#' + v.toString(16).padStart(6, '0');
    return {
      ch: c.getChars(),
      fg: c.isFgRGB() ? hex(c.getFgColor()) : null,
      bg: c.isBgRGB() ? hex(c.getBgColor()) : null,
    };
  }, col, r);
}

export async function waitForRow(page, r, text, timeout = 5000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if ((await row(page, r)).includes(text)) return true;
    await new Promise((ok) => setTimeout(ok, 20));
  }
  return false;
}

export async function screenHas(page, text) {
  return page.evaluate((text) => {
    const b = window.warbalon.term.buffer.active;
    for (let i = 0; i < b.length; ++i) if (b.getLine(i).translateToString(false).includes(text)) return true;
    return false;
  }, text);
}

export async function waitFor(page, fn, timeout = 5000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await fn()) return true;
    await new Promise((ok) => setTimeout(ok, 20));
  }
  return false;
}

// The screen position of a terminal cell's centre, for mouse clicks.
export function cellCentre(page, col, r) {
  return page.evaluate((col, r) => {
    const rows = document.querySelector('.xterm-screen').getBoundingClientRect();
    return { x: rows.left + (col - 0.5) * rows.width / 80, y: rows.top + (r - 0.5) * rows.height / 25 };
  }, col, r);
}

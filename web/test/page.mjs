// What the page's tests and benchmark share: the site served on 127.0.0.1 (compressed, as
// scripts/web serve does, or plain), headless Chromium driven by puppeteer-core, and the screen
// read back through the page's window.warbalon.
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';
import { serve as serveSite } from '../serve.mjs';

export function serve(folder, options) { return serveSite(folder, options); }

export function launch(extraArgs = []) {
  const args = ['--autoplay-policy=no-user-gesture-required', '--mute-audio', ...extraArgs];
  // Chromium refuses to start as root without it; users' runs keep the sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium-headless-shell',
    headless: 'shell',
    args,
  });
}

// The 16 PC colours as the program gives them to the page (the page's build writes the
// program's tables beside the site), for naming a cell's colours; what the canvas shows is
// checked against the palette written in the tests themselves.
const TABLES = JSON.parse(fs.readFileSync(new URL('../../build-web/page-tables.json', import.meta.url)));
export const PC = TABLES.palette;

// Row r (1-based) of the screen as text.
export async function row(page, r) {
  const rows = await page.evaluate(() => window.warbalon && window.warbalon.rows());
  return rows ? rows[r - 1] : '';
}

export function screenText(page) {
  return page.evaluate(() => window.warbalon.rows().join('\n'));
}

// A cell's character, its attribute byte, and its colours as #rrggbb.
export async function cell(page, col, r) {
  const { ch, attr } = await page.evaluate((col, r) => ({
    ch: window.warbalon.rows()[r - 1][col - 1], attr: window.warbalon.attr(col, r),
  }), col, r);
  return { ch, attr, fg: PC[attr & 15], bg: PC[(attr >> 4) & 7] };
}

export async function waitFor(page, fn, timeout = 5000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await fn()) return true;
    await new Promise((ok) => setTimeout(ok, 20));
  }
  return false;
}

export function waitForRow(page, r, text, timeout = 5000) {
  return waitFor(page, async () => (await row(page, r)).includes(text), timeout);
}

export async function screenHas(page, text) {
  return (await page.evaluate(() => window.warbalon ? window.warbalon.rows().join('\n') : ''))
    .includes(text);
}

// The page position of a cell's centre, for clicks and taps.
export function cellCentre(page, col, r) {
  return page.evaluate((col, r) => {
    const box = window.warbalon.element.getBoundingClientRect();
    return { x: box.left + (col - 0.5) * box.width / 80, y: box.top + (r - 0.5) * box.height / 25 };
  }, col, r);
}

// A screenshot as pixels: { width, height, at(x, y) -> 0xRRGGBB }, decoded from Chromium's PNG
// (8-bit RGB or RGBA, not interlaced).
export async function pixels(page, clip) {
  const zlib = await import('node:zlib');
  const png = Buffer.from(await page.screenshot({ clip, captureBeyondViewport: false }));
  let pos = 8, width = 0, height = 0, type = 0;
  const parts = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos), kind = png.toString('ascii', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === 'IDAT') parts.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let i = 0; i < stride; ++i) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= bpp ? out[y * stride + i - bpp] : 0;
      const b = y ? out[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y ? out[(y - 1) * stride + i - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + i] = (x + p) & 255;
    }
  }
  return {
    width, height,
    at(x, y) {
      const o = y * stride + x * bpp;
      return (out[o] << 16) | (out[o + 1] << 8) | out[o + 2];
    },
  };
}

// What the page costs, in headless Chromium: its weight, the time to the first complete frame,
// key to frame, and CPU while idle and during a calling run. Nothing here is a test.
//
//   node web/bench/page_bench.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, launch, row, waitForRow } from '../test/page.mjs';

const site = process.argv[2] || 'build-web/site';
const table = [];
const put = (what, value, goal = '') => table.push([what, value, goal]);

// Everything the page loads.
let raw = 0, gz = 0;
for (const f of fs.readdirSync(site)) {
  const bytes = fs.readFileSync(path.join(site, f));
  raw += bytes.length;
  gz += zlib.gzipSync(bytes, { level: 9 }).length;
}
put('page weight, everything it loads', `${(raw / 1024).toFixed(0)} KiB`);
put('  the same gzipped', `${(gz / 1024).toFixed(0)} KiB`, '< 250 KiB');

const { server, url } = await serve(site);
const browser = await launch();

async function metric(cdp, name) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === name).value;
}

// Navigation to the first complete frame (the title window and the status bar), best of 5.
const firsts = [];
for (let i = 0; i < 5; ++i) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => {
    const b = window.warbalon && window.warbalon.term.buffer.active;
    return b && b.getLine(5).translateToString().includes('Warbalon') &&
      b.getLine(24).translateToString().includes('Quillorax');
  }, { polling: 'raf', timeout: 10000 });
  firsts.push(await page.evaluate(() => performance.now()));
  await page.close();
}
firsts.sort((a, b) => a - b);
put('navigation to the first complete frame, median of 5', `${firsts[2].toFixed(0)} ms`, '< 300 ms');

const page = await browser.newPage();
const cdp = await page.target().createCDPSession();
await cdp.send('Performance.enable');
await page.goto(url);
await waitForRow(page, 6, 'Warbalon');
await page.keyboard.press('Enter');
await waitForRow(page, 5, 'Main Menu');

// Key to frame inside the page: from a key given to the terminal to the write that answers it.
const lat = await page.evaluate(async () => {
  const term = window.warbalon.term;
  const out = [];
  for (let i = 0; i < 100; ++i) {
    const key = (i >> 2) % 2 === 0 ? '\x1b[B' : '\x1b[A';
    const done = new Promise((ok) => {
      const sub = term.onWriteParsed(() => { sub.dispose(); ok(performance.now()); });
    });
    const t0 = performance.now();
    term.input(key, true);
    out.push((await done) - t0);
    await new Promise((ok) => setTimeout(ok, 5));
  }
  out.sort((a, b) => a - b);
  return { median: out[50], worst: out[99] };
});
put('key to the frame that answers it, median of 100', `${lat.median.toFixed(2)} ms`, '< 2 ms');
put('  the same, worst', `${lat.worst.toFixed(2)} ms`);

// Idle in the main menu for 10 s.
await new Promise((ok) => setTimeout(ok, 1000));
const script0 = await metric(cdp, 'ScriptDuration'), task0 = await metric(cdp, 'TaskDuration');
await new Promise((ok) => setTimeout(ok, 10000));
const script1 = await metric(cdp, 'ScriptDuration'), task1 = await metric(cdp, 'TaskDuration');
put('script time while idle in the main menu for 10 s', `${((script1 - script0) * 1000).toFixed(1)} ms`, '0');
put('  all the renderer\'s tasks meanwhile (the widget included)', `${((task1 - task0) * 1000).toFixed(1)} ms`);
const state = await page.evaluate(() => (window.warbalon.audio.ctx ? window.warbalon.audio.ctx.state : 'not made'));
put('the AudioContext meanwhile', state, 'suspended');

// A calling run: Annoy off and duration 5 in the options, the first name tagged.
async function keys(...ks) { for (const k of ks) { await page.keyboard.press(k); await new Promise((ok) => setTimeout(ok, 60)); } }
async function choose(done) {
  for (let i = 0; i < 20; ++i) {
    await keys('Enter');
    for (let k = 0; k < 40 && !(await done()); ++k) await new Promise((ok) => setTimeout(ok, 50));
    if (await done()) return true;
    // An annoyance: leave it and try again.
    await keys('Enter', 'Escape', 'Enter', 'Escape');
    await new Promise((ok) => setTimeout(ok, 500));
  }
  return false;
}
await keys('Home');
await choose(async () => (await row(page, 3)).includes('Set Options'));
await page.keyboard.type('5');
await keys('Tab', 'ArrowDown', 'Space', 'F10', 'ArrowDown', 'Enter');
await waitForRow(page, 6, 'Select Birds/');
await keys('Space', 'F10', 'ArrowDown');
const s0 = await metric(cdp, 'ScriptDuration'), t0 = await metric(cdp, 'TaskDuration'), w0 = Date.now();
await keys('Enter');
await waitForRow(page, 7, 'Now Calling the');
for (let i = 0; i < 300 && (await row(page, 7)).includes('Now Calling'); ++i) await new Promise((ok) => setTimeout(ok, 50));
const s1 = await metric(cdp, 'ScriptDuration'), t1 = await metric(cdp, 'TaskDuration'), w1 = Date.now();
put('CPU during a calling run of 1 name at duration 5: script', `${(100 * (s1 - s0) * 1000 / (w1 - w0)).toFixed(2)} % of a core`);
put('  all the renderer\'s tasks', `${(100 * (t1 - t0) * 1000 / (w1 - w0)).toFixed(2)} % of a core`);

await browser.close();
server.close();
const w = [Math.max(...table.map((r) => r[0].length)), Math.max(...table.map((r) => r[1].length)), 10];
console.log(`| ${'measure'.padEnd(w[0])} | ${'value'.padStart(w[1])} | goal |`);
for (const [a, b, c] of table) console.log(`| ${a.padEnd(w[0])} | ${b.padStart(w[1])} | ${c} |`);

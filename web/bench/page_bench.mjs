// What the page costs, in headless Chromium, served compressed as scripts/web serve does: its
// weight, the time to the first complete frame on a fast link and on Chromium's Fast 3G and
// Slow 3G, key to frame, and CPU while idle and during a calling run. Nothing here is a test.
//
//   node web/bench/page_bench.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { PredefinedNetworkConditions } from 'puppeteer-core';
import { serve, launch, row, waitForRow } from '../test/page.mjs';

const site = process.argv[2] || 'build-web/site';
const table = [];
const put = (what, value, goal = '') => table.push([what, value, goal]);

const { server, url } = await serve(site);
const browser = await launch();

// The first complete frame: the title window and the status bar.
const FIRST_FRAME = () => {
  const rows = window.warbalon && window.warbalon.rows();
  return rows && rows[5].includes('Warbalon') && rows[24].includes('Quillorax');
};

// A first visit in a profile of its own (nothing cached, no offline copy), on a network like
// the one named; returns the time to the first frame and the files asked for.
async function firstVisit(network, settleMs = 0) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const files = new Set();
  page.on('request', (r) => files.add(new URL(r.url()).pathname));
  if (network) await page.emulateNetworkConditions(PredefinedNetworkConditions[network]);
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  await page.waitForFunction(FIRST_FRAME, { polling: 'raf', timeout: 60000 });
  const ms = Date.now() - t0;
  // What comes after the first frame (the icon, the manifest, the offline copy's worker).
  if (settleMs) await new Promise((ok) => setTimeout(ok, settleMs));
  await ctx.close();
  return { ms, files };
}

// Everything a first visit loads before its first frame, then the whole site as the offline
// copy keeps it (icons and manifest included), as a host serves it compressed (.gz or .br;
// PNG as it is).
function weight(names) {
  let raw = 0, gz = 0, br = 0;
  for (const f of names) {
    const file = path.join(site, f === '/' ? 'index.html' : f.replace(/^\//, ''));
    const size = (ending) => fs.existsSync(file + ending) ? fs.statSync(file + ending).size : fs.statSync(file).size;
    raw += size('');
    gz += size('.gz');
    br += size('.br');
  }
  const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
  return { raw: kib(raw), gz: kib(gz), br: kib(br) };
}
const { files } = await firstVisit(null, 1000);
const page1 = weight(files);
put(`page weight, everything the page loads (${files.size} files)`, page1.raw);
put('  the same gzipped', page1.gz, '< 100 KiB');
put('  the same brotli', page1.br);
const all = fs.readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f));
const offline = weight(all);
put(`the whole site, as the offline copy keeps it (${all.length} files), gzipped`, offline.gz);
put('  the same brotli', offline.br);

async function metric(cdp, name) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === name).value;
}

const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
for (const [network, runs, goal] of [[null, 5, '< 300 ms'], ['Fast 3G', 3, ''], ['Slow 3G', 3, '< 6 s']]) {
  const times = [];
  for (let i = 0; i < runs; ++i) times.push((await firstVisit(network)).ms);
  put(`first visit to the first complete frame${network ? ', ' + network : ''}, median of ${runs}`,
    `${median(times)} ms`, goal);
}

const page = await browser.newPage();
const cdp = await page.target().createCDPSession();
await cdp.send('Performance.enable');
await page.goto(url);
await waitForRow(page, 6, 'Warbalon');
await page.keyboard.press('Enter');
await waitForRow(page, 5, 'Main Menu');

// Key to frame inside the page: from a key pressed on the screen to the cells that answer it.
const lat = await page.evaluate(async () => {
  const host = window.Module.warbalonHost, show = host.show;
  let shown = null;
  host.show = function (...args) { show.apply(host, args); if (shown) shown(performance.now()); };
  const screen = document.getElementById('screen');
  const out = [];
  for (let i = 0; i < 100; ++i) {
    const key = (i >> 2) % 2 === 0 ? 'ArrowDown' : 'ArrowUp';
    const done = new Promise((ok) => { shown = ok; });
    const t0 = performance.now();
    screen.dispatchEvent(new KeyboardEvent('keydown', { key, code: key, bubbles: true, cancelable: true }));
    out.push((await done) - t0);
    shown = null;
    await new Promise((ok) => setTimeout(ok, 5));
  }
  host.show = show;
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
put('  all the renderer\'s tasks meanwhile', `${((task1 - task0) * 1000).toFixed(1)} ms`);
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
put('a calling run of 1 name at duration 5 lasted', `${((w1 - w0) / 1000).toFixed(1)} s`);
put('CPU during it: script', `${(100 * (s1 - s0) * 1000 / (w1 - w0)).toFixed(2)} % of a core`);
put('  all the renderer\'s tasks', `${(100 * (t1 - t0) * 1000 / (w1 - w0)).toFixed(2)} % of a core`);

await browser.close();
server.close();
const w = [Math.max(...table.map((r) => r[0].length)), Math.max(...table.map((r) => r[1].length)), 10];
console.log(`| ${'measure'.padEnd(w[0])} | ${'value'.padStart(w[1])} | goal |`);
for (const [a, b, c] of table) console.log(`| ${a.padEnd(w[0])} | ${b.padStart(w[1])} | ${c} |`);

// A release of the page: the files a page load asks for by name get their content's hash in
// the name, so that an index of one release never runs another's program; the offline worker
// gets the release's list of every file with its SHA-256, to install it all or not at all.
//
//   node web/release.mjs SITE_FOLDER   names the files, writes index.html and sw.js into it
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export function sha256(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// The site's files as the worker keeps them: everything but the worker and compressed copies.
export function releaseFiles(site) {
  return fs.readdirSync(site).filter((f) => f !== 'sw.js' && !/\.(gz|br)$/.test(f)).sort();
}

// sw.js for what the folder holds now.
export function writeWorker(site) {
  const sums = {};
  for (const f of releaseFiles(site)) sums[f] = sha256(path.join(site, f));
  const release = crypto.createHash('sha256').update(JSON.stringify(sums)).digest('hex').slice(0, 16);
  const template = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  fs.writeFileSync(path.join(site, 'sw.js'), template.replace('@RELEASE@', release)
    .replace('@FILES@', JSON.stringify(sums, null, 1)));
  return release;
}

// Names the program's files by their hash and writes index.html naming them.
export function release(site) {
  const names = {};
  for (const f of ['warbalon.js', 'warbalon.wasm', 'warbalon-page.js', 'pc.font']) {
    const from = path.join(site, f);
    const ext = path.extname(f);
    const named = path.basename(f, ext) + '.' + sha256(from).slice(0, 16) + ext;
    fs.renameSync(from, path.join(site, named));
    names[f] = named;
  }
  const bytes = fs.statSync(path.join(site, names['warbalon.wasm'])).size;
  let index = fs.readFileSync(path.join(here, 'index.html'), 'utf8')
    .replaceAll('@WASM@', names['warbalon.wasm']).replaceAll('@GLUE@', names['warbalon.js'])
    .replaceAll('@PAGE@', names['warbalon-page.js']).replaceAll('@FONT@', names['pc.font'])
    .replaceAll('@WASM_BYTES@', String(bytes));
  const left = /@[A-Z_]+@/.exec(index);
  if (left) throw new Error('release: index.html still holds ' + left[0]);
  fs.writeFileSync(path.join(site, 'index.html'), index);
  return writeWorker(site);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage: node web/release.mjs SITE_FOLDER');
    process.exit(2);
  }
  console.log('release ' + release(process.argv[2]));
}

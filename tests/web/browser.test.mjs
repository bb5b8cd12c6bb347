// The browser page in Debian's chromium: the same keys give the same screens
// as kestra-replay, pixel for pixel; files survive a reload; a chart opened
// from disk is in the folder; PRINT offers a PDF that pdfinfo reads.
//
// Run by tests/web/run.sh, which sets KESTRA_SITE (the built page),
// KESTRA_REPLAY (the native kestra-replay), KESTRA_NODE_MODULES (where
// playwright-core is installed) and KESTRA_SOURCE_DIR.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run tests/web/run.sh)`);
  return value;
};
const site = env('KESTRA_SITE');
const replay = env('KESTRA_REPLAY');
const source = env('KESTRA_SOURCE_DIR');
const { chromium } = createRequire(path.join(env('KESTRA_NODE_MODULES'), 'x.js'))('playwright-core');
const examples = fs.readdirSync(path.join(source, 'examples'))
  .filter((name) => name.endsWith('.kes'))
  .map((name) => path.join(source, 'examples', name));

// ---- the page served as web.sh serves it -------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// Files served in place of the site's, by path ('/kestra.css'): a new version.
const overrides = new Map();
let server;
let origin;
let browser;

before(async () => {
  server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(site, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    if (overrides.has(name)) {
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(overrides.get(name));
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}/`;
  // Chromium's sandbox does not start as root; Playwright adds --no-sandbox
  // itself only for its own browsers.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// ---- replay scripts ------------------------------------------------------------

// The tokens of a replay script: words, "text" (with \" and \\) and the
// rest; comments dropped.
function tokens(text) {
  const out = [];
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    if (/\s/.test(c)) { ++i; continue; }
    if (c === '#') { while (i < text.length && text[i] !== '\n') ++i; continue; }
    if (c === '"') {
      let s = '';
      for (++i; i < text.length && text[i] !== '"'; ++i) s += text[i] === '\\' ? text[++i] : text[i];
      ++i;
      out.push({ text: s });
      continue;
    }
    let w = '';
    while (i < text.length && !/\s/.test(text[i])) w += text[i++];
    out.push({ word: w });
  }
  return out;
}

const NAMED = {
  esc: 'Escape', enter: 'Enter', tab: 'Tab', backspace: 'Backspace', space: 'Space', ins: 'Insert',
  del: 'Delete', home: 'Home', end: 'End', pgup: 'PageUp', pgdn: 'PageDown', up: 'ArrowUp',
  down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', kp5: 'Numpad5', 'kp*': 'NumpadMultiply',
  'kp-': 'NumpadSubtract', 'kp+': 'NumpadAdd',
};
for (let n = 1; n <= 10; ++n) NAMED[`f${n}`] = `F${n}`;
const SHIFTED = '~!@#$%^&*()_+{}|:"<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ';

// A replay key token as Playwright's key press: capitals and shifted
// symbols carry left Shift; with Ctrl or Alt a letter names its key.
function pressOf(token) {
  const mods = [];
  let rest = token;
  for (;;) {
    const m = /^(shift|rshift|ctrl|alt)\+(.+)$/i.exec(rest);
    if (!m) break;
    mods.push({ shift: 'Shift', rshift: 'ShiftRight', ctrl: 'Control', alt: 'Alt' }[m[1].toLowerCase()]);
    rest = m[2];
  }
  let key;
  if (rest.length === 1) {
    key = rest;
    const command = mods.includes('Control') || mods.includes('Alt');
    if (command && /[A-Za-z]/.test(key)) key = key.toLowerCase();
    else if (SHIFTED.includes(key) && !mods.includes('Shift') && !mods.includes('ShiftRight')) mods.push('Shift');
  } else {
    key = NAMED[rest.toLowerCase()];
    if (!key) throw new Error(`unknown key ${token}`);
  }
  return [...mods, key].join('+');
}

const charPress = (c) => (c === ' ' ? 'Space' : SHIFTED.includes(c) ? `Shift+${c}` : c);

// A fresh page with its own storage, the files copied in with "Open chart…"; init
// a script (or [script, argument]) run before the page's own;
// options for the browser context (viewport, touch).
async function openPage(files = [], init = null, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  if (init) await (Array.isArray(init) ? context.addInitScript(...init) : context.addInitScript(init));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  watch(page);
  await page.goto(origin);
  await idle(page);
  if (files.length > 0) {
    await page.setInputFiles('#open-file', files);
    await page.waitForFunction((n) => document.querySelectorAll('#files li').length >= n, files.length);
  }
  return { context, page, errors };
}

// Waits until the program waits for a person with every key taken; fails
// at once when the page reports an error (a trapped program never waits
// again), and after a while when nothing happens.
const failures = new WeakMap();
function watch(page) {
  failures.set(page, new Promise((resolve, reject) => {
    page.on('pageerror', (error) => reject(new Error(`the page failed: ${error.message}`)));
  }));
  failures.get(page).catch(() => {});
}
function idle(page) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('the program did not come back to wait for a key')), 20000);
  });
  return Promise.race([page.evaluate(() => window.kestra.whenWaiting()), failures.get(page), late])
    .finally(() => clearTimeout(timer));
}

async function press(page, key) {
  await page.keyboard.press(key);
  await idle(page);
}

// The screen as 640 x 200 lit/dark pixels, from the page's canvas.
const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, 640, 200).data;
  let bits = '';
  for (let i = 0; i < data.length; i += 4) bits += data[i] + data[i + 1] + data[i + 2] > 384 ? '1' : '0';
  return bits;
});

// The same for a PNG file, decoded by the browser.
const pngPixels = (page, file) => page.evaluate(async (base64) => {
  const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
  const bitmap = await createImageBitmap(blob);
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
  let bits = '';
  for (let i = 0; i < data.length; i += 4) bits += data[i] + data[i + 1] + data[i + 2] > 384 ? '1' : '0';
  return { width: bitmap.width, height: bitmap.height, bits };
}, fs.readFileSync(file).toString('base64'));

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++n;
  return n;
}

// Runs a script through kestra-replay in a folder holding files; returns
// the folder and the folder of its shots.
function runReplay(script, files = [], prepare = null) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kestra-web-'));
  const dir = path.join(work, 'dir');
  const out = path.join(work, 'out');
  fs.mkdirSync(dir);
  fs.mkdirSync(out);
  for (const f of files) fs.copyFileSync(f, path.join(dir, path.basename(f)));
  if (prepare) prepare(dir);
  const scriptFile = path.join(work, 'script.txt');
  fs.writeFileSync(scriptFile, script);
  execFileSync(replay, ['--dir', dir, '--out', out, scriptFile], { stdio: 'pipe' });
  return { work, dir, out };
}

// Types the keys of a script without shots.
async function typeKeys(page, script) {
  for (const t of tokens(script)) {
    if (t.text !== undefined) for (const c of t.text) await press(page, charPress(c));
    else await press(page, pressOf(t.word));
  }
}

// Types the script into the page; at each shot the canvas must be the
// replay's picture of it. Returns the shots compared.
async function typeAndCompare(page, script, shots) {
  const compared = [];
  const list = tokens(script);
  for (let i = 0; i < list.length; ++i) {
    const t = list[i];
    if (t.text !== undefined) {
      for (const c of t.text) await press(page, charPress(c));
    } else if (t.word.toLowerCase() === 'shot') {
      const name = list[++i].word;
      const expected = await pngPixels(page, path.join(shots, `${name}.png`));
      assert.equal(`${expected.width}x${expected.height}`, '640x200', name);
      const shown = await canvasPixels(page);
      assert.equal(differing(shown, expected.bits), 0, `${name}: pixels differ from kestra-replay's`);
      compared.push(name);
    } else if (t.word === '{' || t.word.toLowerCase() === 'after') {
      throw new Error(`the page's test types keys one at a time; "${t.word}" is not supported`);
    } else {
      await press(page, pressOf(t.word));
    }
  }
  return compared;
}

// The page played the same tones, in order, as kestra-replay logged.
async function compareTones(page, out) {
  const tones = fs.readFileSync(path.join(out, 'events.log'), 'utf8').split('\n')
    .filter((line) => line.startsWith('tone ')).map((line) => line.split(' ').slice(1).map(Number));
  assert.deepEqual(await page.evaluate(() => window.kestra.tones), tones);
}

// A script given to kestra-replay (with the examples in its folder) and
// typed into the page: the same screens at every shot, the same tones and no
// page errors. Returns the shots compared.
async function sameAsReplay(script) {
  const run = runReplay(script, examples);
  const { context, page, errors } = await openPage(examples);
  try {
    const compared = await typeAndCompare(page, script, run.out);
    await compareTones(page, run.out);
    assert.deepEqual(errors, []);
    return compared;
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
}

// ---- the tests -----------------------------------------------------------------

describe('the documentation scripts', () => {
  const scripts = path.join(source, 'docs', 'scripts');
  for (const name of fs.readdirSync(scripts).filter((n) => n.endsWith('.txt')).sort()) {
    test(name, { timeout: 120000 }, async () => {
      const script = fs.readFileSync(path.join(scripts, name), 'utf8');
      const compared = await sameAsReplay(script);
      assert.ok(compared.length > 0, `${name} has no shot`);
    });
  }
});

test('a saved chart survives a reload and LOADs back', { timeout: 120000 }, async () => {
  const save = 'Enter Alt+F1 "Kept across a reload" Enter Shift+Down F5 "Yes?" Alt+S Enter "kept.kes" Enter';
  const load = 'Enter Alt+L Enter "kept.kes" Enter shot loaded';
  const saved = runReplay(save);
  const { context, page } = await openPage();
  try {
    await typeAndCompare(page, save, saved.out);
    await page.evaluate(() => window.kestra.synced());
    const inPage = await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent));
    assert.ok(inPage.includes('kept.kes'), `the file list shows ${inPage}`);
    // What a SAVE cut short by a closed tab leaves (the browser's process
    // number is the same in every run) goes when the program starts again.
    const leftover = '.kept.kes.kestra-42-Ab12Cd';
    await page.setInputFiles('#open-file', { name: leftover, mimeType: 'text/plain', buffer: Buffer.from('partial') });
    await page.waitForFunction((name) => [...document.querySelectorAll('#files a')].some((a) => a.textContent === name), leftover);
    await page.evaluate(() => window.kestra.synced());

    await page.reload();
    await idle(page);
    await page.waitForFunction(() => document.querySelectorAll('#files li').length > 0);
    const afterReload = await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent));
    assert.ok(!afterReload.includes(leftover), `the file list shows ${afterReload}`);
    // The file kept is the one the program on the desktop saves.
    const link = page.locator('#files a', { hasText: 'kept.kes' });
    const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
    const kept = path.join(saved.work, 'downloaded.kes');
    await download.saveAs(kept);
    assert.ok(fs.readFileSync(kept).equals(fs.readFileSync(path.join(saved.dir, 'kept.kes'))), 'kept.kes differs');
    await idle(page);
    const loaded = runReplay(load, [path.join(saved.dir, 'kept.kes')]);
    await typeAndCompare(page, load, loaded.out);
    fs.rmSync(loaded.work, { recursive: true, force: true });
  } finally {
    await context.close();
    fs.rmSync(saved.work, { recursive: true, force: true });
  }
});

// The browser's storage refusing the file (its quota used up) is a full
// disk to SAVE: the same screens as a replay whose SAVE goes to /dev/full,
// and the chart stays unsaved, so closing the tab still asks.
test('a SAVE the browser cannot keep says DISK FULL and leaves the chart unsaved', { timeout: 120000 }, async () => {
  const script = 'Enter Alt+F1 "Not kept" Enter Alt+S Enter "full.kes" Enter shot refused Enter shot after';
  const run = runReplay(script, [], (dir) => fs.symlinkSync('/dev/full', path.join(dir, 'full.kes')));
  const { context, page } = await openPage([], () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.storageFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  try {
    await page.evaluate(() => { window.storageFull = true; });
    assert.equal((await typeAndCompare(page, script, run.out)).length, 2);
    assert.deepEqual((await page.evaluate(() => window.kestra.tones)).slice(-1), [[800, 4]]);
    assert.equal(await page.title(), '* KESTRA');
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

// The browser's storage keeping the new file but refusing its final name
// (one key) is a failed SAVE too, never one shown as done: DISK ERROR, the
// same screens as a replay whose SAVE meets a folder of that name, and the
// chart stays unsaved.
test('a SAVE whose renamed file the browser cannot keep says DISK ERROR and leaves the chart unsaved', { timeout: 120000 }, async () => {
  const script = 'Enter Alt+F1 "Not kept" Enter Alt+S Enter "kept.kes" Enter shot refused Enter shot after';
  const run = runReplay(script, [], (dir) => fs.mkdirSync(path.join(dir, 'kept.kes')));
  const { context, page } = await openPage([], () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (String(key).endsWith('/kept.kes')) throw new DOMException('the storage refuses it', 'UnknownError');
      return put.apply(this, arguments);
    };
  });
  try {
    assert.equal((await typeAndCompare(page, script, run.out)).length, 2);
    assert.deepEqual((await page.evaluate(() => window.kestra.tones)).slice(-1), [[800, 4]]);
    assert.equal(await page.title(), '* KESTRA');
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('a chart opened from disk is in the folder FILES lists; so is one dropped on the page', { timeout: 120000 }, async () => {
  const chart = path.join(os.tmpdir(), `opened-${process.pid}.kes`);
  fs.copyFileSync(examples.find((f) => f.endsWith('search.kes')), chart);
  const script = 'Enter Alt+F Enter "C" Enter shot files';
  const run = runReplay(script, [chart]);
  const { context, page } = await openPage([chart]);
  try {
    // Names of the program's page files, and files too large to be charts,
    // stay out of the folder.
    for (const [name, size, why] of [['p01.$$$', 10, /keeps its own pages/], ['big.kes', 5 << 20, /too large/]]) {
      await page.setInputFiles('#open-file', { name, mimeType: 'text/plain', buffer: Buffer.alloc(size, 65) });
      await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('status').textContent), why.source);
    }
    const listed = await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent));
    assert.deepEqual(listed, [path.basename(chart)]);
    await typeAndCompare(page, script, run.out);
    // A file dropped on the page is copied in as well.
    const dropped = await page.evaluateHandle((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'dropped.kes'));
      return transfer;
    }, fs.readFileSync(chart, 'utf8'));
    await page.dispatchEvent('body', 'drop', { dataTransfer: dropped });
    await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'dropped.kes'));
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
    fs.rmSync(chart, { force: true });
  }
});

test('a Mermaid flowchart opened or dropped is laid out as the chart kestra-render makes of it', { timeout: 120000 }, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kestra-mermaid-'));
  const flow = path.join(work, 'flow.mmd');
  fs.copyFileSync(path.join(source, 'examples', 'search.mmd'), flow);
  execFileSync(path.join(path.dirname(replay), 'kestra-render'), [flow, '-o', path.join(work, 'native.kes')]);
  const { context, page } = await openPage([flow]);
  try {
    await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'flow.kes'));
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#files a', { hasText: 'flow.kes' }).click()]);
    const got = path.join(work, 'page.kes');
    await download.saveAs(got);
    assert.ok(fs.readFileSync(got).equals(fs.readFileSync(path.join(work, 'native.kes'))), 'the page laid it out otherwise');
    // Text that is no flowchart says so, and no chart is made of it.
    const dropped = await page.evaluateHandle(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['pie title Pets'], 'pie.mmd'));
      return transfer;
    });
    await page.dispatchEvent('body', 'drop', { dataTransfer: dropped });
    await page.waitForFunction(() => /pie\.mmd is not laid out: line 1: not a Mermaid flowchart/.test(document.getElementById('status').textContent));
    const listed = await page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent));
    assert.deepEqual(listed, ['flow.kes']);
  } finally {
    await context.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('PRINT opens the print dialog with its pages and offers LPT1.PDF, which pdfinfo reads', { timeout: 120000 }, async () => {
  const morning = examples.find((f) => f.endsWith('morning.kes'));
  // The dialog itself is the browser's: counted here instead of shown.
  const { context, page } = await openPage([morning], () => {
    window.printCalls = 0;
    window.print = () => { window.printCalls += 1; };
  });
  try {
    await typeKeys(page, 'Enter Alt+L Enter "morning.kes" Enter Alt+P Enter');
    await page.waitForSelector('#printed:not([hidden])');
    await page.waitForFunction(() => window.printCalls === 1);
    assert.equal(await page.evaluate(() => window.kestra.printedSheets), 1);
    // On paper: the sheet alone, with the page's 8 x 10 2/3 inch shape.
    await page.emulateMedia({ media: 'print' });
    const box = await page.locator('#sheets .sheet').boundingBox();
    assert.ok(box && Math.abs(box.width / box.height - 0.75) < 0.01, JSON.stringify(box));
    assert.equal(await page.locator('#monitor').isVisible(), false);
    await page.emulateMedia({ media: 'screen' });
    assert.equal(await page.locator('#sheets').isVisible(), false);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#printed-link')]);
    assert.equal(download.suggestedFilename(), 'LPT1.PDF');
    const file = path.join(os.tmpdir(), `kestra-web-${process.pid}.pdf`);
    await download.saveAs(file);
    try {
      const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
      assert.match(info, /Pages:\s+1\n/);
      assert.match(info, /Page size:\s+576 x 768 pts/);
    } finally {
      fs.rmSync(file, { force: true });
    }
  } finally {
    await context.close();
  }
});

test('closing the tab with changes not saved asks first, and not after SAVE', { timeout: 120000 }, async () => {
  const { context, page } = await openPage();
  try {
    const asked = [];
    page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.dismiss();
    });
    await typeKeys(page, 'Enter Alt+F1 "Unsaved"');
    assert.equal(await page.title(), '* KESTRA');
    await page.close({ runBeforeUnload: true });
    await page.waitForTimeout(300);
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(page.isClosed(), false, 'the page stays when the question is declined');
    await typeKeys(page, 'Enter Alt+S Enter "unsaved.kes" Enter');
    assert.equal(await page.title(), 'unsaved.kes \u2013 KESTRA');
    await page.close({ runBeforeUnload: true });
    await page.waitForEvent('close', { timeout: 5000 }).catch(() => {});
    assert.equal(page.isClosed(), true, 'a saved chart closes without a question');
    assert.deepEqual(asked, ['beforeunload']);
  } finally {
    await context.close();
  }
});

test('a second tab of the page leaves the folder to the first', { timeout: 120000 }, async () => {
  const { context, page } = await openPage();
  try {
    const second = await context.newPage();
    watch(second);
    await second.goto(origin);
    await second.waitForFunction(() => window.kestra.refused === true);
    assert.match(await second.textContent('#status'), /already open in another tab/);
    assert.equal(await second.evaluate(() => window.kestra.frames), 0);
    // Once the first is closed, the second starts by itself.
    await page.close();
    await idle(second);
    assert.ok(await second.evaluate(() => window.kestra.frames) > 0);
  } finally {
    await context.close();
  }
});

// Keys drawn at random from most of what the editor understands (not PRINT
// or QUIT, which would end the run early), with a shot every 25 keys: a
// wide sweep through the program's paths, each compared with the replay.
function stormScript(seed, count) {
  const keys = [
    ...'abcdefghijklmnopqrstuvwxyz0123456789'.split(''), 'A', 'Z', '?', '-', 'Space', 'Space',
    'Enter', 'Enter', 'Shift+Enter', 'Backspace', 'Del', 'Ins', 'Home', 'End', 'Up', 'Down', 'Left', 'Right',
    'Shift+Up', 'Shift+Down', 'Shift+Left', 'Shift+Right', 'Shift+Home', 'Shift+End', 'PgUp', 'PgDn',
    'Tab', 'Shift+Tab', 'Esc', 'Esc', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10',
    'Shift+F2', 'Shift+F7', 'Alt+F1', 'Alt+F5', 'Ctrl+F3', 'Ctrl+F10', 'Ctrl+z', 'Ctrl+y',
    'Alt+e', 'Alt+u', 'Alt+m', 'Alt+n', 'Alt+s', 'Alt+l', 'Alt+f', 'Alt+d', 'Alt+g', 'Alt+i', 'Alt+r', 'Alt+a',
    'y', 'n', 'KP5', 'KP-', 'KP+',
  ];
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state;
  };
  const out = ['Enter'];
  for (let i = 1; i <= count; ++i) {
    out.push(keys[next() % keys.length]);
    if (i % 25 === 0) out.push(`shot storm-${i}`);
  }
  return out.join('\n');
}

for (const seed of [1, 2]) {
  test(`random keys, seed ${seed}, give the replay's screens`, { timeout: 120000 }, async () => {
    const compared = await sameAsReplay(stormScript(seed, 300));
    assert.equal(compared.length, 12);
  });
}

test('QUIT ends the program; Start again brings back the title screen', { timeout: 120000 }, async () => {
  const run = runReplay('shot title');
  const { context, page } = await openPage();
  try {
    await page.keyboard.press('Enter');
    await idle(page);
    await page.keyboard.press('Alt+q');
    await idle(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.kestra.ended === true);
    assert.equal(await page.isVisible('#ended'), true);
    assert.equal((await canvasPixels(page)).includes('1'), false, 'the screen is cleared');
    await page.click('#restart');
    await page.waitForFunction(() => window.kestra && window.kestra.frames > 0 && !window.kestra.ended);
    await idle(page);
    await typeAndCompare(page, 'shot title', run.out);
  } finally {
    await context.close();
    fs.rmSync(run.work, { recursive: true, force: true });
  }
});

test('the screen is 640 x 200 pixels shown crisp at 4:3', { timeout: 60000 }, async () => {
  const { context, page } = await openPage();
  try {
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, ratio: box.width / box.height,
        rendering: getComputedStyle(canvas).imageRendering };
    });
    assert.equal(`${shown.width}x${shown.height}`, '640x200');
    assert.ok(Math.abs(shown.ratio - 4 / 3) < 0.01, `shown at ${shown.ratio}`);
    assert.equal(shown.rendering, 'pixelated');
  } finally {
    await context.close();
  }
});

test('the live region says after each key what the replay says, and the panel shows the page as text', { timeout: 120000 }, async () => {
  const script = 'Enter F1 "GO" Shift+Down F3 Shift+Up Alt+L Enter "order.kes" Enter Shift+Right PgDn';
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kestra-web-'));
  const { context, page, errors } = await openPage(examples);
  try {
    const dir = path.join(work, 'dir');
    fs.mkdirSync(dir);
    for (const f of examples) fs.copyFileSync(f, path.join(dir, path.basename(f)));
    fs.writeFileSync(path.join(work, 'script.txt'), script);
    execFileSync(replay, ['--speak', '--dir', dir, path.join(work, 'script.txt')], { stdio: 'pipe' });
    const said = fs.readFileSync(path.join(dir, 'events.log'), 'utf8').split('\n')
      .filter((line) => line.startsWith('say ')).map((line) => line.slice(4));

    // The page announces what the replay logs, one announcement per key,
    // and the live region holds the last one.
    const heard = [];
    heard.push(await page.textContent('#announce'));
    for (const t of tokens(script)) {
      const keys = t.text !== undefined ? [...t.text].map(charPress) : [pressOf(t.word)];
      for (const key of keys) {
        const before = await page.evaluate(() => window.kestra.announcements.length);
        await press(page, key);
        const after = await page.evaluate(() => window.kestra.announcements.length);
        assert.ok(after - before <= 1, `${key}: at most one announcement`);
        if (after > before) heard.push(await page.textContent('#announce'));
      }
    }
    assert.deepEqual(heard, said);
    assert.ok(heard.some((s) => s.startsWith('Page 1, row 2, column 1: Striped process. From page 1, row 1, column 1, Process \'GO\'')), heard.join('\n'));
    assert.equal(await page.getAttribute('#announce', 'aria-live'), 'polite');
    assert.match(await page.getAttribute('#screen', 'aria-label'), /read out/);

    // The panel: page 2 of the loaded chart after PgDn, headings and lists.
    const panel = await page.evaluate(() => {
      const o = document.getElementById('outline');
      return {
        headings: [...o.querySelectorAll('h3, h4')].map((h) => h.textContent),
        first: o.querySelector('ol > li')?.firstChild?.textContent,
        details: [...o.querySelectorAll('ol > li:first-child li')].map((li) => li.textContent),
        label: document.getElementById('chart-text').getAttribute('aria-labelledby'),
      };
    });
    assert.deepEqual(panel.headings, ['Page 2', 'Flow from row 1, column 2']);
    assert.equal(panel.first, "Row 1, column 2: Connector 'A'");
    assert.deepEqual(panel.details, [
      "Continued from page 1, row 9, column 2, Connector from above 'A 2'",
      "Next: page 2, row 2, column 2, Process 'Pick the items'",
    ]);
    assert.equal(panel.label, 'chart-text-heading');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// ---- the screen at every width, pointer, touch keys, offline -------------------

// The picture shown on the page, as grey levels 0..255, with its size.
async function shownPicture(page) {
  const png = await page.locator('#screen').screenshot();
  return page.evaluate(async (base64) => {
    const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const grey = [];
    for (let i = 0; i < data.length; i += 4) grey.push(Math.max(data[i], data[i + 1], data[i + 2]));
    return { width: bitmap.width, height: bitmap.height, grey };
  }, png.toString('base64'));
}

// Lit pixels of the screen that leave no ink where the page shows them.
function lostPixels(bits, shown) {
  const lost = [];
  const sx = shown.width / 640;
  const sy = shown.height / 200;
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 640; ++x) {
      if (bits[y * 640 + x] !== '1') continue;
      const x0 = Math.floor(x * sx);
      const x1 = Math.max(x0 + 1, Math.ceil((x + 1) * sx));
      const y0 = Math.floor(y * sy);
      const y1 = Math.max(y0 + 1, Math.ceil((y + 1) * sy));
      let ink = 0;
      for (let v = y0; v < Math.min(y1, shown.height); ++v)
        for (let u = x0; u < Math.min(x1, shown.width); ++u) ink = Math.max(ink, shown.grey[v * shown.width + u]);
      if (ink < 48) lost.push(`${x},${y}`);
    }
  }
  return lost;
}

const screenBox = (page) => page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  return { x: box.x, y: box.y, width: box.width, height: box.height,
    sideways: document.documentElement.scrollWidth - window.innerWidth,
    rendering: getComputedStyle(document.getElementById('screen')).imageRendering };
});

const LOAD_ORDER = 'Enter Alt+l Enter "order.kes" Enter';

test('every line of a chart shows at every width, 4:3, with no sideways scroll', { timeout: 120000 }, async () => {
  const sizes = [[320, 640], [390, 844], [683, 768], [900, 700], [1280, 800]];
  for (const [width, height] of sizes) {
    const { context, page, errors } = await openPage(examples, null, { viewport: { width, height } });
    try {
      await typeKeys(page, LOAD_ORDER);
      const box = await screenBox(page);
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${width}: shown ${box.width} x ${box.height}`);
      assert.ok(box.sideways <= 0, `${width}: the page scrolls sideways by ${box.sideways} px`);
      assert.ok(box.width >= Math.min(320, width - 1), `${width}: shown only ${box.width} px wide`);
      assert.equal(box.rendering, box.width >= 640 ? 'pixelated' : 'auto', `${width}`);
      if (box.width >= 640) assert.equal(box.width % 640, 0, `${width}: crisp at ${box.width}, no whole multiple`);
      const lost = lostPixels(await canvasPixels(page), await shownPicture(page));
      assert.deepEqual(lost.slice(0, 10), [], `${width} x ${height}: ${lost.length} lit pixels show no ink`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test('full screen keeps the 4:3 shape with bars', { timeout: 60000 }, async () => {
  const { context, page } = await openPage(examples, null, { viewport: { width: 1920, height: 1080 } });
  try {
    await typeKeys(page, LOAD_ORDER);
    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForFunction(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return Math.abs(box.width / box.height - 4 / 3) < 0.01 && box.height <= window.innerHeight;
    });
    const box = await screenBox(page);
    assert.ok(box.width <= 1440 && box.x > 0, `full screen shows ${box.width} x ${box.height} at ${box.x}`);
    const lost = lostPixels(await canvasPixels(page), await shownPicture(page));
    assert.deepEqual(lost.slice(0, 10), []);
  } finally {
    await context.close();
  }
});

// The page point over a screen pixel.
async function pointOf(page, x, y) {
  const box = await screenBox(page);
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 200 };
}

// Cells and fields reached by keys, and the same places clicked or tapped:
// the same screen, pixel for pixel, after each.
const POINTER_CASES = [
  ['Shift+Down Shift+Down Shift+Right', [406, 44]],          // row 3, column 2
  ['Shift+End', [600, 190]],                                // row 12, column 4
  ['Shift+Home Down Right Right Right', [316, 10], [68, 44]], // (1, 1), then field 2 at text column 9
];
const CHART = 'Enter F1 "one" Shift+Down Shift+Down Shift+Right F3 "two" Shift+Home';

test('clicks and taps on cells and fields give the screens the keys give', { timeout: 120000 }, async () => {
  for (const touch of [false, true]) {
    const options = touch ? { hasTouch: true, viewport: { width: 390, height: 844 }, isMobile: true } : {};
    const keys = await openPage([], null, options);
    const pointer = await openPage([], null, options);
    try {
      await typeKeys(keys.page, CHART);
      await typeKeys(pointer.page, CHART);
      for (const [byKeys, ...points] of POINTER_CASES) {
        await typeKeys(keys.page, byKeys);
        for (const [x, y] of points) {
          const at = await pointOf(pointer.page, x, y);
          if (touch) await pointer.page.touchscreen.tap(at.x, at.y);
          else await pointer.page.mouse.click(at.x, at.y);
          await idle(pointer.page);
        }
        assert.equal(differing(await canvasPixels(pointer.page), await canvasPixels(keys.page)), 0,
          `${touch ? 'tap' : 'click'} for ${byKeys}`);
      }
    } finally {
      await keys.context.close();
      await pointer.context.close();
    }
  }
});

test('the wheel and a swipe over the grid turn pages as PgUp and PgDn do', { timeout: 120000 }, async () => {
  const pages = 'Enter F1 Alt+a Enter F2 Alt+a Enter F3';  // page 3 of 3
  const keys = await openPage();
  const wheel = await openPage();
  try {
    await typeKeys(keys.page, pages);
    await typeKeys(wheel.page, pages);
    const at = await pointOf(wheel.page, 450, 100);
    await wheel.page.mouse.move(at.x, at.y);
    for (const [key, dy] of [['PgUp', -100], ['PgUp', -100], ['PgDn', 100]]) {
      await typeKeys(keys.page, key);
      await wheel.page.mouse.wheel(0, dy);
      await idle(wheel.page);
      assert.equal(differing(await canvasPixels(wheel.page), await canvasPixels(keys.page)), 0, `wheel for ${key}`);
    }
  } finally {
    await keys.context.close();
    await wheel.context.close();
  }
  // A swipe up is PgDn, as if the pages scrolled up; a swipe off the grid does nothing.
  const swipe = await openPage([], null, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  try {
    await typeKeys(swipe.page, pages);
    const swipeAt = async (x, y, dy) => {
      const from = await pointOf(swipe.page, x, y);
      const client = await swipe.context.newCDPSession(swipe.page);
      const point = (py) => [{ x: from.x, y: py }];
      await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.y) });
      for (let i = 1; i <= 5; ++i)
        await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(from.y + dy * i / 5) });
      await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await idle(swipe.page);
    };
    const status = () => swipe.page.evaluate(() => window.kestra.frames);
    await swipeAt(450, 150, -60);
    const shown = await canvasPixels(swipe.page);
    const replayed = runReplay(`${pages} PgDn shot one`);
    try {
      const expected = await pngPixels(swipe.page, path.join(replayed.out, 'one.png'));
      assert.equal(differing(shown, expected.bits), 0, 'a swipe up is PgDn');
    } finally {
      fs.rmSync(replayed.work, { recursive: true, force: true });
    }
    const frames = await status();
    await swipeAt(100, 150, 60);  // over the palette
    assert.equal(differing(await canvasPixels(swipe.page), shown), 0, 'a swipe off the grid');
    assert.ok((await status()) >= frames);
  } finally {
    await swipe.context.close();
  }
});

test('the touch keys make, save and load a chart with the device keyboard', { timeout: 120000 }, async () => {
  const phone = { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } };
  const { context, page, errors } = await openPage([], null, phone);
  const tapKey = async (name) => {
    await page.getByRole('button', { name, exact: true }).tap();
    await idle(page);
  };
  const typeText = async (text) => {
    await page.locator('#type-box').tap();
    await page.keyboard.insertText(text);
    await idle(page);
  };
  const replayed = runReplay('Enter F1 "Hi there" Shift+Right F5 Alt+s Enter "touch.kes" Enter shot saved');
  const loaded = runReplay('Enter Alt+l Enter "touch.kes" Enter shot loaded', [path.join(replayed.dir, 'touch.kes')]);
  try {
    assert.ok(await page.locator('#touch').isVisible(), 'the touch keys are shown on a phone');
    const box = await screenBox(page);
    assert.ok(box.sideways <= 0);
    await tapKey('Enter');
    await tapKey('F1: Process');
    await typeText('Hi there');
    await tapKey('Cell right');
    await tapKey('Next palette (Tab)');
    await tapKey('Next palette (Tab)');
    await tapKey('Next palette (Tab)');  // round to the first palette again
    await tapKey('F5: Decision left');
    await tapKey('SAVE (Alt+S)');
    await tapKey('Enter');
    await typeText('touch.kes');
    await tapKey('Enter');
    let expected = await pngPixels(page, path.join(replayed.out, 'saved.png'));
    assert.equal(differing(await canvasPixels(page), expected.bits), 0, 'the chart made by touch');
    await page.evaluate(() => window.kestra.synced());
    await page.reload();
    await idle(page);
    await tapKey('Enter');
    await tapKey('LOAD (Alt+L)');
    await tapKey('Enter');
    await typeText('touch.kes');
    await tapKey('Enter');
    expected = await pngPixels(page, path.join(loaded.out, 'loaded.png'));
    assert.equal(differing(await canvasPixels(page), expected.bits), 0, 'the chart loaded back by touch');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    fs.rmSync(replayed.work, { recursive: true, force: true });
    fs.rmSync(loaded.work, { recursive: true, force: true });
  }
});

test('the touch keys hide on a large screen with a keyboard unless asked for', { timeout: 60000 }, async () => {
  const { context, page } = await openPage([], null, { viewport: { width: 1280, height: 800 } });
  try {
    assert.equal(await page.locator('#touch').isVisible(), false);
    const toggle = page.getByRole('button', { name: 'Touch keys' });
    assert.equal(await toggle.getAttribute('aria-pressed'), 'false');
    await toggle.click();
    assert.ok(await page.locator('#touch').isVisible());
    assert.equal(await toggle.getAttribute('aria-pressed'), 'true');
    // A click on a touch key leaves the keyboard's keys with the program.
    await page.getByRole('button', { name: 'Enter', exact: true }).click();
    await idle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    // Every touch key has a name a screen reader reads.
    const names = await page.locator('#touch button').evaluateAll((buttons) =>
      buttons.map((b) => b.getAttribute('aria-label') || b.textContent.trim()));
    assert.equal(names.length, 10 + 1 + 13 + 14);
    assert.ok(names.every((n) => n.length > 0));
    for (const name of ['QUIT (Alt+Q)', 'INSERT PAGE (Alt+I)', 'MOVE (Alt+M)', 'Cell up', 'Page down', 'Backspace'])
      assert.ok(names.includes(name), name);
  } finally {
    await context.close();
  }
});

test('the status line goes with the next key', { timeout: 60000 }, async () => {
  const { context, page } = await openPage(examples);
  try {
    const status = () => page.locator('#status').textContent();
    assert.match(await status(), /LOAD it with Alt\+L/);
    await typeKeys(page, LOAD_ORDER);
    assert.equal(await status(), '');
  } finally {
    await context.close();
  }
});

test('the page installs, opens offline after its first visit, and takes a new version on the next load', { timeout: 120000 }, async () => {
  const { context, page, errors } = await openPage();
  try {
    const client = await context.newCDPSession(page);
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.short_name, 'KESTRA');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await caches.keys()).some((n) => n.startsWith('kestra-')));
    // A test's browser context is a private window, which installs nothing; nothing else may stand in the way.
    const installable = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installable.installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);

    await context.setOffline(true);
    const served = [];
    page.on('response', (response) => served.push([new URL(response.url()).pathname, response.fromServiceWorker()]));
    await page.reload();
    await idle(page);
    for (const name of ['/', '/kestra.js', '/kestra-web.wasm'])
      assert.deepEqual(served.find(([p]) => p === name), [name, true], `${name} offline`);
    assert.ok(await page.evaluate(() => window.kestra.frames > 0), 'no frame offline');
    const offline = await pngPixels(page, path.join(runReplay('shot title').out, 'title.png'));
    assert.equal(differing(await canvasPixels(page), offline.bits), 0, 'the title screen offline');

    await context.setOffline(false);
    overrides.set('/kestra.css', `${fs.readFileSync(path.join(site, 'kestra.css'), 'utf8')}\n:root { --version: two; }\n`);
    await page.reload();
    await idle(page);
    const version = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--version').trim());
    assert.equal(version, 'two', 'the new version after one load');
    assert.deepEqual(errors, []);
  } finally {
    overrides.clear();
    await context.close();
  }
});

// Open chart… through the File System Access API: the picker answers with a
// real file handle of the browser's private file system holding the chart,
// or with a handle whose writes the browser refuses.
const pickerOf = ({ chart, refuse }) => {
  window.showOpenFilePicker = async () => {
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle('order.kes', { create: true });
    const writable = await handle.createWritable();
    await writable.write(new Uint8Array(chart));
    await writable.close();
    if (!refuse) return [handle];
    return [{ kind: 'file', name: 'order.kes', getFile: () => handle.getFile(),
      queryPermission: async () => 'granted',
      createWritable: async () => { throw new DOMException('The user did not allow it.', 'NotAllowedError'); } }];
  };
};

// The bytes of order.kes in the browser's private file system.
const diskBytes = (page) => page.evaluate(async () => {
  const root = await navigator.storage.getDirectory();
  return [...new Uint8Array(await (await (await root.getFileHandle('order.kes')).getFile()).arrayBuffer())];
});

test('SAVE writes a chart opened from disk back to its file, and says so when it cannot', { timeout: 120000 }, async () => {
  const chart = [...fs.readFileSync(path.join(source, 'examples', 'order.kes'))];
  for (const refuse of [false, true]) {
    const { context, page, errors } = await openPage([], [pickerOf, { chart, refuse }]);
    try {
      await page.click('#open-button');
      await page.waitForFunction(() => [...document.querySelectorAll('#files a')].some((a) => a.textContent === 'order.kes'));
      await typeKeys(page, `${LOAD_ORDER} Shift+End F1 "on disk" Alt+s Enter "order.kes" Enter`);
      await page.evaluate(() => window.kestra.writtenBack());
      const status = await page.locator('#status').textContent();
      const onDisk = await diskBytes(page);
      const saved = runReplay(`${LOAD_ORDER} Shift+End F1 "on disk" Alt+s Enter "order.kes" Enter`, examples);
      try {
        const expected = [...fs.readFileSync(path.join(saved.dir, 'order.kes'))];
        assert.notDeepEqual(expected, chart);
        if (refuse) {
          assert.match(status, /saved in the browser only: writing it to order\.kes on your disk failed/);
          assert.deepEqual(onDisk, chart, 'the file on disk is as it was');
        } else {
          assert.match(status, /saved in the browser and to order\.kes on your disk/);
          assert.deepEqual(onDisk, expected, 'the file on disk holds the chart as saved');
          // After a reload the page still knows the file.
          await page.reload();
          await idle(page);
          const again = `${LOAD_ORDER} Shift+Home F2 Alt+s Enter "order.kes" Enter`;
          await typeKeys(page, again);
          await page.evaluate(() => window.kestra.writtenBack());
          const savedAgain = runReplay(again, [path.join(saved.dir, 'order.kes')]);
          try {
            assert.deepEqual(await diskBytes(page), [...fs.readFileSync(path.join(savedAgain.dir, 'order.kes'))],
              'written back after a reload');
          } finally {
            fs.rmSync(savedAgain.work, { recursive: true, force: true });
          }
        }
      } finally {
        fs.rmSync(saved.work, { recursive: true, force: true });
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

// Figures of the browser page in headless chromium: file sizes, first frame
// after navigation, and key to next frame. Prints a Markdown table; run by
// scripts/web-bench.sh (not a test: nothing here passes or fails).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const site = process.env.KESTRA_SITE;
const { chromium } = createRequire(path.join(process.env.KESTRA_NODE_MODULES, 'x.js'))('playwright-core');
const runs = Number(process.env.KESTRA_BENCH_RUNS || 10);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
  fs.readFile(file, (error, data) => {
    response.writeHead(error ? 404 : 200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(error ? undefined : data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => `${x.toFixed(1)} ms`;
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

const first = [];
const typing = [];
const moving = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(origin);
  await page.evaluate(() => window.kestra.whenWaiting());
  first.push(await page.evaluate(() => window.kestra.firstFrameAt));
  const press = async (key) => {
    await page.keyboard.press(key);
    await page.evaluate(() => window.kestra.whenWaiting());
  };
  await press('Enter');
  await press('Alt+F1');
  const before = await page.evaluate(() => window.kestra.keyToFrame.length);
  for (const c of 'abcdefgh') await press(c);
  const afterTyping = await page.evaluate(() => window.kestra.keyToFrame.length);
  for (let n = 0; n < 8; ++n) await press('Shift+ArrowDown');
  const samples = await page.evaluate(() => window.kestra.keyToFrame);
  typing.push(...samples.slice(before, afterTyping));
  moving.push(...samples.slice(afterTyping));
  await context.close();
}
await browser.close();
server.close();

const size = (name) => {
  const bytes = fs.readFileSync(path.join(site, name));
  return `${kb(bytes.length)} (${kb(zlib.gzipSync(bytes, { level: 9 }).length)} gzipped)`;
};
console.log(`Headless chromium, ${os.cpus().length} cores, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}.\n`);
console.log(`| figure | measured | target |
|---|---|---|
| kestra-web.wasm | ${size('kestra-web.wasm')} | ≤ 300 KB (≤ 100 KB gzipped) |
| kestra-web.js | ${size('kestra-web.js')} | |
| page script and style (kestra.js, kestra.css, index.html) | ${kb(['kestra.js', 'kestra.css', 'index.html'].reduce((n, f) => n + fs.statSync(path.join(site, f)).size, 0))} | |
| first frame after navigation, median of ${runs} | ${ms(median(first))} (max ${ms(Math.max(...first))}) | ≤ 150 ms |
| key to next frame, typing a letter, median of ${typing.length} | ${ms(median(typing))} (max ${ms(Math.max(...typing))}) | ≤ 2 ms |
| key to next frame, Shift+Down (cell cursor), median of ${moving.length} | ${ms(median(moving))} (max ${ms(Math.max(...moving))}) | ≤ 2 ms |`);

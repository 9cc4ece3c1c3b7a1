// How long the web build takes to start when served from this machine: a fresh browser profile
// (nothing cached) and a second visit (the service worker's cache), to the first frame (the
// splash) and to the title screen, the median of N runs each. Also the download's size, whole
// and gzip-compressed (what a web host that compresses sends).
//   node bench/web/load.mjs [--runs N] [--site build-web]
// Run it pinned to cores as the figures say (taskset -c 0,1 for the two-core figures).
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { startServer } from '../../web/serve.mjs';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const args = process.argv.slice(2);
const opt = (n, d) => (args.indexOf(n) >= 0 ? args[args.indexOf(n) + 1] : d);
const runs = Number(opt('--runs', '5'));
const site = path.resolve(opt('--site', 'build-web'));

function sizes(dir) {
  let raw = 0, gz = 0, count = 0;
  const byKind = {};
  const walk = (d) => {
    for (const n of readdirSync(d)) {
      const p = path.join(d, n);
      if (statSync(p).isDirectory()) { walk(p); continue; }
      if (/\.(br|gz)$/.test(n)) continue; // the pre-compressed copies of files counted already
      const data = readFileSync(p);
      const z = /\.(png|mp3)$/.test(n) ? data.length : gzipSync(data, { level: 9 }).length;
      raw += data.length; gz += z; count++;
      const kind = path.extname(n) || n;
      byKind[kind] = byKind[kind] || { raw: 0, gz: 0, count: 0 };
      byKind[kind].raw += data.length; byKind[kind].gz += z; byKind[kind].count++;
    }
  };
  walk(dir);
  return { raw, gz, count, byKind };
}

const chromiumPath = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const launchArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

async function visit(page, url) {
  const t0 = Date.now();
  const seen = {};
  page.on('console', (m) => {
    const t = m.text();
    if (t.includes('"name":"SplashScreen"') && !seen.splash) seen.splash = Date.now() - t0;
    if (t.includes('"name":"MainScreen"') && !seen.title) seen.title = Date.now() - t0;
  });
  await page.goto(url);
  await page.waitForFunction(() => (document.getElementById('tc-events')?.textContent || '').includes('"MainScreen"'),
    null, { timeout: 60000, polling: 10 });
  page.removeAllListeners('console');
  return seen;
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const server = await startServer({ root: site });
const cold = [], warm = [];
for (let i = 0; i < runs; i++) {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs });
  const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  const page = await ctx.newPage();
  cold.push(await visit(page, `${server.url}index.html?events=1`));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
  const again = await ctx.newPage();
  await page.close();
  warm.push(await visit(again, `${server.url}index.html?events=1`));
  await browser.close();
}
await server.close();
const s = sizes(site);
const mb = (b) => (b / 1e6).toFixed(2) + ' MB';
console.log(`files ${s.count}, ${mb(s.raw)} as served, ${mb(s.gz)} gzip-compressed`);
for (const [k, v] of Object.entries(s.byKind).sort((a, b) => b[1].raw - a[1].raw))
  console.log(`  ${k.padEnd(14)} ${String(v.count).padStart(4)} files  ${mb(v.raw).padStart(9)}  ${mb(v.gz).padStart(9)} gzip`);
console.log(`first visit:  splash ${median(cold.map((x) => x.splash))} ms, title screen ${median(cold.map((x) => x.title))} ms (median of ${runs})`);
console.log(`second visit: splash ${median(warm.map((x) => x.splash))} ms, title screen ${median(warm.map((x) => x.title))} ms (from the service worker's cache)`);

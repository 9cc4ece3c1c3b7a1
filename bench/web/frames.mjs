// The web build's frames in headless Chromium (software WebGL): a plain game on the title screen
// (or the screen a script reaches) after every file has arrived, the intervals of N display
// frames (frames a second, median, 95th percentile), the time the module's frame takes on the
// page's thread, and with --count-gl the WebGL calls of a frame by kind (draws, state changes,
// uploads and their bytes), counted by wrapping the context's methods before the page runs.
//   node bench/web/frames.mjs [--site build-web] [--viewport 768x1024] [--dpr 1] [--frames 240]
//                             [--count-gl] [--script FILE --wait SECONDS]
// Run it as the figures say: flock /work/bench.lock taskset -c 0,1 node bench/web/frames.mjs ...
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { startServer } from '../../web/serve.mjs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const args = process.argv.slice(2);
const opt = (n, d) => (args.indexOf(n) >= 0 ? args[args.indexOf(n) + 1] : d);
const site = path.resolve(opt('--site', 'build-web'));
const [vw, vh] = opt('--viewport', '768x1024').split('x').map(Number);
const dpr = Number(opt('--dpr', '1'));
const frames = Number(opt('--frames', '240'));
const countGl = args.includes('--count-gl');
const script = opt('--script', null);
const waitSeconds = Number(opt('--wait', '0'));

const chromiumPath = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const launchArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

// Counts every call of the WebGL contexts' methods, and the bytes handed to the uploads.
function wrapWebGL() {
  const counts = (window.tcGl = { calls: {}, bytes: {} });
  const sized = { bufferData: 1, bufferSubData: 2, texImage2D: -1, texSubImage2D: -1 };
  for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!C) continue;
    for (const name of Object.getOwnPropertyNames(C.prototype)) {
      const d = Object.getOwnPropertyDescriptor(C.prototype, name);
      if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
      const f = d.value;
      C.prototype[name] = function (...a) {
        counts.calls[name] = (counts.calls[name] || 0) + 1;
        if (name in sized) {
          // WebGL 2's forms take (…, source, offset, length in elements): emscripten hands its
          // whole heap with the part to send.
          const at = a.findIndex((x) => x && x.byteLength !== undefined);
          if (at >= 0) {
            const arr = a[at];
            const n = typeof a[at + 2] === 'number' && a[at + 2] > 0 ? a[at + 2] * (arr.BYTES_PER_ELEMENT || 1) : arr.byteLength;
            counts.bytes[name] = (counts.bytes[name] || 0) + n;
          }
        }
        return f.apply(this, a);
      };
    }
  }
}

const server = await startServer({ root: site, mounts: script ? { '/s/': path.dirname(path.resolve(script)) } : {} });
const browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs, headless: true });
try {
  const context = await browser.newContext({ viewport: { width: vw, height: vh }, deviceScaleFactor: dpr });
  const page = await context.newPage();
  if (countGl) await page.addInitScript(wrapWebGL);
  const url = script ? `${server.url}index.html?events=1&seed=11&script=s/${path.basename(script)}`
    : `${server.url}index.html?events=1&seed=11`;
  await page.goto(url);
  await page.waitForFunction(() => (document.getElementById('tc-events')?.textContent || '').includes('"MainScreen"'),
    null, { timeout: 60000 });
  await page.waitForFunction(() => document.documentElement.dataset.tcFiles === 'all', null, { timeout: 60000 });
  await page.waitForTimeout(2000 + waitSeconds * 1000);
  const r = await page.evaluate(async (n) => {
    const M = window.Module;
    const frame = M._tc_frame;
    let inFrame = 0;
    let calls = 0;
    M._tc_frame = function (t) {
      const t0 = performance.now();
      const ret = frame(t);
      inFrame += performance.now() - t0;
      calls++;
      return ret;
    };
    const gl0 = window.tcGl ? JSON.parse(JSON.stringify(window.tcGl)) : null;
    const stamps = [];
    await new Promise((resolve) => {
      const step = (t) => {
        stamps.push(t);
        if (stamps.length > n) resolve();
        else requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
    M._tc_frame = frame;
    const gl1 = window.tcGl ? window.tcGl : null;
    const per = {};
    if (gl1) {
      for (const [k, v] of Object.entries(gl1.calls)) per[k] = (v - (gl0.calls[k] || 0)) / calls;
      for (const [k, v] of Object.entries(gl1.bytes)) per['bytes ' + k] = (v - (gl0.bytes[k] || 0)) / calls;
    }
    const cv = document.getElementById('canvas');
    return { stamps, inFrame: inFrame / calls, calls, per, buffer: [cv.width, cv.height] };
  }, frames);
  const dts = r.stamps.slice(1).map((t, i) => t - r.stamps[i]).sort((a, b) => a - b);
  const seconds = (r.stamps[r.stamps.length - 1] - r.stamps[0]) / 1000;
  const pct = (p) => dts[Math.min(dts.length - 1, Math.floor(p * dts.length))];
  console.log(`viewport ${vw}x${vh} at ${dpr}, buffer ${r.buffer.join('x')}: ${(frames / seconds).toFixed(1)} frames a second, ` +
    `median ${pct(0.5).toFixed(1)} ms, p95 ${pct(0.95).toFixed(1)} ms; the module's frame ${r.inFrame.toFixed(2)} ms ` +
    `on the page's thread (${r.calls} frames)`);
  if (countGl) {
    const rows = Object.entries(r.per).filter(([, v]) => v > 0).sort((a, b) => b[1] - a[1]);
    let total = 0;
    for (const [k, v] of rows) if (!k.startsWith('bytes ')) total += v;
    console.log(`WebGL calls a frame: ${total.toFixed(1)}`);
    for (const [k, v] of rows) console.log(`  ${k}: ${v.toFixed(1)}`);
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}

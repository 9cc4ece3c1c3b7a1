// The web build in a real browser: Debian's headless Chromium, driven through playwright-core,
// loads build-web/ from a local server on 127.0.0.1 and plays it as a child would, by the same
// scripts as the desktop's headless driver. One browser serves every test; the tests run in
// order (the offline reload needs the service worker that the first visit installed).
//   node --test tests/web/web.test.mjs
// TC_WEB_SITE (default build-web) and TC_DESKTOP (default build/toothclinic) point elsewhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';
import { decodePng, comparePictures } from './png.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');
const SITE = process.env.TC_WEB_SITE || path.join(ROOT, 'build-web');
const DESKTOP = process.env.TC_DESKTOP || path.join(ROOT, 'build', 'toothclinic');
const SCRIPTS = path.join(HERE, 'scripts');
const SEED = 11;
const RUN_TIMEOUT = 120000;

// Pictures of the same frame from Mesa (desktop) and from the browser's software WebGL differ
// only where edges are rasterised a little differently: measured here a mean of 0.08 at most
// and at most 0.001 % of the pixels far apart; one sticker swapped for another on a tooth makes
// 0.13 % of them far apart.
const MAX_MEAN = 0.25; // mean difference of a channel, 0..255
const MAX_FAR = 0.0002; // share of pixels with a channel more than 48 apart

let browser;
let server;
let work;

function chromiumPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  const p = found.stdout.trim();
  if (!p) throw new Error('chromium is not installed (tools/install-deps.sh installs it)');
  return p;
}

function launch(extraArgs = []) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // playwright starts every browser with a new, empty profile folder of its own.
  return chromium.launch({ executablePath: chromiumPath(), args, headless: true });
}

async function newPage(ctxOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, acceptDownloads: true, ...ctxOptions });
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => logs.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => logs.push({ type: 'pageerror', text: String(e) }));
  return { context, page, logs };
}

function parseEvents(text) {
  return text.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

// The event log compared with the desktop's: everything, except the byte count of a PNG the
// game wrote (the same picture may compress to a few bytes more or less).
// The album copy is the desktop host's own (a browser keeps the photo in its writable folder),
// so its outcome is left out of the comparison; a failed one is a fault of the desktop run.
function comparable(events) {
  assert.deepEqual(events.filter((e) => e.ev === 'album_failed'), []);
  return events.filter((e) => e.ev !== 'album_saved').map((e) => {
    if (e.ev !== 'file') return e;
    const { bytes, ...rest } = e;
    assert.ok(bytes > 0, `${e.name} is empty`);
    return rest;
  });
}

function desktopRun(script, name) {
  const dir = path.join(work, name);
  execFileSync('mkdir', ['-p', dir]);
  const r = spawnSync(DESKTOP, ['--headless', '--seed', String(SEED), '--script', path.join(SCRIPTS, script),
    '--events', path.join(dir, 'events.jsonl'), '--data-dir', path.join(dir, 'data')], { cwd: dir, encoding: 'utf8' });
  assert.equal(r.status, 0, `desktop run of ${script}: ${r.stderr}`);
  return { dir, events: parseEvents(readFileSync(path.join(dir, 'events.jsonl'), 'utf8')) };
}

// Plays a script in the page and waits for its end; returns the events and the page.
async function browserRun(page, script, { seed = SEED, extra = '' } = {}) {
  await page.goto(`${server.url}index.html?script=t/${script}&seed=${seed}&events=1${extra}`);
  await page.waitForFunction(() => ['done', 'error'].includes(document.documentElement.dataset.tcRun), null,
    { timeout: RUN_TIMEOUT });
  const text = await page.textContent('#tc-events');
  return { text, events: parseEvents(text), state: await page.evaluate(() => document.documentElement.dataset.tcRun) };
}

async function shotByName(page, name) {
  const url = await page.evaluate((n) => document.getElementById('tc-shot-' + n)?.textContent, name);
  assert.ok(url && url.startsWith('data:image/png;base64,'), `no screenshot ${name}`);
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

function assertLooksAlike(desktopDir, page, names) {
  return Promise.all(names.map(async (n) => {
    const web = await shotByName(page, n);
    const native = decodePng(readFileSync(path.join(desktopDir, n)));
    const d = comparePictures(native, web);
    assert.ok(d.sameSize, `${n}: ${web.width}x${web.height} in the browser, ${native.width}x${native.height} on the desktop`);
    assert.ok(d.mean <= MAX_MEAN && d.farShare <= MAX_FAR,
      `${n} differs from the desktop's: mean ${d.mean.toFixed(2)}, ${(d.farShare * 100).toFixed(2)} % of pixels far apart`);
    if (process.env.TC_WEB_SHOW_DIFF) console.log(`${n}: mean ${d.mean.toFixed(3)} far ${(d.farShare * 100).toFixed(3)} %`);
    return d;
  }));
}

function sceneNames(events) {
  return events.filter((e) => e.ev === 'scene').map((e) => e.name);
}

async function waitForEvent(page, predicateSource, timeout = 30000) {
  await page.waitForFunction((src) => {
    const pre = document.getElementById('tc-events');
    if (!pre) return false;
    const match = new Function('e', 'return ' + src);
    return pre.textContent.split('\n').some((l) => l.startsWith('{') && match(JSON.parse(l)));
  }, predicateSource, { timeout });
}

before(async () => {
  assert.ok(existsSync(path.join(SITE, 'index.html')), `no web build in ${SITE} (bash tools/web.sh --build-only)`);
  assert.ok(existsSync(DESKTOP), `no desktop build at ${DESKTOP}`);
  work = mkdtempSync(path.join(tmpdir(), 'tc-web-test-'));
  server = await startServer({ root: SITE, mounts: { '/t/': SCRIPTS, '/w/': work } });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The visit used by the first tests, played once on each side.
let play = null;
let playPage = null;

test('a visit from the splash to a saved photo plays as on the desktop', async () => {
  const native = desktopRun('play.txt', 'play');
  const { context, page, logs } = await newPage();
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  const web = await browserRun(page, 'play.txt');
  assert.equal(web.state, 'done', web.text);
  assert.deepEqual(sceneNames(web.events),
    ['SplashScreen', 'MainScreen', 'LevelScreen', sceneNames(native.events)[3], 'Find_View', 'Teeth_Color']);
  assert.deepEqual(comparable(web.events), comparable(native.events));
  await assertLooksAlike(native.dir, page, ['splash.png', 'title_to_level.png', 'room.png', 'hunt.png',
    'decorated.png', 'photo.png', 'saved.png']);

  // The saved photo reaches the person as a download named after the moment.
  if (downloads.length === 0) await page.waitForEvent('download', { timeout: 10000 }).catch(() => {});
  assert.equal(downloads.length, 1, 'one download for one save');
  assert.match(downloads[0].suggestedFilename(), /^Tooth Clinic \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.png$/);
  const saved = decodePng(readFileSync(await downloads[0].path()));
  const onDesktop = decodePng(readFileSync(path.join(native.dir, 'data', 'Image_Save.png')));
  const d = comparePictures(onDesktop, saved);
  assert.ok(d.sameSize && d.mean <= MAX_MEAN, `the downloaded photo differs from the desktop's Image_Save.png (mean ${d.mean})`);
  assert.deepEqual(logs.filter((l) => l.type === 'pageerror'), []);
  play = native;
  playPage = { context, page };
});

test('the writable folder survives a reload', async () => {
  assert.ok(playPage, 'needs the visit');
  const { page } = playPage;
  // The visit saved Image_Save.png; after a reload it is there before the game writes anything.
  await page.waitForFunction(() => {
    return new Promise((resolve) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(db.objectStoreNames[0], 'readonly');
        const get = tx.objectStore(db.objectStoreNames[0]).get('/data/Image_Save.png');
        get.onsuccess = () => resolve(!!get.result);
        get.onerror = () => resolve(false);
      };
      open.onerror = () => resolve(false);
    });
  }, null, { timeout: 10000 });
  await page.goto(`${server.url}index.html?events=1`);
  await waitForEvent(page, 'e.ev === "scene" && e.name === "SplashScreen"');
  const size = await page.evaluate(() => window.Module.FS.stat('/data/Image_Save.png').size);
  assert.ok(size > 1000, 'the photo of the last visit is kept');
});

test('the photo saved in the visit is in the album after a reload, kept in the same storage', async () => {
  assert.ok(playPage, 'needs the visit');
  const { page } = playPage;
  const kept = await page.evaluate(() => {
    const st = (f) => { try { return window.Module.FS.stat(f).size; } catch (e) { return 0; } };
    return [st('/data/album/photo-000001.png'), st('/data/album/thumb-000001.png')];
  });
  assert.ok(kept[0] > 1000 && kept[1] > 100, `the album's files after the reload: ${kept}`);
  const web = await browserRun(page, 'album.txt');
  assert.equal(web.state, 'done', web.text);
  assert.deepEqual(sceneNames(web.events), ['SplashScreen', 'MainScreen', 'AlbumScreen']);
  const dump = JSON.parse(await page.evaluate(() => document.getElementById('tc-dump-album').textContent));
  const images = [];
  const walk = (n) => { if (typeof n.image === 'string' && n.visible) images.push(n.image); (n.children || []).forEach(walk); };
  walk(dump);
  assert.ok(images.includes('album/photo-000001.png'), 'the photo large');
  assert.ok(images.includes('album/thumb-000001.png'), 'its thumbnail on the table');
  assert.ok(!images.includes('Album_Empty.png'), 'no empty page');
  const shot = await shotByName(page, 'album');
  assert.equal(shot.width, 768);
});

test('once loaded, the game starts with the server gone', async () => {
  assert.ok(playPage, 'needs the visit');
  const { page } = playPage;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 20000 });
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const list = await (await fetch('files.json')).json();
    const cache = await caches.open('toothclinic-' + list.version);
    const missing = [];
    for (const f of list.files) if (!(await cache.match(f.path))) missing.push(f.path);
    return { names, missing, version: list.version };
  });
  assert.deepEqual(cached.names, ['toothclinic-' + cached.version], 'one cache, named after the build');
  assert.deepEqual(cached.missing, [], 'every file of the build is cached');
  const port = server.port;
  await server.close();
  try {
    await page.goto(`http://127.0.0.1:${port}/index.html?events=1`);
    await waitForEvent(page, 'e.ev === "scene" && e.name === "MainScreen"');
  } finally {
    server = await startServer({ root: SITE, mounts: { '/t/': SCRIPTS, '/w/': work }, port });
  }
  await playPage.context.close();
  playPage = null;
});

test('a lost WebGL context comes back with the same pictures', async () => {
  assert.ok(play, 'needs the desktop visit');
  const { context, page } = await newPage();
  // At the decorated studio the context is taken away; once it is back the run goes on.
  await page.addInitScript(() => {
    window.addEventListener('DOMContentLoaded', () => {
      const watch = () => {
        if (!window.TC || !TC.host) return setTimeout(watch, 5);
        TC.host.onPublish = (kind, name) => {
          if (name !== 'decorated.png') return;
          const gl = document.getElementById('canvas').getContext('webgl2') || document.getElementById('canvas').getContext('webgl');
          const ext = gl.getExtension('WEBGL_lose_context');
          window.tcLost = 0;
          document.getElementById('canvas').addEventListener('webglcontextlost', () => {
            window.tcLost++;
            setTimeout(() => ext.restoreContext(), 100);
          }, { once: true });
          ext.loseContext();
        };
      };
      watch();
    });
  });
  const web = await browserRun(page, 'play.txt');
  assert.equal(web.state, 'done', web.text);
  assert.equal(await page.evaluate(() => window.tcLost), 1, 'the context was lost once');
  assert.deepEqual(comparable(web.events), comparable(play.events));
  await assertLooksAlike(play.dir, page, ['decorated.png', 'photo.png', 'saved.png']);
  await context.close();
});

test('a script with a bad line is reported with its line, as on the desktop', async () => {
  const r = spawnSync(DESKTOP, ['--headless', '--script', path.join(SCRIPTS, 'bad.txt')], { encoding: 'utf8' });
  assert.equal(r.status, 2);
  const desktopMessage = r.stderr.trim().replace(path.join(SCRIPTS, 'bad.txt'), 'SCRIPT');
  const { context, page } = await newPage();
  const web = await browserRun(page, 'bad.txt');
  assert.equal(web.state, 'error');
  assert.equal(web.text.trim().replace('t/bad.txt', 'SCRIPT'), desktopMessage);
  assert.match(desktopMessage, /:4: unknown command 'jump'/);
  await context.close();
});

// A plain game (no script) with its event log; the title screen is up when this returns.
async function plainGame(query = '', ctxOptions = {}) {
  const p = await newPage(ctxOptions);
  await p.page.goto(`${server.url}index.html?events=1&seed=${SEED}${query}`);
  await waitForEvent(p.page, 'e.ev === "scene" && e.name === "MainScreen"');
  return p;
}

async function events(page) {
  return parseEvents(await page.textContent('#tc-events'));
}

// Waits until the n-th scene event of that name is in the log.
async function waitForScene(page, name, n, timeout = 30000) {
  await page.waitForFunction(([nm, k]) => {
    const pre = document.getElementById('tc-events');
    if (!pre) return false;
    return pre.textContent.split('\n').filter((l) => l.includes('"ev":"scene"') && l.includes(`"name":"${nm}"`)).length >= k;
  }, [name, n], { timeout });
}

// Taps Play on the title screen (again while it is still coming in and ignores taps) until the
// n-th patient selection comes up.
async function tapPlay(page, n) {
  for (let i = 0; i < 20; i++) {
    await page.mouse.click(155, 776);
    try {
      await waitForScene(page, 'LevelScreen', n, 500);
      return;
    } catch { /* not yet */ }
  }
  throw new Error('Play did not lead to the patients');
}

test('Escape, Backspace and the browser\'s Back are the back key', async () => {
  const { context, page } = await plainGame();
  // On the title screen the back key asks for the exit dialog: the page's own, with two pictograms.
  await page.keyboard.press('Escape');
  await waitForEvent(page, 'e.ev === "host" && e.method === "showExitDialog"');
  assert.equal(await page.isVisible('#exit-dialog'), true);
  await page.click('#exit-stay');
  assert.equal(await page.isVisible('#exit-dialog'), false);

  await tapPlay(page, 1);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await waitForScene(page, 'MainScreen', 2);
  assert.match(page.url(), /index\.html/, 'Back stayed in the game');

  await tapPlay(page, 2);
  await page.keyboard.press('Backspace');
  await waitForScene(page, 'MainScreen', 3);

  // Leaving from the dialog goes back to where the child came from.
  await page.keyboard.press('Escape');
  await page.waitForSelector('#exit-dialog:not([hidden])');
  await page.click('#exit-leave');
  await page.waitForURL('about:blank', { timeout: 10000 });
  await context.close();
});

test('a hidden page stops the game and its sound, and a shown one brings them back', async () => {
  const { context, page } = await plainGame();
  await page.mouse.click(700, 500); // somewhere harmless on the title screen: the sound starts
  await page.waitForFunction(() => TC.audio.state() === 'running', null, { timeout: 10000 });
  // Headless Chromium never hides a page (no tab or window is ever covered), so the page is told
  // what a browser tells it when its tab goes to the background, and back.
  const setVisibility = (state) => page.evaluate((st) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => st });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => st === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await setVisibility('hidden');
  await waitForEvent(page, 'e.ev === "loop" && e.running === false');
  await page.waitForFunction(() => TC.audio.state() === 'suspended', null, { timeout: 10000 });
  await page.waitForTimeout(300);
  const hiddenLog = await page.textContent('#tc-events');
  await setVisibility('visible');
  await waitForEvent(page, 'e.ev === "loop" && e.running === true');
  await page.waitForFunction(() => TC.audio.state() === 'running', null, { timeout: 10000 });
  const evs = await events(page);
  const order = evs.filter((e) => ['loop', 'music_pause', 'music_resume', 'effects_pause_all', 'effects_resume_all']
    .includes(e.ev)).map((e) => e.ev + (e.ev === 'loop' ? (e.running ? ':on' : ':off') : ''));
  assert.deepEqual(order, ['loop:off', 'music_pause', 'effects_pause_all', 'loop:on', 'music_resume', 'effects_resume_all']);
  // Nothing happened while hidden: the title screen's animations were still.
  const last = parseEvents(hiddenLog).pop();
  assert.equal(last.ev, 'effects_pause_all');
  await context.close();
});

test('a file missing on the server is logged once and the game plays on', async () => {
  // Patient selection's atlas page: the screen still opens, without its pictures.
  const missingServer = await startServer({ root: SITE, mounts: { '/t/': SCRIPTS }, hide: ['assets/atlas_level.png'] });
  const { context, page, logs } = await newPage();
  try {
    await page.goto(`${missingServer.url}index.html?script=t/short.txt&seed=${SEED}&events=1`);
    await page.waitForFunction(() => ['done', 'error'].includes(document.documentElement.dataset.tcRun), null,
      { timeout: RUN_TIMEOUT });
    assert.deepEqual(sceneNames(await events(page)), ['SplashScreen', 'MainScreen', 'LevelScreen']);
    const about = logs.filter((l) => l.text.includes('atlas_level.png'));
    assert.equal(about.filter((l) => l.text.includes('could not download')).length, 1, JSON.stringify(about));
    assert.ok(about.length <= 2, 'the download and the game each say it once: ' + JSON.stringify(about));
  } finally {
    await context.close();
    await missingServer.close();
  }
});

test('refused storage is logged once and the game plays on', async () => {
  const { context, page, logs } = await newPage();
  // What a browser with its storage switched off (or blocked for the site) answers.
  await page.addInitScript(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  });
  const web = await browserRun(page, 'short.txt');
  assert.equal(web.state, 'done', web.text);
  assert.deepEqual(sceneNames(web.events), ['SplashScreen', 'MainScreen', 'LevelScreen']);
  assert.ok(web.events.some((e) => e.ev === 'kv' && e.key === 'AdScaleRatio'), 'the store is still written');
  const warnings = logs.filter((l) => /storage/.test(l.text));
  assert.equal(warnings.length, 1, JSON.stringify(warnings));
  assert.match(warnings[0].text, /refused its storage.*plays on/);
  await context.close();
});

test('without WebGL the page says so', async () => {
  const noGL = await launch(['--disable-3d-apis']);
  try {
    const page = await noGL.newPage({ viewport: { width: 768, height: 1024 } });
    await page.goto(`${server.url}index.html`);
    await page.waitForFunction(() => document.documentElement.dataset.tcRun === 'no-webgl', null, { timeout: 20000 });
    assert.equal(await page.isVisible('#no-webgl'), true);
    assert.match(await page.textContent('#no-webgl'), /needs WebGL/);
    assert.equal(await page.isVisible('#loading'), false);
  } finally {
    await noGL.close();
  }
});

test('the canvas fills a portrait viewport at the device\'s pixel ratio, and keeps a portrait frame in a landscape one', async () => {
  const { context, page } = await newPage({ viewport: { width: 400, height: 800 }, deviceScaleFactor: 2 });
  await page.goto(`${server.url}index.html?events=1`);
  await waitForEvent(page, 'e.ev === "scene" && e.name === "SplashScreen"');
  const size = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return [c.width, c.height, Math.round(r.left), Math.round(r.width), Math.round(r.height)];
  });
  assert.deepEqual(await size(), [800, 1600, 0, 400, 800]);
  await page.setViewportSize({ width: 1200, height: 800 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 1200);
  assert.deepEqual(await size(), [1200, 1600, 300, 600, 800]);
  await context.close();
});

test('the music plays through Web Audio and its button mutes it', async () => {
  const { context, page } = await plainGame();
  const level = () => page.evaluate(() => TC.audio.level());
  await page.mouse.click(700, 500); // somewhere harmless on the title screen
  await page.waitForFunction(() => TC.audio.state() === 'running' && TC.audio.level() > 0.005, null, { timeout: 10000 });
  await page.mouse.click(600, 859); // the music button
  await waitForEvent(page, 'e.ev === "volume" && e.channel === "music" && e.value === 0');
  await page.waitForFunction(() => TC.audio.level() < 0.0005, null, { timeout: 10000 }); // the button's tap ends too
  assert.ok((await level()) < 0.0005);
  await context.close();
});

test('without an address the title screen shows no other-apps button', async () => {
  const { context, page } = await plainGame();
  await page.mouse.click(710, 54); // where the other-apps button would be
  await page.waitForTimeout(800);
  const evs = await events(page);
  assert.equal(evs.filter((e) => e.ev === 'host' && e.method === 'moreApps').length, 0);
  assert.equal(evs.filter((e) => e.ev === 'gate').length, 0, 'no gate before a page that is not there');
  await context.close();
});

// The game's parent gate read from a dump as a grown-up reads the screen: the sum (the number
// pictures left of the equals sign) and where each key is, in view pixels of the 768x1024 frame.
function readGate(dump) {
  const nodes = [];
  const walk = (n) => { nodes.push(n); (n.children || []).forEach(walk); };
  walk(dump);
  const gate = nodes.find((n) => n.type === 'ParentGate');
  if (!gate) return null;
  const inGate = [];
  const walkGate = (n) => { inGate.push(n); (n.children || []).forEach(walkGate); };
  walkGate(gate);
  const equalsX = inGate.find((n) => n.image === 'Gate_Equals.png').x;
  const digits = inGate.filter((n) => /^Gate_Num\d/.test(n.image || '') && n.x < equalsX && n.visible)
    .sort((a, b) => a.x - b.x).map((n) => Number(n.image[8]));
  const keys = {};
  for (const n of inGate.filter((n) => /^Gate_Key\d/.test(n.image || '')))
    keys[n.image[8]] = [Math.round(n.wbox[0] + n.wbox[2] / 2), Math.round(1024 - (n.wbox[1] + n.wbox[3] / 2))];
  return { sum: (digits[0] * 10 + digits[1]) + (digits[2] * 10 + digits[3]), keys };
}

test('other apps open only after a grown-up answers the game\'s parent gate, as on the desktop', async () => {
  // From the splash to the title, then the other-apps button; the gate's sum is read from the
  // desktop's dump (the same seed draws the same sum on both sides) and typed in the browser.
  const opening = '3.0 tap 710 54\n4.0 dump gate.json\n';
  writeFileSync(path.join(work, 'gate-open.txt'), opening + '4.1 quit\n');
  const dir = path.join(work, 'gate');
  execFileSync('mkdir', ['-p', dir]);
  // Both sides as a site with an address for other apps (the button shows only then).
  const target = `${server.url}files.json?from=more-apps`;
  const r = spawnSync(DESKTOP, ['--headless', '--seed', String(SEED), '--script', path.join(work, 'gate-open.txt'),
    '--data-dir', path.join(dir, 'data')],
  { cwd: dir, encoding: 'utf8', env: { ...process.env, TOOTHCLINIC_MORE_APPS_URL: target } });
  assert.equal(r.status, 0, r.stderr);
  const gate = readGate(JSON.parse(readFileSync(path.join(dir, 'gate.json'), 'utf8')));
  assert.ok(gate, 'the other-apps button opened the gate');
  const tap = (digit, t) => `${t} tap ${gate.keys[digit][0]} ${gate.keys[digit][1]}\n`;
  const tens = String(Math.floor(gate.sum / 10)), units = String(gate.sum % 10);
  // A wrong answer first (the sum plus one, in the same keys) asks nothing of the host.
  const wrong = gate.sum + 1;
  writeFileSync(path.join(work, 'gate-wrong.txt'), opening + tap(String(Math.floor(wrong / 10)), 4.2) +
    tap(String(wrong % 10), 4.5) + '5.5 quit\n');
  writeFileSync(path.join(work, 'gate-right.txt'), opening + tap(tens, 4.2) + tap(units, 4.5) + '5.5 quit\n');

  // No service worker: every load of the page comes through the route that sets the address.
  const { context, page } = await newPage({ serviceWorkers: 'block' });
  await page.route((url) => url.pathname.endsWith('/index.html'), async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace('<meta name="tc-more-apps" content="">',
      `<meta name="tc-more-apps" content="${target}">`);
    await route.fulfill({ response, body });
  });
  const run = async (name) => {
    await page.goto(`${server.url}index.html?script=w/${name}&seed=${SEED}&events=1`);
    await page.waitForFunction(() => ['done', 'error'].includes(document.documentElement.dataset.tcRun), null,
      { timeout: RUN_TIMEOUT });
    return parseEvents(await page.textContent('#tc-events'));
  };
  const gates = (events) => events.filter((e) => e.ev === 'gate').map((e) => e.state);
  const hosts = (events) => events.filter((e) => e.ev === 'host').map((e) => e.method);
  const wrongRun = await run('gate-wrong.txt');
  assert.deepEqual(gates(wrongRun), ['open', 'wrong']);
  assert.deepEqual(hosts(wrongRun), []);
  const rightRun = await run('gate-right.txt');
  assert.deepEqual(gates(rightRun), ['open', 'passed']);
  assert.deepEqual(hosts(rightRun), ['moreApps']);
  assert.equal(await page.$('#parent-gate'), null, 'the page has no gate of its own');
  await context.close();
});

// The browser build in headless Chromium, as a phone: the page loads, the start panel comes up,
// a finger presses and drags, and the run starts and the runner moves; what the game saves (the
// analytics outbox, the progress of a won level) is there again after a reload.
//
//   node tests/web/smoke_test.cjs SITE_FOLDER [--screenshots FOLDER] [--level-seconds S] [--level N]
//
// --level N plays the shipped level N (1, 2, ...) in place of the first one, for measuring it
// (the saved-data checks are then left out).
//
// Needs playwright-core (scripts/web-test.sh installs it) and a Chromium on PATH or in
// BR_CHROMIUM. Prints the figures it measured as JSON on its last line; exits 1 on a failure.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const shots = option('--screenshots', '');
const playSeconds = Number(option('--level-seconds', '8'));
const level = Number(option('--level', '1'));
if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node smoke_test.cjs SITE_FOLDER (a folder with index.html)');
  process.exit(2);
}
const { chromium } = require(process.env.BR_PLAYWRIGHT || 'playwright-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve(folder) {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(new URL(req.url, 'http://x').pathname)) || 'index.html';
    const file = path.join(folder, name);
    if (!fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.BR_CHROMIUM) return process.env.BR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) {}
  }
  throw new Error('no Chromium on PATH (set BR_CHROMIUM)');
}

function check(condition, what) {
  if (!condition) throw new Error(what);
  console.log('ok: ' + what);
}

const traceOf = (page) => page.evaluate(() => Module.traceLines);
const events = (trace, kind) => trace.filter((l) => l.event === kind);

async function waitForTrace(page, predicate, what, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const trace = await traceOf(page);
    if (predicate(trace)) return trace;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(100);
  }
}

// How many pixels of two PNG screenshots differ, counted in the page itself.
async function pixelsDiffering(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = async (data) => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, image.width, image.height).data;
    };
    const [p, q] = [await load(a), await load(b)];
    let n = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) ++n;
    return n;
  }, [a.toString('base64'), b.toString('base64')]);
}

// Opens the page and waits for the game's first frame, or for the page to say the game stopped.
const openPage = async (page, url) => {
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' &&
                             (Module.firstFrameAt !== undefined || document.getElementById('loading').className === 'failed'),
                             null, { timeout: 120000 });
  const stopped = await page.evaluate(() => Module.firstFrameAt === undefined && document.getElementById('loading').textContent);
  if (stopped) throw new Error(url + ': ' + stopped);
};
const savedFile = (page, name) => page.evaluate((name) => {
  try {
    return FS.readFile(Module.savedDataFolder + '/' + name, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
}, name);
// Every write so far is in the browser's storage once no copy runs or waits.
const savedDataStored = (page) => page.waitForFunction(() => !Module.savedDataBusy(), null, { timeout: 30000 });

// What the game saves outlives reloads: the analytics outbox of the touch session above, then
// the progress of a level the bot wins (with the development ads on, from the URL), read back
// by the game on the next load, which goes on from the level reached.
async function checkSavedDataAcrossReloads(page, origin) {
  const outbox = 'outbox/progression.jsonl';
  const firstSession = await savedFile(page, outbox);
  check(firstSession !== null && firstSession.includes('"status":"start"'), 'the run start is in the analytics outbox');
  await savedDataStored(page);

  // A small canvas: the software renderer of a headless browser keeps its frame rate there.
  await page.setViewportSize({ width: 90, height: 160 });
  await openPage(page, origin + '/?trace&seed=7&autoplay&test-ads');
  const kept = await savedFile(page, outbox);
  check(kept !== null && kept.startsWith(firstSession), 'the analytics outbox survives a reload');
  // The bot wins the first level in about 2500 frames; the deadline is generous for a slow machine.
  let trace = await waitForTrace(page, (t) => events(t, 'analytics').some((l) => l.params.status === 'complete'),
                                 'the bot to win the first level', 600);
  const won = events(trace, 'analytics').find((l) => l.params.status === 'complete');
  check(events(trace, 'ad').some((l) => l.what === 'initialized'), '?test-ads switches the development ads on');
  await page.waitForFunction(() => {
    try {
      return FS.readFile(Module.savedDataFolder + '/preferences.json', { encoding: 'utf8' }).includes('levelReached');
    } catch (e) {
      return false;
    }
  }, null, { timeout: 30000 });
  await savedDataStored(page);

  await openPage(page, origin + '/?trace&seed=7');
  trace = await waitForTrace(page, (t) => events(t, 'level_loaded').length > 0, 'a level to load', 30);
  check(events(trace, 'level_loaded')[0].index === 1, 'after a reload the game goes on from the level reached');
  check(events(trace, 'ad').length === 0, 'without ?test-ads there are no development ads');
  const prefs = JSON.parse(await savedFile(page, 'preferences.json'));
  check(prefs['progress.level0.best'] === won.params.score,
        'the best score survives the reload (' + prefs['progress.level0.best'] + ')');
}

async function main() {
  const server = await serve(site);
  const origin = 'http://127.0.0.1:' + server.address().port;
  const url = origin + '/?trace&seed=7';
  const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: launchArgs });
  const figures = {};
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    });
    const page = await context.newPage();
    if (level !== 1) {
      // The level's template stands in for the first level's, in a folder searched first.
      await page.addInitScript((n) => {
        window.Module = {
          extraArguments: ['--levels', '/first-level'],
          onRuntimeInitialized: () => {
            FS.mkdir('/first-level');
            FS.mkdir('/first-level/levels');
            FS.writeFile('/first-level/levels/level_1.template.json',
                         FS.readFile('/assets/levels/level_' + n + '.template.json'));
          },
        };
      }, level);
    }
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    const opened = Date.now();
    await openPage(page, url);
    figures.firstFrameSeconds = (Date.now() - opened) / 1000;
    let trace = await waitForTrace(page, (t) => events(t, 'state_enter').some((l) => l.state === 'RunnerStartGameState'),
                                   'the start panel', 30);
    check(events(trace, 'scene_loaded').length > 0, 'the game scene loaded');
    check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
          'the loading indicator is gone');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    check(canvas.width === canvas.cssWidth * 2 && canvas.height === canvas.cssHeight * 2 && canvas.cssHeight === 844,
          'the canvas fills the screen at the device pixel ratio (' + canvas.width + 'x' + canvas.height + ')');
    await page.waitForTimeout(500);
    const before = await page.screenshot();
    if (shots) fs.writeFileSync(path.join(shots, 'start.png'), before);

    // One finger: down in the middle, a drag to the right and back, held while the runner walks.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
    await touch('touchStart', 195, 600);
    for (let i = 1; i <= 20; ++i) {
      await touch('touchMove', 195 + 4 * i, 600);
      await page.waitForTimeout(30);
    }
    trace = await waitForTrace(page, (t) => events(t, 'state_enter').some((l) => l.state === 'RunnerPlayingGameState'),
                               'the run to start', 10);
    check(true, 'the press started the run');
    for (let i = 20; i >= 0; --i) {
      await touch('touchMove', 195 + 4 * i, 600);
      await page.waitForTimeout(30);
    }
    const lastFrame = async () => page.evaluate(() => Module.traceLines[Module.traceLines.length - 1].frame);
    const [frameBefore, playStarted] = [await lastFrame(), Date.now()];
    await page.waitForTimeout(playSeconds * 1000);
    // Frames the page drew a second at this size (the display's pace, or less where drawing is slow).
    figures.framesPerSecond = Math.round((await lastFrame() - frameBefore) / ((Date.now() - playStarted) / 1000));
    const after = await page.screenshot();
    await touch('touchEnd', 0, 0);
    if (shots) fs.writeFileSync(path.join(shots, 'running.png'), after);
    trace = await traceOf(page);
    const progress = events(trace, 'progression').map((l) => l.value);
    check(progress.length > 10 && progress[progress.length - 1] > progress[0],
          'the runner moved along the track (progression ' + (progress[progress.length - 1] || 0).toFixed(3) + ')');
    const changed = await pixelsDiffering(page, before, after);
    check(changed > 0.05 * 390 * 844 * 4, 'the picture changed as the runner moved (' + changed + ' pixels)');

    const times = await page.evaluate(() => Module.frameMilliseconds.slice());
    times.sort((a, b) => a - b);
    figures.frameMsMedian = times[Math.floor(times.length / 2)];
    figures.frameMs95 = times[Math.floor(times.length * 0.95)];

    if (level === 1) await checkSavedDataAcrossReloads(page, origin);
    check(problems.length === 0, 'no errors on the page' + (problems.length ? ': ' + problems.join('; ') : ''));

    // The URL's options go through the command line's own checks: a seed it refuses stops the
    // game with its message on the page.
    const refused = await openPage(page, origin + '/?seed=abc').then(() => '', (e) => e.message);
    check(refused.includes('--seed') && refused.includes("'abc'"), 'a refused ?seed= is shown on the page');
  } finally {
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify(figures));
}

main().catch((e) => {
  console.error('FAILED: ' + e.message);
  process.exit(1);
});

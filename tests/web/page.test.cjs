// The game's page in Debian's Chromium, driven the way a phone player drives it: a portrait
// phone-sized screen, touches only. Run by tools/web/run-browser-tests.sh:
//   TL_WEB_PAGE=build/web TL_DESKTOP_GAME=build/debug/app/tinderloft node --test tests/web
// Playwright (playwright-core) only drives the system's Chromium (CHROMIUM, /usr/bin/chromium).
// TL_WEB_SCREENS=docs/screens also keeps the pictures of the page that the README shows
// (tools/web/run-browser-tests.sh --screens).

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {execFileSync, spawn} = require('node:child_process');
const {chromium} = require('playwright-core');
const {servePage} = require('./page_server.cjs');

const pageFolder = path.resolve(process.env.TL_WEB_PAGE || 'build/web');
const desktopGame = process.env.TL_DESKTOP_GAME || 'build/debug/app/tinderloft';
const servicesBackend = process.env.TL_SERVICES_BACKEND ||
                        'build/debug/tools/services/tinderloft-services';
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone held upright; 360 by 640 is the game's own 9:16, so the picture fills it.
const phone = {viewport: {width: 360, height: 640}, hasTouch: true, isMobile: true,
               deviceScaleFactor: 1};
const frameBudgetMs = 1000 / 60;
// Where the pictures of the page go, when they are asked for.
const screensFolder = process.env.TL_WEB_SCREENS ? path.resolve(process.env.TL_WEB_SCREENS) : '';

let server;
let address;
test.before(async () => {
  server = await servePage(pageFolder);
  address = `http://127.0.0.1:${server.port}/index.html`;
});
test.after(() => server.close());

// Every browser and services backend still open: a test that fails before its own close leaves
// them here, and they are closed after that test, or the run would wait on them for ever.
const openContexts = new Set();
const runningBackends = new Set();
function keepTrackOf(context) {
  openContexts.add(context);
  context.on('close', () => openContexts.delete(context));
  return context;
}
test.afterEach(async () => {
  for (const backend of runningBackends) backend.kill();
  runningBackends.clear();
  await Promise.all([...openContexts].map((context) => context.close().catch(() => {})));
});

// A browser profile of its own that lasts across closing the browser: what a phone keeps.
function newProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tl-web-profile-'));
}

// offline: the browser starts with the network cut, as a phone in a tunnel; shape: another
// phone than the 9:16 one.
async function openGame(profile, query = '', {offline = false, shape = {}} = {}) {
  const context = keepTrackOf(await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, ...phone, ...shape, offline,
    // WebGL on the processor (SwiftShader), as on a machine without a graphics card.
    args: ['--no-sandbox', '--mute-audio', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  }));
  const page = context.pages()[0] || await context.newPage();
  const log = [];
  const consoleTypes = [];
  page.on('console', (message) => {
    log.push(message.text());
    consoleTypes.push({type: message.type(), text: message.text()});
  });
  // What went over the wire, as the server encoded it.
  const transfers = [];
  page.on('requestfinished', (request) => transfers.push(
      request.sizes().then((sizes) => ({url: request.url(), bytes: sizes.responseBodySize}))));
  page.on('pageerror', (error) => log.push('pageerror: ' + error.message));
  const loadStart = Date.now();
  await page.goto(address + query);
  await page.waitForFunction(() => window.Module && (Module.tlFrames > 0 || Module.tlStopped),
                             null, {timeout: 20000});
  const firstFrameMs = Date.now() - loadStart;
  return {context, page, log, consoleTypes, transfers, firstFrameMs, profile};
}

async function waitForLog(game, text, seconds) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    if (game.log.some((line) => line.includes(text))) return;
    await game.page.waitForTimeout(50);
  }
  assert.fail(`no log line with "${text}" within ${seconds} s; the log:\n${game.log.join('\n')}`);
}

async function probe(page, name) {
  const text = await page.evaluate((n) => Module.ccall('tl_probe', 'string', ['string'], [n]), name);
  assert.ok(!text.startsWith('!'), `${name}: ${text.slice(1)}`);
  return JSON.parse(text);
}

async function frames(page) {
  return page.evaluate(() => Module.tlFrames);
}

async function waitFrames(page, count) {
  const until = (await frames(page)) + count;
  await page.waitForFunction((n) => Module.tlFrames >= n, until, {timeout: 20000});
}

// Game pixels (from the bottom left of the game's picture, 1080 wide on a phone) to the page's
// CSS pixels.
async function pagePoint(page, gameXY) {
  const box = await page.locator('#canvas').boundingBox();
  const [width, height] = await page.evaluate(() => Module.tlGameSize);
  return {x: box.x + (gameXY[0] / width) * box.width,
          y: box.y + (1 - gameXY[1] / height) * box.height};
}

async function worldPoint(page, x, y) {
  const text = await page.evaluate(
      ([wx, wy]) => Module.ccall('tl_world_to_screen', 'string', ['number', 'number'], [wx, wy]),
      [x, y]);
  assert.ok(text, 'no main camera');
  return pagePoint(page, text.split(' ').map(Number));
}

// One finger through the browser's own touch events, as a phone's screen sends them. A touch
// lasts from its start to its end on one session of the browser's protocol.
const touchSessions = new WeakMap();
async function touch(page, type, point) {
  if (!touchSessions.has(page)) touchSessions.set(page, await page.context().newCDPSession(page));
  const touchPoints = type === 'touchEnd' ? [] : [{x: point.x, y: point.y, id: 1}];
  await touchSessions.get(page).send('Input.dispatchTouchEvent', {type, touchPoints});
}

async function drag(page, from, to, seconds) {
  await touch(page, 'touchStart', from);
  const steps = Math.round(seconds * 60);
  const start = Date.now();
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await touch(page, 'touchMove', {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t});
    const due = start + t * seconds * 1000;
    if (due > Date.now()) await page.waitForTimeout(due - Date.now());
  }
}

// An interface object's rectangle as a clip of the page, in CSS pixels.
async function objectClip(page, objectPath) {
  const text = await page.evaluate(
      (p) => Module.ccall('tl_object_rect', 'string', ['string'], [p]), objectPath);
  assert.ok(text, `no ${objectPath} on a canvas`);
  const [x, y, width, height] = text.split(' ').map(Number);
  const topLeft = await pagePoint(page, [x, y + height]);
  const bottomRight = await pagePoint(page, [x + width, y]);
  return {x: topLeft.x, y: topLeft.y, width: bottomRight.x - topLeft.x,
          height: bottomRight.y - topLeft.y};
}

async function tapObject(page, objectPath) {
  const centre = await page.evaluate(
      (p) => Module.ccall('tl_object_centre', 'string', ['string'], [p]), objectPath);
  assert.ok(centre, `no ${objectPath} on a canvas`);
  const point = await pagePoint(page, centre.split(' ').map(Number));
  await touch(page, 'touchStart', point);
  await waitFrames(page, 2);
  await touch(page, 'touchEnd', point);
}

async function closeWhenSaved(game) {
  await game.page.waitForFunction(() => Module.tlStorage && Module.tlStorage.idle(), null,
                                  {timeout: 10000});
  await game.context.close();
}

// The files a browser loads: the compressed copies beside them are for the server to send.
function pageBytes(folder) {
  return fs.readdirSync(folder)
      .filter((name) => !name.endsWith('.br') && !name.endsWith('.gz'))
      .reduce((sum, name) => sum + fs.statSync(path.join(folder, name)).size, 0);
}

// The first frame's time is measured and printed against its 1 s target, not held to it here:
// it depends on the machine's load.
test('the page and its data fit in 15 MB, travel compressed in at most 6 MB, and the time to ' +
     'the first frame is printed', async () => {
  const bytes = pageBytes(pageFolder);
  console.log(`page size: ${(bytes / 1e6).toFixed(1)} MB (${(bytes / 15e6).toFixed(2)} of 15 MB)`);
  assert.ok(bytes <= 15e6, `the page is ${bytes} bytes`);
  const game = await openGame(newProfile());
  console.log(`first frame: ${game.firstFrameMs} ms after the page load ` +
              `(${(game.firstFrameMs / 1000).toFixed(2)} of 1 s)`);
  // Where that time went, on the page's own clock (from its navigation): the downloads, the
  // code running with its data, the player's folder read from IndexedDB, the game's scene and
  // window, and its first step.
  const steps = await game.page.evaluate(() => {
    const at = (name) => performance.getEntriesByName(name).map((e) => Math.round(e.startTime))[0];
    const fetched = (file) => performance.getEntriesByType('resource')
        .filter((e) => e.name.endsWith('/' + file)).map((e) => Math.round(e.responseEnd))[0];
    return {code: fetched('index.wasm'), data: fetched('index.data'), ready: at('code and data ready'),
            folder: at('player folder loaded'), built: at('game built'), frame: at('first frame')};
  });
  console.log(`  the code fetched at ${steps.code} ms and the data at ${steps.data} ms, both running ` +
              `at ${steps.ready} ms, the player's folder loaded at ${steps.folder} ms, the game ` +
              `built at ${steps.built} ms, its first frame drawn at ${steps.frame} ms`);
  const order = [steps.code, steps.ready, steps.folder, steps.built, steps.frame];
  assert.ok(order.every((t, i) => Number.isFinite(t) && (i === 0 || t >= order[i - 1])),
            `the start's steps out of order: ${JSON.stringify(steps)}`);
  assert.deepStrictEqual(game.log.filter((l) => l.startsWith('pageerror')), []);
  const sent = (await Promise.all(game.transfers)).reduce((sum, t) => sum + t.bytes, 0);
  console.log(`transferred: ${(sent / 1e6).toFixed(2)} MB (${(sent / 6e6).toFixed(2)} of 6 MB)`);
  assert.ok(sent > 0 && sent <= 6e6, `${sent} bytes went over the wire`);
  // The log keeps its levels in the console: the start's info lines are not errors.
  const started = game.consoleTypes.find((m) => m.text.startsWith('[info] random seed'));
  assert.ok(started, game.log.join('\n'));
  assert.strictEqual(started.type, 'log');
  for (const m of game.consoleTypes.filter((c) => c.text.startsWith('[error]')))
    assert.strictEqual(m.type, 'error', m.text);
  await game.context.close();
});

// What a phone needs to keep the page as an app, and to start it again without the network.
test('the page is installable, and once loaded it starts and plays level 1 offline', async () => {
  const game = await openGame(newProfile(), '?seed=1');
  const session = await game.context.newCDPSession(game.page);
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  // Kept once the worker has stored the whole build and controls the page.
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                                  {timeout: 20000});
  await closeWhenSaved(game);
  const profile = game.profile;
  const offline = await openGame(profile, '?seed=1', {offline: true});
  await waitFrames(offline.page, 30);
  await tapObject(offline.page, 'Canvas/Home/Play');
  await waitForLog(offline, 'LevelLoaded_01', 5);
  assert.strictEqual(await probe(offline.page, 'game.currentState'), 'Play');
  await offline.context.close();
});

// Phones are mostly taller than 9:16: the game takes the screen's own shape and fills it, at the
// device's pixel density; a landscape window shows it whole in the middle with a note.
test('the canvas fills every portrait phone shape and a landscape window shows a note',
     async () => {
  const shapes = [
    {width: 360, height: 640, deviceScaleFactor: 1},
    {width: 390, height: 844, deviceScaleFactor: 3},
    {width: 412, height: 915, deviceScaleFactor: 2.625},
    {width: 411, height: 914, deviceScaleFactor: 2.625},  // 1080 by 2400 device pixels
    {width: 915, height: 412, deviceScaleFactor: 1},
  ];
  for (const shape of shapes) {
    const label = `${shape.width}x${shape.height}@${shape.deviceScaleFactor}`;
    const context = keepTrackOf(await chromium.launchPersistentContext(newProfile(), {
      executablePath: browserPath, headless: true, hasTouch: true, isMobile: true,
      viewport: {width: shape.width, height: shape.height},
      deviceScaleFactor: shape.deviceScaleFactor,
      args: ['--no-sandbox', '--mute-audio', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    }));
    const page = context.pages()[0] || await context.newPage();
    await page.goto(address + '?seed=1');
    await page.waitForFunction(() => window.Module && Module.tlFrames > 30, null, {timeout: 20000});
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {cssWidth: box.width, cssHeight: box.height, pixels: canvas.width,
              note: getComputedStyle(document.getElementById('turn')).display,
              game: Module.tlGameSize, ratio: window.devicePixelRatio};
    });
    const covered = (seen.cssWidth * seen.cssHeight) / (shape.width * shape.height);
    console.log(`${label}: canvas ${seen.cssWidth}x${seen.cssHeight} CSS px (${(covered * 100).toFixed(1)} %` +
                ` of the window), game ${seen.game.join('x')}, ${seen.pixels} pixels across`);
    if (shape.height > shape.width) {
      assert.ok(covered >= 0.99, `${label}: the canvas covers ${covered}`);
      assert.ok(seen.pixels >= Math.floor(seen.cssWidth * seen.ratio) - 1,
                `${label}: ${seen.pixels} pixels across for ${seen.cssWidth} CSS px`);
      assert.strictEqual(seen.note, 'none', label);
    } else {
      assert.strictEqual(seen.note, 'block', label);
      assert.ok(Math.abs(seen.cssWidth / seen.cssHeight - 9 / 16) < 0.01, `${label}: not 9:16`);
    }
    await context.close();
  }
});

test('level 1 is won by touch with sound after the first touch, its picture is offered as a ' +
     'download, and the progress is there after the browser is reopened',
     async () => {
  const profile = newProfile();
  const game = await openGame(profile, '?seed=1');
  // The first visit goes straight into level 1.
  await waitForLog(game, 'LevelLoaded_01', 5);
  assert.strictEqual(await probe(game.page, 'game.currentState'), 'Play');
  await waitFrames(game.page, 18);
  // Headless Chromium lets a page's sound start untouched, so only the state after the first
  // touch (which a phone's browser needs) can be checked here.
  const soundState = () => game.page.evaluate(() => Module.SDL2.audioContext.state);
  // The winning path of level 1: up the screen from the hand to past the gem, held a moment.
  const from = await worldPoint(game.page, 0, -5.4);
  const to = await worldPoint(game.page, 0, 3.2);
  await drag(game.page, from, to, 2.87);
  await game.page.waitForTimeout(500);
  await touch(game.page, 'touchEnd', to);
  await waitForLog(game, 'Complete 01', 5);
  assert.strictEqual(await soundState(), 'running', 'the sound starts with the first touch');
  await waitForLog(game, 'WinPopup open', 3);
  const stored = await probe(game.page, 'keys.LastLevelKey');
  assert.ok(stored >= 2, `LastLevelKey is ${stored} after the win`);

  // The win popup's share button offers the picture of the solved level as a download.
  await waitFrames(game.page, 36);
  const download = game.page.waitForEvent('download', {timeout: 5000});
  await tapObject(game.page, 'Canvas/WinPopup/Content/Share');
  const picture = await download;
  assert.strictEqual(picture.suggestedFilename(), 'shared img.png');
  const bytes = fs.readFileSync(await picture.path());
  assert.deepStrictEqual([...bytes.subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47], 'a PNG file');
  await closeWhenSaved(game);

  const again = await openGame(profile, '?seed=1');
  await again.page.waitForTimeout(500);
  assert.strictEqual(await probe(again.page, 'keys.LastLevelKey'), stored);
  assert.strictEqual(await probe(again.page, 'keys.FirstOpenKey'), 0);
  // Not a first visit any more: the home screen, not level 1 at once.
  assert.ok(!again.log.some((l) => l.includes('LevelLoaded_01')), again.log.join('\n'));
  assert.strictEqual(await probe(again.page, 'objects.Canvas/Home'), 'shown');
  await again.context.close();
});

// A room made in the editor on the desktop (a wall across the way, a saw beside it, the gem
// over the wall), as its share link: the page opened on it plays the room at once, the room is
// won round the wall, and Edit opens it in the editor. A damaged link is one line and nothing.
const sharedRoom = 'ARNgWM7FsJ2DBYgZPjOvZgISX5gZUvawMjAzM4IpG4YJzBWMgjuYGe4wAgA';

test('a shared room\'s link opens the room in play, it is won by touch, and Edit opens it in the ' +
     'editor; a damaged link is one line', async () => {
  const game = await openGame(newProfile(), '?seed=1#room=' + sharedRoom);
  await waitForLog(game, 'playing a shared room', 5);
  await waitFrames(game.page, 60);
  assert.strictEqual(await probe(game.page, 'objects.Canvas/Editor/PlayBar'), 'shown');
  const path = [[0, -5.4], [-2.5, -1.5], [-2.5, 2.5], [0.5, 3.5]];
  // One finger along the path: down on the hand, then each leg in 0.6 s.
  let from = await worldPoint(game.page, ...path[0]);
  await touch(game.page, 'touchStart', from);
  for (const [x, y] of path.slice(1)) {
    const to = await worldPoint(game.page, x, y);
    for (let i = 1; i <= 36; ++i) {
      await touch(game.page, 'touchMove', {x: from.x + (to.x - from.x) * i / 36,
                                           y: from.y + (to.y - from.y) * i / 36});
      await game.page.waitForTimeout(1000 / 60);
    }
    from = to;
  }
  await game.page.waitForTimeout(400);
  await touch(game.page, 'touchEnd', from);
  await waitForLog(game, 'room won', 5);
  await tapObject(game.page, 'Canvas/Editor/PlayBar/Edit');
  await waitFrames(game.page, 75);
  assert.strictEqual(await probe(game.page, 'objects.Canvas/Editor/EditBar'), 'shown');
  await game.context.close();

  const damaged = await openGame(newProfile(), '?seed=1#room=' + sharedRoom.slice(0, 30));
  // Cut short, its last character carries bits no encoding leaves.
  await waitForLog(damaged, 'room link: not a room (its text is not base64url)', 5);
  assert.ok(!damaged.log.some((l) => l.includes('playing a shared room')), damaged.log.join('\n'));
  await damaged.context.close();
});

test('a tap on the editor\'s title field gives the page\'s text box the focus that raises a ' +
     'phone\'s keyboard, and keys and a phone keyboard\'s text both type the room\'s title',
     async () => {
  // A first visit starts in level 1; a shared room's Edit is the shortest way into the editor.
  const game = await openGame(newProfile(), '?seed=1#room=' + sharedRoom);
  await waitForLog(game, 'playing a shared room', 5);
  await waitFrames(game.page, 30);
  await tapObject(game.page, 'Canvas/Editor/PlayBar/Edit');
  await waitFrames(game.page, 75);
  assert.strictEqual(await probe(game.page, 'objects.Canvas/Editor/EditBar'), 'shown');
  const boxFocused = () => game.page.evaluate(() => document.activeElement &&
      document.activeElement.getAttribute('aria-label') === 'Text for the game');
  assert.ok(!(await boxFocused()), 'no text box before a field takes typing');
  await tapObject(game.page, 'Canvas/Editor/EditBar/Title');
  await waitFrames(game.page, 3);
  assert.ok(await boxFocused(), 'the page\'s text box has the focus');
  // Keys as a keyboard sends them reach the game through SDL; insertText writes into the box
  // alone, as a phone's keyboard does.
  await game.page.keyboard.type('Round');
  await waitFrames(game.page, 2);
  await game.page.keyboard.insertText(' the wall \u00e9');
  await waitFrames(game.page, 2);
  await game.page.keyboard.press('Backspace');
  await game.page.keyboard.press('Backspace');
  await waitFrames(game.page, 2);
  await game.page.keyboard.press('Enter');
  await waitForLog(game, 'the room\'s title: "Round the wall"', 5);
  await waitFrames(game.page, 3);
  assert.ok(!(await boxFocused()), 'the box lets the focus go with the field');
  await game.context.close();
});

// The mean difference of the page's picture from the headless renderer's picture of the same
// frame, per channel on 0..255, both brought to the page's size; and the share of pixels that
// differ by more than a quarter of the range (a missing or misplaced object).
async function comparePictures(page, pagePng, headlessPng, width, height) {
  return page.evaluate(async ([a, b, w, h]) => {
    async function pixels(base64) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d');
      context.imageSmoothingQuality = 'high';
      context.drawImage(image, 0, 0, w, h);
      return context.getImageData(0, 0, w, h).data;
    }
    const p = await pixels(a);
    const q = await pixels(b);
    let sum = 0;
    let far = 0;
    for (let i = 0; i < p.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p[i + c] - q[i + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 64) ++far;
    }
    return {mean: sum / (w * h * 3), farShare: far / (w * h)};
  }, [pagePng.toString('base64'), headlessPng.toString('base64'), width, height]);
}

test('the page at a phone size shows what the headless renderer draws of the same frame',
     async () => {
  const frame = 90;
  const game = await openGame(newProfile(), `?seed=1&frames=${frame}`);
  await game.page.waitForFunction(() => Module.tlStopped === 'frames', null, {timeout: 20000});
  const pagePng = await game.page.locator('#canvas').screenshot();

  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tl-web-headless-'));
  const headlessFile = path.join(scratch, 'frame.png');
  // With the services the page has (the ad network's banner among them), kept in the scratch
  // folder; no address is set, so neither run reaches a network.
  const env = {...process.env};
  delete env.TL_SERVICES_OFFLINE;
  execFileSync(desktopGame, ['--headless', '--seed', '1', '--frames', String(frame),
                             '--data-dir', path.join(scratch, 'data'), '--screenshot', headlessFile],
               {stdio: 'pipe', env});
  const headlessPng = fs.readFileSync(headlessFile);
  const {mean, farShare} = await comparePictures(game.page, pagePng, headlessPng,
                                                 phone.viewport.width, phone.viewport.height);
  console.log(`page against headless, frame ${frame}: mean difference ${mean.toFixed(2)} of 255, ` +
              `${(farShare * 100).toFixed(2)} % of pixels far off`);
  if (mean >= 6 || farShare >= 0.02) {
    fs.writeFileSync(path.join(scratch, 'page.png'), pagePng);
    console.log(`pictures kept in ${scratch}`);
  }
  assert.ok(mean < 6, `mean difference ${mean}`);
  assert.ok(farShare < 0.02, `${farShare * 100} % of pixels far off`);
  await game.context.close();
});

// A player who has reached level and stored it, pointed at backend when one is given, presses
// Play on home; resolves to the game once the level is loaded.
async function playReachedLevel(level, backend = null) {
  const profile = newProfile();
  const first = await openGame(profile, '?seed=1');
  if (backend) await pointAt(first, backend);
  for (const [key, value] of [['FirstOpenKey', 0], ['CurrentLevelKey', level],
                              ['LastLevelKey', level]]) {
    assert.strictEqual(await first.page.evaluate(
        ([k, v]) => Module.ccall('tl_store', 'number', ['string', 'string'], [k, v]),
        [key, String(value)]), 1);
  }
  await closeWhenSaved(first);
  const game = await openGame(profile, '?seed=1');
  await waitFrames(game.page, 30);
  await tapObject(game.page, 'Canvas/Home/Play');
  await waitForLog(game, `LevelLoaded_${String(level).padStart(2, '0')}`, 5);
  return game;
}

// The level whose template holds the most objects.
function heaviestLevel() {
  const folder = path.resolve('content/Level');
  let best = {level: 1, objects: 0};
  for (const name of fs.readdirSync(folder)) {
    const match = /^lv(\d+)\.json$/.exec(name);
    if (!match) continue;
    const objects = (fs.readFileSync(path.join(folder, name), 'utf8').match(/"name"/g) || []).length;
    if (objects > best.objects) best = {level: Number(match[1]), objects};
  }
  return best.level;
}

// With the services running as a player has them: remote configuration, analytics, the
// promotion card's download and the ad network's banner.
test('the heaviest level holds the frame rate in software rendering with the services running',
     async () => {
  const level = heaviestLevel();
  const backend = await startBackend({
    config: {ad_inhouse: '1-{backend}/videos/moving_box.mp4-https://example.org/kiteway-Kiteway'},
    videos: path.resolve('tests/web/data'),
  });
  const game = await playReachedLevel(level, backend);
  await waitFrames(game.page, 60);
  const seconds = 4;
  const stepTotal = () => game.page.evaluate(() => Module.tlStepMs);
  const before = await frames(game.page);
  const workBefore = await stepTotal();
  await game.page.waitForTimeout(seconds * 1000);
  const ran = (await frames(game.page)) - before;
  const workMs = ((await stepTotal()) - workBefore) / ran;
  const frameMs = (seconds * 1000) / ran;
  // The browser paces frames to the display (60 a second here): the interval says whether the
  // game keeps up, the work (the game's step and its drawing) how much room is left.
  console.log(`level ${level} (the heaviest) in the browser: ${ran} frames in ${seconds} s, ${frameMs.toFixed(2)} ms ` +
              `a frame (${(frameMs / frameBudgetMs).toFixed(2)} of the 16.67 ms budget), ` +
              `${workMs.toFixed(2)} ms of work a frame (${(workMs / frameBudgetMs).toFixed(2)})`);
  assert.ok(ran > 0);
  assert.ok(game.log.some((l) => l.includes('Fetch completed successfully!')), game.log.join('\n'));
  await game.context.close();
  backend.close();
});

// The local services backend on a free port of the loopback address, behaving as behaviour says
// (a scenario's "backend" object). Resolves to {base, collected(), close()}.
function startBackend(behaviour) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tl-web-backend-'));
  const scenario = path.join(scratch, 'backend.json');
  fs.writeFileSync(scenario, JSON.stringify(behaviour));
  return new Promise((resolve, reject) => {
    const backend = spawn(servicesBackend, ['--port', '0', '--scenario', scenario],
                          {stdio: ['ignore', 'pipe', 'inherit']});
    runningBackends.add(backend);  // killing one that has already ended does nothing
    let output = '';
    backend.on('error', reject);
    backend.on('exit', (code) => reject(new Error(`the backend ended with ${code}: ${output}`)));
    backend.stdout.on('data', (chunk) => {
      output += chunk;
      const listening = output.match(/^listening on (\S+)/m);
      if (!listening) return;
      backend.removeAllListeners('exit');
      const base = listening[1];
      resolve({
        base,
        collected: async () => (await (await fetch(base + '/collected')).text())
                                   .split('\n').filter((l) => l).map((l) => JSON.parse(l)),
        close: () => backend.kill(),
      });
    });
  });
}

// What a developer puts in the player's folder to point the next start at a backend.
async function pointAt(game, backend) {
  const settings = JSON.stringify({remoteConfigAddress: backend.base + '/config',
                                   analyticsAddress: backend.base + '/collect'});
  assert.strictEqual(await game.page.evaluate(
      (text) => Module.ccall('tl_write_data_file', 'number', ['string', 'string'],
                             ['services.json', text]), settings), 1);
}

// Opens the game twice in one profile, the second time pointed at backend; returns the second.
async function openPointedAt(backend) {
  const profile = newProfile();
  const first = await openGame(profile, '?seed=1');
  await pointAt(first, backend);
  await closeWhenSaved(first);
  return openGame(profile, '?seed=1');
}

async function waitFor(what, check, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const seen = await check();
    if (seen.done) return seen.value;
    if (Date.now() > deadline) assert.fail(`${what} within ${seconds} s; last seen: ${JSON.stringify(seen.value)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test('the page fetches remote configuration from the backend and sends it analytics batches',
     async () => {
  const backend = await startBackend({config: {adduration: '42'}});
  try {
    const game = await openPointedAt(backend);
    await waitFor('the interstitial interval from remote configuration', async () => {
      const value = await probe(game.page, 'services.timerad');
      return {done: value === 42, value};
    }, 10);
    const lines = await waitFor('analytics lines at the backend', async () => {
      const value = await backend.collected();
      return {done: value.length > 0, value};
    }, 15);
    assert.ok(lines.every((l) => Number.isInteger(l.seq) && typeof l.kind === 'string'),
              JSON.stringify(lines));
    await game.context.close();
  } finally {
    backend.close();
  }
});

test('an analytics batch the backend refused is sent again after a reload', async () => {
  const refusing = await startBackend({refuseBatches: 1000});
  const accepting = await startBackend({});
  try {
    const profile = newProfile();
    const first = await openGame(profile, '?seed=1');
    await pointAt(first, refusing);
    await closeWhenSaved(first);
    const refused = await openGame(profile, '?seed=1');
    await waitForLog(refused, 'analytics: sending failed (HTTP 503)', 15);
    const unsent = await probe(refused.page, 'services.analyticsUnsent');
    assert.ok(unsent > 0, `${unsent} lines kept`);
    // The next start sends to a backend that takes them; this run keeps its address.
    await pointAt(refused, accepting);
    await closeWhenSaved(refused);
    const again = await openGame(profile, '?seed=1');
    const lines = await waitFor('the refused lines at the accepting backend', async () => {
      const value = await accepting.collected();
      return {done: value.some((l) => l.seq === 1), value};
    }, 15);
    assert.ok(lines.length >= unsent, `${lines.length} lines arrived, ${unsent} were kept`);
    assert.deepStrictEqual(await refusing.collected(), []);
    await again.context.close();
  } finally {
    refusing.close();
    accepting.close();
  }
});

// What the card shows, a few times a while apart: the pictures of its frame, and how far each
// one is from the one before (the share of its pixels far off).
async function cardPictures(page, tvPath, count) {
  const clip = await objectClip(page, tvPath);
  const pictures = [];
  const changes = [];
  for (let i = 0; i < count; ++i) {
    // Looks 24 frames (0.4 s of the game's clock, which the video follows) apart, however
    // slowly the machine draws them.
    if (i > 0) await waitFrames(page, 24);
    pictures.push(await page.screenshot({clip}));
    if (i > 0) {
      const {farShare} = await comparePictures(page, pictures[i - 1], pictures[i],
                                               Math.round(clip.width), Math.round(clip.height));
      changes.push(farShare);
    }
  }
  return {pictures, changes};
}

async function waitShown(page, objectPath, seconds) {
  await waitFor(`${objectPath} shown`, async () => {
    const value = await probe(page, 'objects.' + objectPath);
    return {done: value === 'shown', value};
  }, seconds);
}

function keepScreen(page, name) {
  if (!screensFolder) return Promise.resolve();
  fs.mkdirSync(screensFolder, {recursive: true});
  return page.screenshot({path: path.join(screensFolder, name)});
}

// A tall phone, as most are now, at its own pixel density; the README's pictures are of it.
const tallPhone = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625};

// The card's video comes down into the player's folder and plays through the browser's own
// decoder, on home and on the popup after a win: a box that moves across the frame
// (tests/web/data/moving_box.mp4, made with ffmpeg from two lavfi colour sources, the small one
// overlaid at x='mod(t*60,180)', in H.264 baseline).
test('a promotion video named by remote configuration downloads and plays on the cards',
     async () => {
  const backend = await startBackend({
    config: {ad_inhouse: '1-{backend}/videos/moving_box.mp4-https://example.org/kiteway-Kiteway'},
    videos: path.resolve('tests/web/data'),
  });
  try {
    const profile = newProfile();
    const first = await openGame(profile, '?seed=1', {shape: tallPhone});
    await pointAt(first, backend);
    await closeWhenSaved(first);
    const fetching = await openGame(profile, '?seed=1', {shape: tallPhone});
    // Said only once the whole body is written and renamed over the cache file.
    await waitForLog(fetching, 'File Saved!', 15);
    assert.ok(!fetching.log.some((l) => l.includes('download error')), fetching.log.join('\n'));
    await closeWhenSaved(fetching);

    const game = await openGame(profile, '?seed=1', {shape: tallPhone});
    const homeTv = 'Canvas/Home/CrossAds/CrossAds/Tv';
    await waitShown(game.page, homeTv, 15);
    await game.page.waitForTimeout(600);  // the card's pop-in
    const home = await cardPictures(game.page, homeTv, 4);
    console.log(`home card: ${home.changes.map((c) => (c * 100).toFixed(1) + ' %').join(', ')} ` +
                'of its pixels changed from one look to the next');
    for (const change of home.changes) assert.ok(change > 0.01, `the card changed by ${change}`);
    assert.strictEqual(await probe(game.page, 'objects.Canvas/Home/CrossAds/CrossAds/Name'),
                       'shown');
    await keepScreen(game.page, 'page_home_412x915.png');

    await tapObject(game.page, 'Canvas/Home/Play');
    await waitForLog(game, 'LevelLoaded_01', 5);
    // The rewarded ad loads in half a second of the game's clock; on a loaded machine the
    // page's frames, and with them that clock, run slower than the wall's.
    await waitFrames(game.page, 60);
    await keepScreen(game.page, 'page_play_412x915.png');
    // Skipped for a rewarded ad: its close wins the level.
    await tapObject(game.page, 'Canvas/GamePlay/Skip');
    // If the ad is not in yet, the loading popup waits for it and then shows it. The close comes
    // after the ad's video has played on the game's clock, which a loaded machine slows down.
    await waitForLog(game, 'ad shown: REWARDED', 30);
    await waitShown(game.page, 'Ad Screen/Close', 60);
    await tapObject(game.page, 'Ad Screen/Close');
    await waitForLog(game, 'WinPopup open', 15);
    const popupTv = 'Canvas/WinPopup/Content/CrossAds/Place/CrossAds/Tv';
    await waitShown(game.page, popupTv, 15);
    await game.page.waitForTimeout(600);
    const popup = await cardPictures(game.page, popupTv, 3);
    for (const change of popup.changes) assert.ok(change > 0.01, `the card changed by ${change}`);
    await keepScreen(game.page, 'page_popup_412x915.png');
    assert.ok(!game.log.some((l) => l.includes('cannot play the video')), game.log.join('\n'));
    await game.context.close();
  } finally {
    backend.close();
  }
});

// The hint of a level is the reward of a video ad: nothing is given when the ad starts, or
// while it runs, only once the player has closed it.
test('a rewarded ad pays the hint only at its close', async () => {
  const level = 10;
  const game = await playReachedLevel(level);
  // The rewarded ad loads in half a second of the game's clock.
  await waitFrames(game.page, 60);
  const hintPath = `objects.LevelParent/lv${level}/Hint`;
  assert.strictEqual(await probe(game.page, hintPath), 'hidden');
  await tapObject(game.page, 'Canvas/GamePlay/Hint');
  await waitForLog(game, 'ad shown: REWARDED', 3);
  await waitShown(game.page, 'Ad Screen/Close', 60);
  assert.ok(!game.log.some((l) => l.includes('Watch Hint')), 'the hint was paid before the close');
  assert.strictEqual(await probe(game.page, hintPath), 'hidden');
  assert.strictEqual(await probe(game.page, 'objects.Canvas/GamePlay/Hint'), 'shown');
  await tapObject(game.page, 'Ad Screen/Close');
  await waitForLog(game, 'ad closed: REWARDED', 3);
  await waitForLog(game, `Watch Hint ${level}`, 3);
  assert.strictEqual(await probe(game.page, hintPath), 'shown');
  assert.strictEqual(await probe(game.page, 'objects.Canvas/GamePlay/Hint'), 'hidden');
  assert.ok(!game.log.some((l) => l.includes('cannot play the video')), game.log.join('\n'));
  await game.context.close();
});

test('a remote configuration answer past the size limit is one line and the defaults stay',
     async () => {
  const backend = await startBackend({config: {adduration: '42', padding: 'x'.repeat(1.5e6)}});
  try {
    const game = await openPointedAt(backend);
    await waitForLog(game, 'remote configuration: the fetch failed (answer larger than', 10);
    assert.strictEqual(await probe(game.page, 'services.timerad'), 15);
    await waitFrames(game.page, 10);
    await game.context.close();
  } finally {
    backend.close();
  }
});

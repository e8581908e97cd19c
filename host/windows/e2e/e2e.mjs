// End-to-end tests of the real Windows program under wine, as a restaurant uses it: the
// bundle's restaurant.exe against the stand-in backend on a free port, with a PulseAudio null
// sink of its own whose monitor is recorded. host/windows/test.sh runs it with the display
// (Xvfb), the wine prefix and its server already up.
//
//   node e2e.mjs --bundle <dir> --tools <dir with window_tool.exe> --baselines <dir> --out <dir>
//               [--installer <setup.exe>] [--only name,name]
//
// Pictures of the window are compared with tests/baselines/windows/<name>.png (8 levels a
// channel may differ, and a few dozen pixels); UPDATE_SCREENSHOT_BASELINES=1 writes the ones
// that differ or are missing. Each case prints "ok <name>" or "FAIL <name>: why".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const opts = parseArgs(process.argv.slice(2));
const update = process.env.UPDATE_SCREENSHOT_BASELINES === '1';
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'restaurant-e2e-'));
const cleanups = [];
const title = 'restaurant';
// The stand-in's clock stands still: the demo data and the day's figures look the same on
// every run.
const demoNow = '2025-06-10T15:00:00Z';

function parseArgs(argv) {
  const o = {};
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const need of ['bundle', 'tools', 'baselines', 'out'])
    if (!o[need]) throw new Error(`e2e: --${need} is missing`);
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const winPath = (p) => 'Z:' + path.resolve(p).replace(/\//g, '\\');

// Runs a command to its end: its exit code and output.
function run(cmd, args, { env, timeoutMs = 60000 } = {}) {
  return new Promise((resolve) => {
    const child = spawn(cmd, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.on('data', (d) => (stderr += d));
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    onEnd(child, (code) => {
      clearTimeout(timer);
      resolve({ code, stdout, stderr });
    });
  });
}

// A wine program that starts wine's desktop process (on demand, when the last one has gone)
// hands it its output, which then stays open: the end is the process's exit, and its output
// is taken as it stands a moment later.
function onEnd(child, done) {
  let ended = false;
  const end = (code) => {
    if (!ended) done(code);
    ended = true;
  };
  child.on('close', (code, signal) => end(signal ? -1 : code));
  child.on('exit', (code, signal) => setTimeout(() => end(signal ? -1 : code), 2000));
}

async function waitFor(what, check, timeoutMs = 30000, everyMs = 200) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(everyMs);
  }
}

// --- the stand-in backend --------------------------------------------------------------------
async function startBackend() {
  // The maker's download page serves the installer that was built, for the update page's link.
  const downloads = opts.installer ? ['--downloads', path.dirname(path.resolve(opts.installer))] : [];
  const child = spawn(process.execPath, [path.join(root, 'tools/demo-backend/server.js'), '--port', '0', ...downloads], {
    env: { ...process.env, DEMO_NOW: demoNow },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  cleanups.push(() => child.kill('SIGTERM'));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/\S+)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', () => reject(new Error('the stand-in backend ended')));
    setTimeout(() => reject(new Error('the stand-in backend did not start')), 15000);
  });
  return url;
}

let backend;
async function demo(pathName, body) {
  const res = await fetch(backend + pathName, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return res.json();
}
const requests = () => demo('/demo/requests');

// --- sound -----------------------------------------------------------------------------------
const sink = 'e2e_sink';
const rate = 48000;
async function startPulse() {
  const dir = path.join(tmp, 'pulse');
  for (const sub of ['home', 'run', 'config', 'state']) fs.mkdirSync(path.join(dir, sub), { recursive: true });
  const socket = path.join(dir, 'native');
  const clientConf = path.join(dir, 'client.conf');
  fs.writeFileSync(clientConf, 'autospawn = no\nenable-shm = no\n');
  const env = {
    ...process.env,
    HOME: path.join(dir, 'home'),
    XDG_RUNTIME_DIR: path.join(dir, 'run'),
    XDG_CONFIG_HOME: path.join(dir, 'config'),
    PULSE_RUNTIME_PATH: path.join(dir, 'run'),
    PULSE_STATE_PATH: path.join(dir, 'state'),
  };
  delete env.PULSE_SERVER;
  const log = fs.openSync(path.join(dir, 'pulseaudio.log'), 'w');
  const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--system=no', '--exit-idle-time=-1',
    '--use-pid-file=no', '--disable-shm=yes', '--realtime=no', '--high-priority=no', '--log-target=stderr',
    '-L', `module-null-sink sink_name=${sink} rate=${rate} channels=2`,
    '-L', `module-native-protocol-unix auth-anonymous=1 socket=${socket}`], { env, stdio: ['ignore', log, log] });
  cleanups.push(() => child.kill('SIGTERM'));
  const server = `unix:${socket}`;
  await waitFor('pulseaudio', async () => (await run('pactl', ['--server=' + server, 'info'])).stdout.includes(sink), 15000);
  await run('pactl', ['--server=' + server, 'set-default-sink', sink]);
  return { server, clientConf };
}

const pactl = (pulse, ...args) => run('pactl', ['--server=' + pulse.server, ...args]);

// The sink's monitor (that of `device`, the e2e sink unless told) as 16-bit mono samples, as
// they arrive.
function record(pulse, device = sink) {
  const chunks = [];
  let bytes = 0;
  const child = spawn('parec', ['--server=' + pulse.server, `--device=${device}.monitor`, '--format=s16le',
    `--rate=${rate}`, '--channels=1', '--raw', '--latency-msec=10'], { stdio: ['ignore', 'pipe', 'ignore'] });
  child.stdout.on('data', (d) => {
    chunks.push(d);
    bytes += d.length;
  });
  cleanups.push(() => child.kill('SIGKILL'));
  return {
    mark: () => bytes / 2,
    // The loudest 50 ms window after a mark (before `until`, when given), as RMS of full scale.
    loudestSince(mark, until = Infinity) {
      const all = Buffer.concat(chunks).subarray(0, Math.min(bytes, until * 2));
      const window = rate / 20;
      let loudest = 0;
      for (let start = mark; start + window <= all.length / 2; start += window) {
        let sum = 0;
        for (let i = start; i < start + window; i++) {
          const s = all.readInt16LE(i * 2) / 32768;
          sum += s * s;
        }
        loudest = Math.max(loudest, Math.sqrt(sum / window));
      }
      return loudest;
    },
  };
}

// --- the program -----------------------------------------------------------------------------
const tool = (...args) => run('wine', [path.join(opts.tools, 'window_tool.exe'), ...args], { timeoutMs: 90000 });

function appEnvironment(prefsFile, pulse) {
  return {
    RESTAURANT_BACKEND_URL: backend,
    RESTAURANT_IMAGE_URL: backend,
    RESTAURANT_MAKER_URL: backend,
    RESTAURANT_MAPS_URL: backend,
    RESTAURANT_MAPS_KEY: 'demo-maps-key',
    RESTAURANT_TILES_URL: backend,
    RESTAURANT_REACHABILITY_HOST: 'localhost',
    RESTAURANT_PREFS_FILE: winPath(prefsFile),
    RESTAURANT_CACHE_DIR: winPath(path.join(tmp, 'cache')),
    PULSE_SERVER: pulse.server,
    PULSE_CLIENTCONFIG: pulse.clientConf,
    WINEDEBUG: '-all',
  };
}

// Starts the program; `ended` resolves to its exit code.
function startProgram(exe, env) {
  const child = spawn('wine', [exe], { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  child.stderr.on('data', (d) => (output += d));
  const ended = new Promise((resolve) => onEnd(child, resolve));
  cleanups.push(() => child.kill('SIGKILL'));
  return { ended, output: () => output };
}

const places = JSON.parse(fs.readFileSync(path.join(here, 'places.json'), 'utf8'));

async function windowRect() {
  const r = await tool('wait', title, '60000');
  if (r.code !== 0) throw new Error('the window did not appear');
  const [x, y, width, height, dpi, outerWidth, outerHeight] = r.stdout.trim().split(/\s+/).map(Number);
  return { x, y, width, height, dpi, outerWidth, outerHeight, scale: dpi / 96 };
}

// A click at a place of places.json, in the window's physical pixels.
async function clickAt(rect, place) {
  const r = await tool('click', title, String(Math.round(place.x * rect.scale)), String(Math.round(place.y * rect.scale)));
  if (r.code !== 0) throw new Error('no window to click');
}

const scaledMasks = (rect, masks) => masks.map((m) => ({
  x: Math.floor(m.x * rect.scale), y: Math.floor(m.y * rect.scale), w: Math.ceil(m.w * rect.scale), h: Math.ceil(m.h * rect.scale),
}));

// The window, frame included, is 1280 x 720 logical pixels at the monitor's DPI.
function checkWindowSize(rect, dpi) {
  const want = { w: Math.round(1280 * dpi / 96), h: Math.round(720 * dpi / 96) };
  if (rect.dpi !== dpi || rect.outerWidth !== want.w || rect.outerHeight !== want.h)
    throw new Error(`the window is ${rect.outerWidth}x${rect.outerHeight} at ${rect.dpi} DPI, not ${want.w}x${want.h} at ${dpi}`);
}

async function closeProgram(program) {
  const asked = await tool('close', title);
  if (asked.code !== 0) throw new Error('no window to close');
  const code = await Promise.race([program.ended, sleep(30000).then(() => 'still running')]);
  if (code !== 0) throw new Error(`the program ended with ${code}, not 0\n${program.output().slice(-2000)}`);
}

// A session of restaurant 57 for which no start-up reminder is due, as the login stores it
// (the keys of noStartupRemindersDue in tests/support).
function storedSession(file) {
  const now = Date.now();
  fs.writeFileSync(file, [
    '[General]', 'restaurantId=57', 'userId=301', 'ciudadId=3', 'subrole=',
    'estatusrestaurante=true', 'capturaempaque=true', 'onborded=true', 'menuActivo=1',
    `lastShownMenuAndTiming=${now}`, `lastShownHoliday=${now}`, 'lastCountHoliday=2',
    'lastNotificationId=500', `installTime=${now}`,
    `nextTipsReminder=${now + 30 * 86400000}`, '',
  ].join('\n'));
}

// --- pictures --------------------------------------------------------------------------------
async function grab(rect, file) {
  const r = await run('import', ['-window', 'root', '-crop', `${rect.width}x${rect.height}+${rect.x}+${rect.y}`,
    '+repage', file]);
  if (r.code !== 0) throw new Error('import failed: ' + r.stderr);
}

async function masked(file, masks) {
  if (!masks.length) return;
  const draw = masks.flatMap((m) => ['-draw', `rectangle ${m.x},${m.y} ${m.x + m.w - 1},${m.y + m.h - 1}`]);
  await run('convert', [file, '-fill', '#000000', ...draw, file]);
}

// Differing pixels beyond 8 levels a channel, or Infinity when the sizes differ.
async function differingPixels(a, b, diff) {
  const r = await run('compare', ['-metric', 'AE', '-fuzz', '3.2%', a, b, diff]);
  const n = parseFloat(r.stderr);
  return r.code === 2 || Number.isNaN(n) ? Infinity : n;
}

// Waits until the window looks like its baseline (the program may still be drawing).
async function looksLike(name, rect, { masks = [], timeoutMs = 30000, tolerance = 60 } = {}) {
  fs.mkdirSync(opts.out, { recursive: true });
  const baseline = path.join(opts.baselines, `${name}.png`);
  const actual = path.join(opts.out, `${name}.png`);
  const diff = path.join(opts.out, `${name}.diff.png`);
  const end = Date.now() + timeoutMs;
  let pixels = Infinity;
  for (;;) {
    await grab(rect, actual);
    await masked(actual, masks);
    if (fs.existsSync(baseline)) {
      pixels = await differingPixels(baseline, actual, diff);
      if (pixels <= tolerance) return;
    }
    if (Date.now() > end) break;
    await sleep(500);
  }
  if (update) {
    fs.mkdirSync(opts.baselines, { recursive: true });
    fs.copyFileSync(actual, baseline);
    console.log(`  wrote baseline ${baseline}`);
    return;
  }
  throw new Error(fs.existsSync(baseline)
    ? `${pixels} pixels differ from ${baseline} (see ${actual} and ${diff})`
    : `no baseline ${baseline} (the picture is ${actual})`);
}

// --- the cases -------------------------------------------------------------------------------
const cases = [];
const test = (name, fn) => cases.push({ name, fn });

let pulse;
let recorder;
const bundleExe = () => path.join(opts.bundle, 'restaurant.exe');

// The alert heard on the recorded sink from `mark` on, within `ms`.
const heard = (what, mark, ms) => waitFor(what, async () => recorder.loudestSince(mark) > 0.05, ms, 200);
// A tap on the rocking logo silences the alert, and it stays silent for 1.5 s.
async function tapSilences(rect) {
  await clickAt(rect, places.rockingLogo);
  await waitFor('silence after the tap', async () => {
    const now = recorder.mark();
    return now > rate / 2 && recorder.loudestSince(now - rate / 2) < 0.004;
  }, 3000, 200);
  const from = recorder.mark();
  await sleep(1500);
  if (recorder.loudestSince(from) > 0.004) throw new Error('the alert came back after the tap');
}
const channelClients = async () => (await demo('/demo/emit', { event: 'closeOrder', order_id: 999999 })).clients;
const newOrder = () => demo('/demo/emit', { event: 'newOrder', restaurant_id: 57 });

const ordersRead = async (from = 0) =>
  (await requests()).slice(from).some((r) => r.path === '/order/getRestaurantOrders');

// Started on a stored session: past the start checks (without the tests' location service wine
// has none, so the GPS step is skipped as a restaurant would) to the dashboard.
async function reachDashboard() {
  const prefs = path.join(tmp, `prefs-${Date.now()}.ini`);
  storedSession(prefs);
  await demo('/demo/reset', {});
  const program = startProgram(bundleExe(), appEnvironment(prefs, pulse));
  const rect = await windowRect();
  await skipLocationStep(rect);
  await waitFor('the orders read', () => ordersRead(), 60000, 300);
  return { program, rect, prefs };
}

// The dashboard with its real-time channel connected.
async function reachListeningDashboard() {
  const reached = await reachDashboard();
  await waitFor('the channel', async () => (await channelClients()) >= 1, 30000, 500);
  return reached;
}

async function skipLocationStep(rect) {
  await looksLike(rect.dpi === 96 ? 'location_step' : `location_step_${rect.dpi}dpi`, rect);
  await clickAt(rect, places.omitir);
}

test('login page', async () => {
  const prefs = path.join(tmp, 'prefs-login.ini');
  const program = startProgram(bundleExe(), appEnvironment(prefs, pulse));
  const rect = await windowRect();
  checkWindowSize(rect, 96);
  await skipLocationStep(rect);
  await looksLike('login', rect);
  await closeProgram(program);
});

test('stored session, new order heard and accepted', async () => {
  const { program, rect } = await reachDashboard();
  const masks = scaledMasks(rect, places.dashboardMasks);
  await looksLike('dashboard', rect, { masks });
  const before = (await requests()).length;
  const mark = recorder.mark();
  const emitted = await demo('/demo/emit', { event: 'newOrder', restaurant_id: 57 });
  if (!emitted.ok || emitted.clients < 1) throw new Error('the channel has no client: ' + JSON.stringify(emitted));
  await waitFor('the list read again', () => ordersRead(before), 20000, 300);
  await waitFor('the alert on the sink', async () => recorder.loudestSince(mark) > 0.05, 20000, 300);
  await looksLike('dashboard_new_order', rect, { masks });
  await clickAt(rect, places.acceptOnRow);
  await sleep(800);
  await clickAt(rect, places.acceptInDialog);
  await waitFor('the acceptance', async () => (await requests()).some((r) =>
    r.path === '/order/restaurantResponseOrder' && r.body && String(r.body.order_id) === String(emitted.order_id) &&
    r.body.hotel_accepted === 1), 20000, 300);
  await closeProgram(program);
});

// A stored session started while the platform answers 500 to everything for its first 20 s:
// the start reads again by itself, the location step asks once the platform is back ("OMITIR"
// is the one touch), and the next new order is heard.
test('start during an outage', async () => {
  const seconds = 20;
  const prefs = path.join(tmp, 'prefs-outage.ini');
  storedSession(prefs);
  await demo('/demo/reset', {});
  try {
    const outage = await demo('/demo/outage', { seconds });
    if (!outage.ok) throw new Error('the stand-in took no outage: ' + JSON.stringify(outage));
    const started = Date.now();
    const program = startProgram(bundleExe(), appEnvironment(prefs, pulse));
    const rect = await windowRect();
    const accountReads = async (refused) => (await requests()).filter((r) =>
      r.path === '/restaurant/getRestaurantInfo' && !!r.outage === refused).length;
    await waitFor('the start meeting the outage', async () => (await accountReads(true)) >= 1, 60000, 300);
    await looksLike('location_step', rect, { timeoutMs: 120000 });
    const stepAfter = (Date.now() - started) / 1000;
    if (stepAfter < seconds) throw new Error('the location step came during the outage');
    if ((await accountReads(true)) < 2) throw new Error('the start did not read again by itself');
    await clickAt(rect, places.omitir);
    await waitFor('the orders read', async () => (await requests()).some((r) =>
      r.path === '/order/getRestaurantOrders' && !r.outage), 60000, 300);
    await waitFor('the channel', async () =>
      (await demo('/demo/emit', { event: 'closeOrder', order_id: 999999 })).clients >= 1, 30000, 500);
    const mark = recorder.mark();
    const emitted = await demo('/demo/emit', { event: 'newOrder', restaurant_id: 57 });
    if (!emitted.ok) throw new Error('no order emitted: ' + JSON.stringify(emitted));
    await waitFor('the alert on the sink', async () => recorder.loudestSince(mark) > 0.05, 20000, 300);
    console.log(`  the location step ${stepAfter.toFixed(1)} s after the start`);
    await closeProgram(program);
  } finally {
    await demo('/demo/outage', { seconds: 0 });
  }
});

// Socket.IO replays nothing: an order made while the platform was away (a 15 s outage, the
// order 3 s into it) sounds within 10 s of its end, and one tap silences it. OUTAGE_ROUNDS
// repeats it.
test('order during an outage', async () => {
  const { program, rect } = await reachListeningDashboard();
  for (let round = 1; round <= Number(process.env.OUTAGE_ROUNDS || 1); round++) {
    try {
      await demo('/demo/outage', { seconds: 15 });
      const started = Date.now();
      await sleep(3000);  // the scenario: the order comes 3 s into the outage
      const emitted = await newOrder();
      if (emitted.clients !== 0) throw new Error('the channel still had a client during the outage');
      await sleep(Math.max(0, 15000 - (Date.now() - started)));
      await heard(`round ${round}: the alert after the outage`, recorder.mark(), 10000);
      console.log(`  round ${round}: heard ${((Date.now() - started) / 1000 - 15).toFixed(1)} s after the outage`);
      await tapSilences(rect);
    } finally {
      await demo('/demo/outage', { seconds: 0 });
    }
  }
  await closeProgram(program);
});

// The channel's server alone away while HTTP answers: the order made meanwhile sounds once it
// is back.
test('order during a channel gap', async () => {
  const { program, rect } = await reachListeningDashboard();
  try {
    await demo('/demo/channel', { mode: 'down' });
    await waitFor('the channel gone', async () => (await channelClients()) === 0, 10000, 300);
    if ((await newOrder()).clients !== 0) throw new Error('the channel still had a client');
    await sleep(2000);  // the scenario: the channel stays away a while
    const mark = recorder.mark();
    await demo('/demo/channel', { mode: 'up' });
    await heard('the alert after the channel came back', mark, 15000);
    await tapSilences(rect);
  } finally {
    await demo('/demo/channel', { mode: 'up' });
  }
  await closeProgram(program);
});

// Two orders ring; the newest is accepted from its row: the other still rings until the tap.
test('two orders ringing', async () => {
  const { program, rect } = await reachListeningDashboard();
  const mark = recorder.mark();
  const first = await newOrder();
  const second = await newOrder();
  await heard('the alert', mark, 20000);
  await sleep(1500);  // the list shows both
  // Whichever of the two the top row's ACEPTAR answers, the other one still waits.
  const ours = [String(first.order_id), String(second.order_id)];
  const answers = async () => (await requests()).filter((r) =>
    r.path === '/order/restaurantResponseOrder' && r.body && ours.includes(String(r.body.order_id)));
  const accepted = async () => (await answers()).length > 0;
  // The row's ACEPTAR, then the dialog's; again while the list was still moving under the tap.
  for (let attempt = 0; attempt < 3 && !(await accepted()); attempt++) {
    await clickAt(rect, places.acceptOnRow);
    await sleep(1500);
    await clickAt(rect, places.acceptInDialog);
    await waitFor('the acceptance', accepted, 6000, 300).catch(() => {});
  }
  const sent = await answers();
  if (sent.length !== 1) {
    await grab(rect, path.join(opts.out, 'two_orders_ringing.png'));
    throw new Error(`${sent.length} of the two orders answered, not one (see two_orders_ringing.png)`);
  }
  await sleep(1000);
  await heard('the alert for the other order', recorder.mark(), 5000);
  await tapSilences(rect);
  await closeProgram(program);
});

// The only output goes while the alert rings and another becomes the default: the alert goes
// on there within 5 s (wine plays through PulseAudio); the first one back, it follows it.
test('output lost and back', async () => {
  const { program, rect } = await reachListeningDashboard();
  try {
    await outputLostAndBack(rect);
  } catch (e) {
    throw new Error(`${e.message}\n${program.output().slice(-1500)}`);
  }
  await closeProgram(program);
});

async function outputLostAndBack(rect) {
  const mark = recorder.mark();
  await newOrder();
  await heard('the alert', mark, 20000);
  const moduleOf = async (name) => (await pactl(pulse, 'list', 'short', 'modules')).stdout.split('\n')
    .find((l) => new RegExp(`sink_name=${name}( |$)`).test(l))?.split('\t')[0];
  try {
    await pactl(pulse, 'load-module', 'module-null-sink', 'sink_name=spare_sink', `rate=${rate}`, 'channels=2');
    await pactl(pulse, 'set-default-sink', 'spare_sink');
    recorder = record(pulse, 'spare_sink');
    await pactl(pulse, 'unload-module', await moduleOf(sink));
    await heard('the alert on the other output', 0, 8000);
    await pactl(pulse, 'load-module', 'module-null-sink', `sink_name=${sink}`, `rate=${rate}`, 'channels=2');
    await pactl(pulse, 'set-default-sink', sink);
    recorder = record(pulse, sink);
    await pactl(pulse, 'unload-module', await moduleOf('spare_sink'));
    await heard('the alert on the output back', 0, 8000);
    await tapSilences(rect);
  } finally {
    // The next cases record the e2e sink, the default again.
    if (!(await moduleOf(sink))) {
      await pactl(pulse, 'load-module', 'module-null-sink', `sink_name=${sink}`, `rate=${rate}`, 'channels=2');
      recorder = record(pulse, sink);
    }
    await pactl(pulse, 'set-default-sink', sink);
    const spare = await moduleOf('spare_sink');
    if (spare) await pactl(pulse, 'unload-module', spare);
  }
}

// Both photo pickers take the WebP pictures they offer, chosen in the system's file dialog:
// the logo (cropped and sent as WebP) and a dish's photo (sent as it is); the stand-in keeps
// them as WebP and the program shows them.
test('WebP logo and dish photo', async () => {
  const logo = path.join(tmp, 'logo.webp');
  const dish = path.join(tmp, 'platillo.webp');
  for (const [file, fill] of [[logo, 'gradient:#1E88E5-#FFC107'], [dish, 'gradient:#2E7D32-#FFEB3B']]) {
    const made = await run('convert', ['-size', '600x400', fill, '-quality', '90', file]);
    if (made.code !== 0 || !fs.readFileSync(file).subarray(8, 12).equals(Buffer.from('WEBP')))
      throw new Error('no WebP picture made: ' + made.stderr);
  }
  const { program, rect } = await reachDashboard();
  const masks = scaledMasks(rect, places.dashboardMasks);
  await looksLike('dashboard', rect, { masks });
  const choose = async (dialog, file) => {
    await waitFor(`the file dialog "${dialog}"`, async () => (await tool('choose', dialog, winPath(file))).code === 0, 30000, 300);
  };
  // The upload's file, once it is sent.
  const uploaded = async (from, upload) => {
    const sent = (await requests()).slice(from).find((r) => r.path === upload);
    return sent && Object.values(sent.body?.files ?? {})[0];
  };

  // The logo: profile, the logo's edit badge, "BUSCAR", the file, "Recortar".
  await clickAt(rect, places.avatar);
  await looksLike('profile', rect);
  await clickAt(rect, places.logoBadge);
  await looksLike('logo_page', rect);
  let from = (await requests()).length;
  await clickAt(rect, places.buscarLogo);
  await choose('Selecciona una imagen', logo);
  await looksLike('logo_crop_webp', rect);
  await clickAt(rect, places.recortar);
  const logoSent = await waitFor('the logo upload', () => uploaded(from, '/image/restaurantImage'), 20000, 300);
  if (!/^crop_\d+\.webp$/.test(logoSent.filename)) throw new Error('the logo went as ' + logoSent.filename);
  const account = await demo('/restaurant/getRestaurantInfo', { restaurant_id: 57 });
  if (!String(account.data?.image).endsWith('.webp')) throw new Error('the logo is not kept as WebP: ' + account.data?.image);
  await looksLike('logo_page_webp', rect);

  // A dish's photo: back to the profile, "CONFIGURAR MENÚ", the first category's dishes, the
  // first dish's photo, "Buscar", the file, done.
  await clickAt(rect, places.back);
  await looksLike('profile_webp', rect);
  await clickAt(rect, places.configurarMenu);
  await looksLike('menus', rect);
  await clickAt(rect, places.categoryItems);
  await looksLike('menu_items', rect);
  await clickAt(rect, places.itemPhoto);
  await looksLike('item_photo', rect);
  await clickAt(rect, places.photoSearch);
  await choose('Seleccionar imagen', dish);
  await looksLike('item_photo_webp', rect);
  from = (await requests()).length;
  await clickAt(rect, places.photoDone);
  const photoSent = await waitFor('the photo upload', () => uploaded(from, '/image/menu'), 20000, 300);
  if (photoSent.filename !== 'platillo.webp') throw new Error('the photo went as ' + photoSent.filename);
  await looksLike('menu_items_webp', rect);
  await closeProgram(program);
});

test('required update leads to the installer', async () => {
  if (!opts.installer) throw new Error('no --installer');
  // The system's handler of web links, in this prefix: a recorder of what it is asked to open.
  const urls = path.join(tmp, 'opened-links.txt');
  const handler = `"${winPath(path.join(opts.tools, 'window_tool.exe'))}" record ${winPath(urls)} "%1"`;
  await run('wine', ['reg', 'add', 'HKLM\\Software\\Classes\\http\\shell\\open\\command', '/ve', '/t', 'REG_SZ', '/d', handler, '/f']);
  await run('wine', ['reg', 'delete', 'HKLM\\Software\\Classes\\http\\shell\\open\\ddeexec', '/f']);
  const prefs = path.join(tmp, 'prefs-update.ini');
  // An older program than the desktop version the maker's site publishes (2.0.63).
  const env = { ...appEnvironment(prefs, pulse), RESTAURANT_PRODUCT_VERSION: '2.0.62+62' };
  const program = startProgram(bundleExe(), env);
  const rect = await windowRect();
  await looksLike('required_update', rect);
  await clickAt(rect, places.actualizar);
  const link = `${backend}/descargas/comercios/${path.basename(opts.installer)}`;
  await waitFor('the download link opened by the system', () =>
    fs.existsSync(urls) && fs.readFileSync(urls, 'utf8').split('\n').includes(link), 20000, 300);
  const served = Buffer.from(await (await fetch(link)).arrayBuffer());
  if (!served.equals(fs.readFileSync(opts.installer))) throw new Error(`${link} is not the installer that was built`);
  await closeProgram(program);
});

test('144 DPI', async () => {
  await run('wine', ['reg', 'add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', '144', '/f']);
  try {
    const prefs = path.join(tmp, 'prefs-dpi.ini');
    const program = startProgram(bundleExe(), appEnvironment(prefs, pulse));
    // Another process reads the window's DPI, and wine at times answers it with the default
    // (96) for a window it has sized at 144: then the DPI is the one its size was made at.
    let rect = await windowRect();
    if (rect.dpi !== 144 && rect.outerWidth === 1920 && rect.outerHeight === 1080) {
      console.log(`  the window's DPI read as ${rect.dpi}; taken from its size`);
      rect = { ...rect, dpi: 144, scale: 1.5 };
    }
    checkWindowSize(rect, 144);
    await skipLocationStep(rect);
    await looksLike('login_144dpi', rect);
    await closeProgram(program);
  } finally {
    await run('wine', ['reg', 'add', 'HKCU\\Control Panel\\Desktop', '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', '96', '/f']);
  }
});

// --- the location service --------------------------------------------------------------------
// Wine has none: the tests' own (tests/windows/location_server.cpp, a fixed position in Puebla)
// is registered for this user while fn runs, and taken away after it.
const deviceAt = { latitude: 19.0504, longitude: -98.2163 };
async function withLocationService(fn) {
  const server = winPath(path.join(opts.tools, 'location_server.dll'));
  const r = await run('wine', ['regsvr32', '/s', server]);
  if (r.code !== 0) throw new Error(`the test location service was not registered (${r.code})`);
  try {
    return await fn();
  } finally {
    await run('wine', ['regsvr32', '/u', '/s', server]);
  }
}

// With a location service: no GPS step, "GPSAllowed" stored true, the profile's two location
// rows; the picker moves to the device's position and saves it, and the address book opens.
test('location service', () => withLocationService(async () => {
  const prefs = path.join(tmp, 'prefs-location.ini');
  storedSession(prefs);
  await demo('/demo/reset', {});
  const program = startProgram(bundleExe(), appEnvironment(prefs, pulse));
  const rect = await windowRect();
  // Nothing is clicked: the start goes on past the location step by itself.
  await waitFor('the orders read', () => ordersRead(), 60000, 300);
  await looksLike('dashboard', rect, { masks: scaledMasks(rect, places.dashboardMasks) });
  await clickAt(rect, places.avatar);
  const profileMasks = scaledMasks(rect, places.profileMasks);
  await looksLike('profile_location_rows', rect, { masks: profileMasks });
  await clickAt(rect, places.ubicacionDelComercio);
  await waitFor('the restaurant\'s position read', async () =>
    (await requests()).some((r) => r.path === '/restaurantlocation/getRestaurantLocation'), 20000, 300);
  await looksLike('location_picker', rect);
  await clickAt(rect, places.currentLocation);
  await looksLike('location_picker_device', rect);
  const before = (await requests()).length;
  await clickAt(rect, places.seleccionarUbicacion);
  const saved = await waitFor('the position saved', async () => (await requests()).slice(before).find((r) =>
    r.path === '/restaurantlocation/setRestaurantLocation'), 20000, 300);
  const near = (a, b) => Math.abs(Number(a) - b) < 1e-6;
  if (!near(saved.body.lat, deviceAt.latitude) || !near(saved.body.long, deviceAt.longitude))
    throw new Error('saved another position than the device\'s: ' + JSON.stringify(saved.body));
  // The picker closes itself after the save: the profile again.
  await looksLike('profile_location_rows', rect, { masks: profileMasks });
  await clickAt(rect, places.ubicacionesFrecuentes);
  await waitFor('the address book read', async () =>
    (await requests()).some((r) => r.path === '/address/getAddressbyUserId'), 20000, 300);
  await looksLike('address_book', rect);
  await closeProgram(program);
  const stored = fs.readFileSync(prefs, 'utf8');
  if (!/^GPSAllowed=true$/m.test(stored)) throw new Error('"GPSAllowed" is not stored true:\n' + stored);
  for (const [key, want] of [['latitud', deviceAt.latitude], ['longitud', deviceAt.longitude]]) {
    const m = stored.match(new RegExp(`^${key}=(.*)$`, 'm'));
    if (!m || !near(m[1], want)) throw new Error(`"${key}" is not the device's position:\n${stored}`);
  }
}));

test('installer', async () => {
  if (!opts.installer) throw new Error('no --installer');
  const r = await run('wine', [opts.installer, '/S'], { timeoutMs: 120000 });
  if (r.code !== 0) throw new Error(`silent install ended with ${r.code}`);
  const local = (await run('wine', ['cmd', '/c', 'echo', '%LOCALAPPDATA%'])).stdout.trim();
  const unix = (await run('winepath', ['-u', local])).stdout.trim();
  const dir = path.join(unix, 'Programs', 'Zorp Raduvere Comercios');
  for (const f of ['restaurant.exe', 'engine.dll', 'data/app.so', 'platforms/qwindows.dll', 'uninstall.exe'])
    if (!fs.existsSync(path.join(dir, f))) throw new Error(`${f} was not installed in ${dir}`);
  const appData = (await run('winepath', ['-u', (await run('wine', ['cmd', '/c', 'echo', '%APPDATA%'])).stdout.trim()])).stdout.trim();
  const menu = path.join(appData, 'Microsoft/Windows/Start Menu/Programs/Zorp Raduvere Comercios/Zorp Raduvere Comercios.lnk');
  if (!fs.existsSync(menu)) throw new Error(`no Start-menu entry ${menu}`);
  // The installed program, with the preferences where a user's are.
  const env = appEnvironment(path.join(tmp, 'unused.ini'), pulse);
  delete env.RESTAURANT_PREFS_FILE;
  const program = startProgram(path.join(dir, 'restaurant.exe'), env);
  await windowRect();
  const prefs = await waitFor('the preferences of the installed program', () => findFile(appData, 'preferences.ini'), 30000, 500);
  await closeProgram(program);
  const u = await run('wine', [path.join(dir, 'uninstall.exe'), '/S'], { timeoutMs: 120000 });
  if (u.code !== 0) throw new Error(`silent uninstall ended with ${u.code}`);
  // The uninstaller copies itself away and finishes from there.
  await waitFor('the uninstall', async () => !fs.existsSync(dir), 30000, 300).catch(() => {
    throw new Error(`${dir} is still there: ${fs.readdirSync(dir, { recursive: true }).join(', ')}`);
  });
  if (fs.existsSync(menu)) throw new Error('the Start-menu entry is still there');
  if (!fs.existsSync(prefs)) throw new Error('the preferences went with the program');
});

// The installer as a user meets it: Spanish pages with the program's icon, from the welcome
// page to the finish page, which opens the installed program; its size in the system's list
// of programs.
// A page of the installer's or the uninstaller's wizard compared with its baseline, and one of
// its buttons pressed (retried until the page that has it shows).
async function wizardPage(caption, name) {
  const r = await tool('wait', caption, '60000');
  if (r.code !== 0) throw new Error(`no window "${caption}" for ${name}`);
  const [x, y, width, height] = r.stdout.trim().split(/\s+/).map(Number);
  await looksLike(name, { x, y, width, height });
}

async function wizardPress(caption, button) {
  await waitFor(`the wizard's "${button}"`, async () => (await tool('button', caption, button)).code === 0, 30000, 300);
}

test('installer pages', async () => {
  if (!opts.installer) throw new Error('no --installer');
  const caption = 'Instalación de Zorp Raduvere Comercios';
  const prefs = path.join(tmp, 'prefs-installer.ini');
  startProgram(opts.installer, appEnvironment(prefs, pulse));
  const page = (name) => wizardPage(caption, name);
  const press = (button) => wizardPress(caption, button);
  await page('installer_welcome');
  await press('Siguiente >');
  await press('Instalar');
  await page('installer_finish');  // waits for the installation to end
  await press('Terminar');
  // (The program it opens holds the installer's output open: its window is watched instead.)
  if ((await tool('gone', caption, '30000')).code !== 0) throw new Error('the installer did not close');
  // "Abrir Zorp Raduvere Comercios ahora" is ticked: the program opens.
  const rect = await windowRect();
  checkWindowSize(rect, 96);
  const key = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZorpRaduvereComercios';
  const size = (await run('wine', ['reg', 'query', key, '/v', 'EstimatedSize'])).stdout.match(/REG_DWORD\s+0x([0-9a-f]+)/i);
  const bundleKb = Number((await run('du', ['-sk', '--apparent-size', opts.bundle])).stdout.split(/\s/)[0]);
  if (!size || Math.abs(parseInt(size[1], 16) - bundleKb) > bundleKb / 10)
    throw new Error(`EstimatedSize ${size ? parseInt(size[1], 16) : 'missing'} KB for a bundle of ${bundleKb} KB`);
  const icon = (await run('wine', ['reg', 'query', key, '/v', 'DisplayIcon'])).stdout;
  if (!icon.includes('restaurant.exe')) throw new Error('no DisplayIcon: ' + icon);
  await tool('close', title);
  await tool('gone', title, '30000');
  const local = (await run('wine', ['cmd', '/c', 'echo', '%LOCALAPPDATA%'])).stdout.trim();
  const dir = path.join((await run('winepath', ['-u', local])).stdout.trim(), 'Programs', 'Zorp Raduvere Comercios');
  const u = await run('wine', [path.join(dir, 'uninstall.exe'), '/S'], { timeoutMs: 120000 });
  if (u.code !== 0) throw new Error(`silent uninstall ended with ${u.code}`);
  await waitFor('the uninstall', async () => !fs.existsSync(dir), 30000, 300);
});

// --- updating over the running program ------------------------------------------------------
// The required update sends every restaurant to the installer while the program stays open: the
// installer and the uninstaller close it first (the wizard asks), replace or remove every file,
// and name the new version in the list of programs only then. An update is told from what was
// there by the files' dates: every installed file is dated 2020 first, and a file the installer
// writes gets the bundle's date back.
const setupCaption = 'Instalación de Zorp Raduvere Comercios';
const uninstallCaption = 'Desinstalación de Zorp Raduvere Comercios';
const uninstallKey = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZorpRaduvereComercios';
const aged = new Date('2020-01-01T00:00:00Z');
const installerVersion = () => path.basename(opts.installer).match(/_v([\d.]+)\.exe$/)[1];

let installPaths;
async function installFolder() {
  if (!installPaths) {
    const local = (await run('wine', ['cmd', '/c', 'echo', '%LOCALAPPDATA%'])).stdout.trim();
    const unix = (await run('winepath', ['-u', local])).stdout.trim();
    installPaths = { win: `${local}\\Programs\\Zorp Raduvere Comercios`, unix: path.join(unix, 'Programs', 'Zorp Raduvere Comercios') };
  }
  return installPaths;
}

const bundleFiles = () => fs.readdirSync(opts.bundle, { recursive: true })
  .filter((f) => fs.statSync(path.join(opts.bundle, f)).isFile());
const isAged = (file) => fs.statSync(file).mtimeMs < aged.getTime() + 1000;

function ageInstalled(dir) {
  for (const f of bundleFiles()) fs.utimesSync(path.join(dir, f), aged, aged);
}

// The bundle's files the last run did not write: still dated 2020, or not the bundle's bytes.
const notReplaced = (dir) => bundleFiles().filter((f) => {
  const installed = path.join(dir, f);
  return !fs.existsSync(installed) || isAged(installed) ||
    !fs.readFileSync(installed).equals(fs.readFileSync(path.join(opts.bundle, f)));
});

async function installSilently() {
  if (!opts.installer) throw new Error('no --installer');
  const r = await run('wine', [opts.installer, '/S'], { timeoutMs: 120000 });
  if (r.code !== 0) throw new Error(`silent install ended with ${r.code}`);
}

async function listedVersion() {
  const q = await run('wine', ['reg', 'query', uninstallKey, '/v', 'DisplayVersion']);
  return q.stdout.match(/DisplayVersion\s+REG_SZ\s+(\S+)/)?.[1] ?? `nothing (reg ended with ${q.code}: ${q.stdout}${q.stderr})`;
}

async function checkListed(want, when) {
  const listed = await listedVersion();
  if (listed !== want) throw new Error(`${when}: the list of programs names ${listed}, not ${want}`);
}

const ended = (program, ms = 30000) => Promise.race([program.ended, sleep(ms).then(() => 'still running')]);

// The installed program, started from its folder as the Start-menu entry does, on a stored
// session to the dashboard.
async function installedOnDashboard(prefs) {
  const { win } = await installFolder();
  await demo('/demo/reset', {});
  const program = startProgram(`${win}\\restaurant.exe`, appEnvironment(prefs, pulse));
  const rect = await windowRect();
  await skipLocationStep(rect);
  await waitFor('the orders read', () => ordersRead(), 60000, 300);
  return { program, rect };
}

// Five updates in a row, each over the program the one before put in place, on one session.
test('silent update over the running program', async () => {
  await installSilently();
  const { unix } = await installFolder();
  const prefs = path.join(tmp, 'prefs-silent-update.ini');
  storedSession(prefs);
  for (let round = 1; round <= 5; round++) {
    const { program } = await installedOnDashboard(prefs);
    ageInstalled(unix);
    const r = await run('wine', [opts.installer, '/S'], { timeoutMs: 120000 });
    const left = notReplaced(unix);
    if (r.code !== 0 || left.length)
      throw new Error(`update ${round} of 5 ended with ${r.code}; not replaced: ${left.join(', ') || 'none'}`);
    const code = await ended(program);
    if (code !== 0) throw new Error(`update ${round} of 5: the program ended with ${code}, not 0`);
  }
  // The updated program starts at once on the same session.
  const { program } = await installedOnDashboard(prefs);
  await closeProgram(program);
});

// Silently over a program that will not close, then over a file another program holds: never
// exit code 0, nothing written while the program runs, and the list of programs unchanged.
test('silent update that cannot replace every file', async () => {
  await installSilently();
  const { win, unix } = await installFolder();
  // A stand-in of the program in its place that ignores the close.
  fs.copyFileSync(path.join(opts.tools, 'window_tool.exe'), path.join(unix, 'restaurant.exe'));
  ageInstalled(unix);
  await run('wine', ['reg', 'add', uninstallKey, '/v', 'DisplayVersion', '/t', 'REG_SZ', '/d', '2.0.1', '/f']);
  const refusing = run('wine', [`${win}\\restaurant.exe`, 'refuse', title], { timeoutMs: 300000 });
  try {
    if ((await tool('wait', title, '30000')).code !== 0) throw new Error('the stand-in that will not close did not start');
    const r = await run('wine', [opts.installer, '/S'], { timeoutMs: 120000 });
    if (r.code === 0) throw new Error('the silent install ended with 0 over a program that did not close');
    const written = bundleFiles().filter((f) => !isAged(path.join(unix, f)));
    if (written.length) throw new Error(`written while the program ran: ${written.join(', ')}`);
    await checkListed('2.0.1', 'over a program that did not close');
  } finally {
    await tool('stop', title);
    await refusing;
  }
  const held = `${win}\\Qt6Core.dll`;
  const holding = run('wine', [path.join(opts.tools, 'window_tool.exe'), 'hold', held, 'holder'], { timeoutMs: 300000 });
  try {
    if ((await tool('wait', 'holder', '30000')).code !== 0) throw new Error('nothing holds Qt6Core.dll');
    const r = await run('wine', [opts.installer, '/S'], { timeoutMs: 120000 });
    if (r.code === 0) throw new Error('the silent install ended with 0 with Qt6Core.dll left as it was');
    if (!isAged(path.join(unix, 'Qt6Core.dll'))) throw new Error('Qt6Core.dll was written while held');
    await checkListed('2.0.1', 'with Qt6Core.dll held');
  } finally {
    await tool('stop', 'holder');
    await holding;
  }
  // Let go of, the same installer completes.
  await installSilently();
  const left = notReplaced(unix);
  if (left.length) throw new Error(`not replaced: ${left.join(', ')}`);
  await checkListed(installerVersion(), 'installed');
});

// The wizard over the running program: its page says so, "Cerrarlo por mí" closes it, the files
// are replaced, and the finish page opens the new program on the same session.
test('installer wizard over the running program', async () => {
  await installSilently();
  const { unix } = await installFolder();
  const prefs = path.join(tmp, 'prefs-wizard-update.ini');
  storedSession(prefs);
  const { program } = await installedOnDashboard(prefs);
  ageInstalled(unix);
  await demo('/demo/reset', {});
  startProgram(opts.installer, appEnvironment(prefs, pulse));
  await wizardPage(setupCaption, 'installer_welcome');
  await wizardPress(setupCaption, 'Siguiente >');
  await wizardPage(setupCaption, 'installer_running');
  await wizardPress(setupCaption, 'Cerrarlo por mí');
  const code = await ended(program);
  if (code !== 0) throw new Error(`the program ended with ${code}, not 0`);
  // Once it has closed the wizard goes on by itself to the folder.
  await wizardPress(setupCaption, 'Instalar');
  await wizardPage(setupCaption, 'installer_finish');
  const left = notReplaced(unix);
  if (left.length) throw new Error(`not replaced: ${left.join(', ')}`);
  await wizardPress(setupCaption, 'Terminar');
  if ((await tool('gone', setupCaption, '30000')).code !== 0) throw new Error('the installer did not close');
  const rect = await windowRect();
  await skipLocationStep(rect);
  await waitFor('the orders read by the new program', () => ordersRead(), 60000, 300);
  await tool('close', title);
  if ((await tool('gone', title, '30000')).code !== 0) throw new Error('the new program did not close');
});

// The uninstaller over the running program, silently and in its wizard: the program is closed
// and every file goes.
test('uninstaller over the running program', async () => {
  const { unix } = await installFolder();
  const prefs = path.join(tmp, 'prefs-uninstall.ini');
  storedSession(prefs);
  const removed = () => waitFor('the uninstall', async () => !fs.existsSync(unix), 60000, 300).catch(() => {
    throw new Error(`${unix} is still there: ${fs.readdirSync(unix, { recursive: true }).join(', ')}`);
  });

  await installSilently();
  let { program } = await installedOnDashboard(prefs);
  const u = await run('wine', [path.join(unix, 'uninstall.exe'), '/S'], { timeoutMs: 120000 });
  if (u.code !== 0) throw new Error(`silent uninstall ended with ${u.code}`);
  await removed();
  let code = await ended(program);
  if (code !== 0) throw new Error(`silently: the program ended with ${code}, not 0`);

  await installSilently();
  ({ program } = await installedOnDashboard(prefs));
  startProgram(path.join(unix, 'uninstall.exe'), {});
  await wizardPage(uninstallCaption, 'uninstaller_running');
  await wizardPress(uninstallCaption, 'Cerrarlo por mí');
  code = await ended(program);
  if (code !== 0) throw new Error(`in the wizard: the program ended with ${code}, not 0`);
  await wizardPress(uninstallCaption, 'Desinstalar');
  await wizardPress(uninstallCaption, 'Cerrar');
  await removed();
});

// The window tree: of the program's windows only the host's gets a taskbar button (visible and
// either an application window or unowned: Windows leaves unowned tool windows out, wine does
// not), on the dashboard, with a sheet, with a drop-down list and with the system's file
// dialog open.
test('one taskbar button', async () => {
  const { program, rect } = await reachDashboard();
  const windows = async () => (await tool('taskbar', title));
  const oneButton = async (when) => {
    const r = await windows();
    if (r.code !== 0) throw new Error(`${when}, these windows get a taskbar button:\n${r.stdout}`);
  };
  await oneButton('on the dashboard');
  await clickAt(rect, places.avatar);
  await looksLike('profile', rect);
  await clickAt(rect, places.configurarHorario);
  await looksLike('timing', rect);
  await clickAt(rect, places.editarHorario);
  await looksLike('timing_sheet', rect);
  await oneButton('with a sheet open');
  await clickAt(rect, places.openingTime);
  await waitFor('the drop-down list', async () => (await windows()).stdout.trim().split('\n').length >= 2, 20000, 300);
  await oneButton('with a drop-down list open');
  await tool('key', title, 'escape');
  await waitFor('the drop-down list closed', async () => (await windows()).stdout.trim().split('\n').length === 1, 20000, 300);
  await tool('key', title, 'escape');
  await looksLike('timing', rect);
  await clickAt(rect, places.back);
  await looksLike('profile', rect);
  await clickAt(rect, places.logoBadge);
  await looksLike('logo_page', rect);
  await clickAt(rect, places.buscarLogo);
  const dialog = 'Selecciona una imagen';
  if ((await tool('wait', dialog, '30000')).code !== 0) throw new Error('no file dialog');
  await oneButton('with the file dialog open');
  await tool('button', dialog, 'Cancel');
  if ((await tool('gone', dialog, '20000')).code !== 0) throw new Error('the file dialog did not close');
  await closeProgram(program);
});

// Wine's own taskbar, in a virtual desktop of its own: it keeps a button for every window made
// top-level without an owner, also once that window is a child (as the view was before it was
// made inside its container).
test('wine taskbar', async () => {
  // ("shell" is the one desktop wine gives a taskbar without further settings.)
  const desktop = '/desktop=shell,1600x900';
  const prefs = path.join(tmp, 'prefs-wine-taskbar.ini');
  storedSession(prefs);
  await demo('/demo/reset', {});
  const child = spawn('wine', ['explorer', desktop, bundleExe()], {
    env: { ...process.env, ...appEnvironment(prefs, pulse) }, stdio: 'ignore' });
  cleanups.push(() => child.kill('SIGKILL'));
  const inDesktop = (...args) => run('wine', ['explorer', desktop, path.join(opts.tools, 'window_tool.exe'), ...args]);
  try {
    const file = path.join(tmp, 'wine-taskbar.txt');
    inDesktop('shell-buttons', winPath(file), '1', '60000');
    const listed = await waitFor('wine\'s taskbar read', async () =>
      fs.existsSync(file) && fs.readFileSync(file, 'utf8').endsWith('done\n') && fs.readFileSync(file, 'utf8'), 90000, 300);
    const buttons = listed.trim().split('\n').slice(0, -1);
    if (buttons.length !== 1 || buttons[0] !== 'RESTAURANT_HOST_WINDOW')
      throw new Error(`wine's taskbar has buttons for: ${buttons.join(', ')}`);
  } finally {
    await inDesktop('close', title);
    await Promise.race([new Promise((r) => onEnd(child, r)), sleep(30000)]);
  }
});

function findFile(dir, name) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true, recursive: true }))
    if (entry.isFile() && entry.name === name) return path.join(entry.path ?? entry.parentPath ?? dir, entry.name);
  return null;
}

async function main() {
  backend = await startBackend();
  pulse = await startPulse();
  recorder = record(pulse);
  const only = opts.only ? opts.only.split(',') : null;
  let failed = 0;
  for (const c of cases) {
    if (only && !only.includes(c.name)) continue;
    const start = Date.now();
    try {
      await c.fn();
      console.log(`ok ${c.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${c.name}: ${e.message}`);
    }
    // Whatever a failed case left running goes before the next.
    await run('wine', [path.join(opts.tools, 'window_tool.exe'), 'close', title]);
    await tool('gone', title, '20000');
  }
  return failed;
}

let status = 1;
try {
  status = (await main()) === 0 ? 0 : 1;
} catch (e) {
  console.log(`FAIL e2e: ${e.stack}`);
} finally {
  for (const c of cleanups.reverse()) {
    try {
      c();
    } catch {}
  }
  fs.rmSync(tmp, { recursive: true, force: true });
}
process.exit(status);

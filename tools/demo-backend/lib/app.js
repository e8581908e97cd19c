'use strict';

// One HTTP server for the REST interface, the uploads, the real-time channel,
// the maker's version file, the demo images and the demo control.

const fs = require('fs');
const http = require('http');
const nodePath = require('path');
const { performance } = require('perf_hooks');
const {
  JSON_LIMIT, UPLOAD_LIMIT, HttpError, readBody, parseJsonObject, send, sendJson, sendError, redact, Body, parseMultipart,
} = require('./http_util');
const { buildState } = require('./data');
const { routes, UPLOADS, upload } = require('./routes');
const { ImageStore, sniffImage } = require('./images');
const { attachRealtime } = require('./realtime');
const demo = require('./demo');
const demoDashboard = require('./demo_dashboard');
const { MapsService } = require('./maps');
const { TileServer } = require('./tiles');
const profileDemo = require('./profile_demo');
const cardService = require('./card_service');

const SECRET_KEYS = ['password', 'old_password', 'new_password'];
const LOG_LIMIT = 2000;

function createDemoBackend(options = {}) {
  const verbose = !!options.verbose;
  const log = (line) => {
    if (verbose) process.stderr.write(`[demo-backend] ${line}\n`);
  };
  const images = new ImageStore();
  const fresh = () => buildState({ windowsVersion: options.windowsVersion, password: options.password, images });
  const ctx = { state: fresh(), images, realtime: null, requests: [] };

  const record = (entry) => {
    ctx.requests.push(Object.assign({ at: new Date().toISOString() }, entry));
    if (ctx.requests.length > LOG_LIMIT) ctx.requests.splice(0, ctx.requests.length - LOG_LIMIT);
  };

  const maps = new MapsService(record);
  const tiles = new TileServer();

  // An outage of the platform (POST /demo/outage): until it ends every request but the demo's
  // own answers 500 and the real-time channel takes no connection. On the monotonic clock, which
  // DEMO_NOW leaves running.
  const outage = { until: 0 };
  // The real-time channel alone (POST /demo/channel): "up"; "down", its server gone while HTTP
  // answers (the WebSocket's connection is dropped); "refused", a proxy in front that refuses
  // the WebSocket upgrade. Either of the last two drops the channel's clients.
  const channel = { mode: 'up' };
  const inOutage = () => performance.now() < outage.until;
  const isDemoPath = (rawUrl) => /^\/demo(\/|$|\?)/.test(rawUrl || '');
  // Answers lost on the way (POST /demo/loseAnswers): the next `count` requests to a REST path
  // are carried out, and then their connection is closed without a word, as a proxy or a line
  // that drops the answer would.
  let losing = new Map();

  async function handle(req, res) {
    const url = new URL(req.url, 'http://localhost');
    const path = url.pathname;
    const method = req.method;
    log(`${method} ${path}`);

    const tile = tiles.handle(method, path);
    if (tile) {
      send(res, tile.status, tile.type, tile.data, tile.status === 200 ? { 'Cache-Control': 'public, max-age=86400' } : {});
      return;
    }
    if (path.startsWith('/maps/')) {
      const answer = maps.handle(method, url, ownBase(req, server));
      if (answer.json) sendJson(res, answer.status, answer.json, answer.headers);
      else send(res, answer.status, answer.type, answer.data, answer.headers);
      return;
    }

    if (path === '/descargas/comercios/latest_version.txt') {
      if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
      record({ method, path, body: null });
      send(res, 200, 'text/plain; charset=utf-8', `${ctx.state.versions.windows_version}\r\n`);
      return;
    }

    // The installers of the maker's download page, from the folder given with --downloads.
    const download = path.match(/^\/descargas\/comercios\/([A-Za-z0-9_.-]+\.exe)$/);
    if (download) {
      if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
      record({ method, path, body: null });
      const file = options.downloads ? nodePath.join(options.downloads, download[1]) : null;
      if (!file || !fs.existsSync(file)) throw new HttpError(404, 'Archivo no encontrado');
      send(res, 200, 'application/vnd.microsoft.portable-executable', fs.readFileSync(file), {
        'Content-Disposition': `attachment; filename="${download[1]}"`,
      });
      return;
    }

    if (path.startsWith('/images/')) {
      if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
      const image = images.get(path);
      if (!image) throw new HttpError(404, 'Imagen no encontrada');
      send(res, 200, image.type, image.data, { 'Cache-Control': 'public, max-age=60' });
      return;
    }

    if (path === '/demo' || path === '/demo/') {
      if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
      send(res, 200, 'text/html; charset=utf-8', demo.PAGE);
      return;
    }

    if (path === '/demo/requests') {
      if (method === 'GET' || method === 'HEAD') {
        sendJson(res, 200, ctx.requests);
      } else if (method === 'DELETE') {
        ctx.requests = [];
        sendJson(res, 200, { ok: true });
      } else {
        throw new HttpError(405, 'Método no permitido');
      }
      return;
    }

    // The demo's controls: each a POST with a JSON body.
    const controls = {
      '/demo/emit': (body) => demo.emit(ctx, body),
      '/demo/config': (body) => demo.config(ctx, body),
      '/demo/tiles': (body) => tiles.control(body),
      '/demo/notify': (body) => profileDemo.notify(ctx, body),
      '/demo/order': (body) => demoDashboard.addOrder(ctx, body),
      '/demo/orders': (body) => demoDashboard.addPendingOrders(ctx, body),
      '/demo/outage': (body) => {
        const seconds = body.int('seconds', { min: 0, max: 3600 });
        outage.until = seconds > 0 ? performance.now() + seconds * 1000 : 0;
        // The channel's clients lose their connection, as in a real outage.
        if (seconds > 0) ctx.realtime.disconnectAll();
        return { ok: true, seconds };
      },
      '/demo/loseAnswers': (body) => {
        const lost = body.str('path', { max: 200 });
        const count = body.int('count', { min: 0, max: 100 });
        if (!Object.prototype.hasOwnProperty.call(routes, lost)) throw new HttpError(400, 'Ruta no encontrada');
        if (count > 0) losing.set(lost, count);
        else losing.delete(lost);
        return { ok: true, path: lost, count };
      },
      '/demo/channel': (body) => {
        const mode = body.str('mode', { max: 10 });
        if (!['up', 'down', 'refused'].includes(mode)) throw new HttpError(400, '"mode" debe ser up, down o refused');
        channel.mode = mode;
        if (mode !== 'up') ctx.realtime.disconnectAll();
        return { ok: true, mode, clients: ctx.realtime.clientCount() };
      },
      '/demo/reset': () => {
        tiles.failNext = 0;
        outage.until = 0;
        losing = new Map();
        channel.mode = 'up';
        images.clearUploads();
        ctx.state = fresh();
        ctx.requests = [];
        return { ok: true };
      },
    };
    if (Object.prototype.hasOwnProperty.call(controls, path)) {
      if (method !== 'POST') throw new HttpError(405, 'Método no permitido');
      // A JSON content type keeps other web pages from posting here (it needs a preflight).
      if (!/^application\/json\b/i.test(req.headers['content-type'] || '')) {
        throw new HttpError(415, 'Se requiere Content-Type: application/json');
      }
      const raw = await readBody(req, JSON_LIMIT);
      const body = new Body(raw.length ? parseJsonObject(raw) : {});
      const answer = controls[path](body);
      sendJson(res, 200, answer);
      return;
    }

    if (UPLOADS[path]) {
      if (method !== 'PUT') throw new HttpError(405, 'Método no permitido');
      const contentType = req.headers['content-type'] || '';
      if (!/^multipart\/form-data\b/i.test(contentType)) throw new HttpError(400, 'Se esperaba multipart/form-data');
      const raw = await readBody(req, UPLOAD_LIMIT);
      const form = parseMultipart(raw, contentType);
      const files = {};
      for (const [name, f] of Object.entries(form.files)) files[name] = { filename: f.filename, size: f.data.length, contentType: f.contentType };
      record({ method, path, body: { fields: form.fields, files } });
      const reply = upload(path, form, ctx.state, images, sniffImage);
      sendJson(res, reply.status, reply.body);
      return;
    }

    if (path.startsWith('/v1/')) {
      const raw = await readBody(req, JSON_LIMIT);
      const { reply, log } = cardService.handle(ctx, req, path, raw);
      if (log) record({ method, path, body: log.body, raw: log.raw });
      sendJson(res, reply.status, reply.body);
      return;
    }

    const route = Object.prototype.hasOwnProperty.call(routes, path) ? routes[path] : null;
    if (!route) throw new HttpError(404, 'Ruta no encontrada');
    if (method !== 'POST') throw new HttpError(405, 'Método no permitido');
    const raw = await readBody(req, JSON_LIMIT);
    let obj;
    try {
      obj = parseJsonObject(raw);
    } finally {
      const text = raw.toString('utf8');
      let parsed = null;
      try {
        parsed = JSON.parse(text);
      } catch (_) { /* logged as raw text only */ }
      const safe = redact(parsed, SECRET_KEYS);
      record({ method, path, body: safe, raw: safe === parsed ? text : null });
    }
    const reply = route({ b: new Body(obj), state: ctx.state });
    if (losing.has(path)) {
      const left = losing.get(path) - 1;
      if (left > 0) losing.set(path, left);
      else losing.delete(path);
      log(`${method} ${path} (respuesta perdida)`);
      req.socket.destroy();
      return;
    }
    sendJson(res, reply.status, reply.body);
  }

  const server = http.createServer((req, res) => {
    req.on('error', () => {});
    res.on('error', () => {});
    handle(req, res).catch((err) => {
      if (!(err instanceof HttpError)) log(`error: ${err && err.stack ? err.stack : err}`);
      if (err instanceof HttpError && err.status === 405) res.setHeader('Allow', allowFor(req.url));
      sendError(res, err);
    });
  });
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  ctx.realtime = attachRealtime(server, log);

  // In front of everything, the channel's own handlers included: an outage answers first.
  const requestListeners = server.listeners('request').slice(0);
  server.removeAllListeners('request');
  server.on('request', (req, res) => {
    if (inOutage() && !isDemoPath(req.url)) {
      req.on('error', () => {});
      res.on('error', () => {});
      req.resume();
      const path = new URL(req.url, 'http://localhost').pathname;
      log(`${req.method} ${path} (corte: 500)`);
      record({ method: req.method, path, body: null, outage: true });
      sendError(res, new HttpError(500, 'Error de servidor'));
      return;
    }
    for (const l of requestListeners) l.call(server, req, res);
  });
  const upgradeListeners = server.listeners('upgrade').slice(0);
  server.removeAllListeners('upgrade');
  server.on('upgrade', (req, socket, head) => {
    if (inOutage()) {
      socket.on('error', () => {});
      socket.end('HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
      return;
    }
    if (channel.mode !== 'up') {
      socket.on('error', () => {});
      log(`${req.method} ${req.url} (canal: ${channel.mode})`);
      if (channel.mode === 'down') socket.destroy();
      else socket.end('HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
      return;
    }
    for (const l of upgradeListeners) l.call(server, req, socket, head);
  });

  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });

  return {
    server,
    get state() {
      return ctx.state;
    },
    listen(port, host) {
      return new Promise((resolve, reject) => {
        const onError = (err) => reject(err);
        server.once('error', onError);
        server.listen(port, host, () => {
          server.removeListener('error', onError);
          resolve(server.address());
        });
      });
    },
    close() {
      return new Promise((resolve) => {
        ctx.realtime.disconnectAll();
        server.close(() => resolve());
        for (const s of sockets) s.destroy();
      });
    },
  };
}

// This server's own address as the client reached it, for the map links' redirects; only
// a loopback Host header is taken as it is.
function ownBase(req, server) {
  const host = req.headers.host || '';
  if (/^(127\.\d{1,3}\.\d{1,3}\.\d{1,3}|localhost|\[::1\]):\d{1,5}$/.test(host)) return `http://${host}`;
  const a = server.address();
  return `http://127.0.0.1:${a.port}`;
}

function allowFor(rawUrl) {
  const path = new URL(rawUrl, 'http://localhost').pathname;
  if (UPLOADS[path]) return 'PUT';
  if (path === '/demo/requests') return 'GET, HEAD, DELETE';
  if (path.startsWith('/images/') || path.startsWith('/maps/') || path.startsWith('/rastertiles/') || path === '/demo' || path === '/demo/' || path.endsWith('.txt')) return 'GET, HEAD';
  return 'POST';
}

module.exports = { createDemoBackend };

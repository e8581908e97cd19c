'use strict';

// A raster tile server for the demo: spherical-Mercator tiles of a made-up city drawn here
// as PNGs. Roads lie on a grid of the world's own coordinates, so that neighbouring tiles
// and zoom levels match: highways every 2^-13 of the world, avenues every 2^-15, streets
// every 2^-18 (about 150 m here), each shown once it is far enough from the next, plus parks
// and names along the avenues. Tiles are 512 pixels ("@2x") or 256 without the suffix.
//
//   GET /rastertiles/voyager/{z}/{x}/{y}[@2x].png      z 0..19
//   POST /demo/tiles {"fail_next": n}                   the next n tiles answer 503

const { HttpError } = require('./http_util');
const { encodePng } = require('./images');
const font = require('./font5x7');

const TILE_PATH = /^\/rastertiles\/voyager\/(\d{1,2})\/(\d{1,7})\/(\d{1,7})(@2x)?\.png$/;
const MAX_ZOOM = 19;
const CACHE_LIMIT = 1500;

const COLORS = {
  land: [242, 239, 233],
  park: [205, 233, 190],
  water: [170, 211, 223],
  street: [255, 255, 255],
  streetCase: [214, 210, 204],
  avenue: [253, 226, 160],
  avenueCase: [222, 190, 120],
  highway: [247, 178, 103],
  highwayCase: [210, 140, 60],
  text: [70, 70, 70],
  halo: [255, 255, 255],
};

const LEVELS = [
  // spacing in world units (the world is 1 wide), minimum spacing on screen, widths in
  // pixels of a 512 tile at zoom 16 (they grow with the zoom)
  { name: 'street', spacing: 2 ** -18, minPx: 40, width: 7, fill: COLORS.street, casing: COLORS.streetCase },
  { name: 'avenue', spacing: 2 ** -15, minPx: 40, width: 14, fill: COLORS.avenue, casing: COLORS.avenueCase },
  { name: 'highway', spacing: 2 ** -13, minPx: 30, width: 20, fill: COLORS.highway, casing: COLORS.highwayCase },
];

const EAST_WEST = ['PONIENTE', 'ORIENTE'];
const NORTH_SOUTH = ['NORTE', 'SUR'];

class Canvas {
  constructor(size) {
    this.size = size;
    this.px = Buffer.alloc(size * size * 3);
    this.fill(0, 0, size, size, COLORS.land);
  }

  fill(x0, y0, x1, y1, color) {
    const s = this.size;
    const ax = Math.max(0, Math.floor(x0));
    const ay = Math.max(0, Math.floor(y0));
    const bx = Math.min(s, Math.ceil(x1));
    const by = Math.min(s, Math.ceil(y1));
    for (let y = ay; y < by; y++) {
      let o = (y * s + ax) * 3;
      for (let x = ax; x < bx; x++, o += 3) {
        this.px[o] = color[0];
        this.px[o + 1] = color[1];
        this.px[o + 2] = color[2];
      }
    }
  }

  text(str, cx, cy, scale, color, halo) {
    const w = str.length * (font.WIDTH + 1) * scale - scale;
    const left = Math.round(cx - w / 2);
    const top = Math.round(cy - (font.HEIGHT * scale) / 2);
    const draw = (dx, dy, c) => {
      [...str].forEach((ch, i) => {
        const gx = left + i * (font.WIDTH + 1) * scale;
        for (const [x, y] of font.glyph(ch)) this.fill(gx + x * scale + dx, top + y * scale + dy, gx + (x + 1) * scale + dx, top + (y + 1) * scale + dy, c);
      });
    };
    if (halo) for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1], [-1, -1], [1, 1], [-1, 1], [1, -1]]) draw(dx * scale, dy * scale, halo);
    draw(0, 0, color);
    return w;
  }
}

function hash(a, b) {
  let h = (a * 73856093) ^ (b * 19349663);
  h = (h ^ (h >>> 13)) * 1274126177;
  return (h ^ (h >>> 16)) >>> 0;
}

// Draws tile (z, x, y) at `size` pixels.
function drawTile(z, x, y, size) {
  const c = new Canvas(size);
  const n = 2 ** z;
  const u0 = x / n;
  const v0 = y / n;
  const pxPerUnit = n * size; // pixels per world unit at this zoom
  const toX = (u) => (u - u0) * pxPerUnit;
  const toY = (v) => (v - v0) * pxPerUnit;
  const grow = Math.min(2.5, Math.max(0.35, 2 ** ((z - 16) / 2))) * (size / 512);

  // Parks: some blocks between avenues, seen from afar too.
  const block = 2 ** -16;
  if (block * pxPerUnit >= 6) {
    const i0 = Math.floor(u0 / block);
    const j0 = Math.floor(v0 / block);
    const count = Math.ceil((1 / n) / block) + 1;
    for (let i = i0; i < i0 + count; i++) {
      for (let j = j0; j < j0 + count; j++) {
        const h = hash(i, j) % 11;
        if (h === 0) c.fill(toX(i * block), toY(j * block), toX((i + 1) * block), toY((j + 1) * block), COLORS.park);
        else if (h === 5 && hash(j, i) % 3 === 0) c.fill(toX(i * block), toY(j * block), toX((i + 1) * block), toY((j + 0.4) * block), COLORS.water);
      }
    }
  }

  const shown = LEVELS.filter((l) => l.spacing * pxPerUnit >= l.minPx);
  for (const pass of ['casing', 'fill']) {
    for (const level of shown) {
      const w = level.width * grow + (pass === 'casing' ? 2 * Math.max(1, grow) : 0);
      const color = pass === 'casing' ? level.casing : level.fill;
      const first = Math.floor(u0 / level.spacing);
      const last = Math.ceil((u0 + 1 / n) / level.spacing);
      for (let k = first; k <= last; k++) {
        const p = toX(k * level.spacing);
        c.fill(p - w / 2, 0, p + w / 2, size, color);
      }
      const firstV = Math.floor(v0 / level.spacing);
      const lastV = Math.ceil((v0 + 1 / n) / level.spacing);
      for (let k = firstV; k <= lastV; k++) {
        const p = toY(k * level.spacing);
        c.fill(0, p - w / 2, size, p + w / 2, color);
      }
    }
  }

  // Names along the avenues (or the streets, close up), midway between crossings; labels
  // that begin in a neighbouring tile are drawn here too, so that they are never cut.
  // The finest roads with room for a name between their crossings.
  const named = shown.find((l) => l.spacing * pxPerUnit >= 420);
  if (named) {
    const scale = Math.max(1, Math.round(3 * (size / 512)));
    const s = named.spacing;
    const first = Math.floor(u0 / s) - 1;
    const last = Math.ceil((u0 + 1 / n) / s) + 1;
    const firstV = Math.floor(v0 / s) - 1;
    const lastV = Math.ceil((v0 + 1 / n) / s) + 1;
    const prefix = { street: 'CALLE', avenue: 'AV', highway: 'BLVD' }[named.name];
    for (let j = firstV; j <= lastV; j++) {
      const name = `${prefix} ${(Math.abs(j) % 40) + 1} ${EAST_WEST[Math.abs(j) % 2]}`;
      for (let i = first; i <= last; i++) c.text(name, toX((i + 0.5) * s), toY(j * s), scale, COLORS.text, COLORS.halo);
    }
    for (let i = first; i <= last; i++) {
      const name = `${prefix} ${(Math.abs(i) % 40) + 1} ${NORTH_SOUTH[Math.abs(i) % 2]}`;
      // Vertical roads carry their name level, a little off the crossing.
      for (let j = firstV; j <= lastV; j++) c.text(name, toX(i * s), toY((j + 0.375) * s), scale, COLORS.text, COLORS.halo);
    }
  }
  return encodePng(size, size, c.px);
}

class TileServer {
  constructor() {
    this.cache = new Map();
    this.failNext = 0;
    this.served = 0;
  }

  // Answers { status, type, data } for a tile path, or null when the path is not a tile's. A
  // wrong method throws before any tile is drawn or a failure used up.
  handle(method, path) {
    const m = TILE_PATH.exec(path);
    if (!m) return null;
    if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
    const z = Number(m[1]);
    const x = Number(m[2]);
    const y = Number(m[3]);
    if (z > MAX_ZOOM || x >= 2 ** z || y >= 2 ** z) return { status: 404, type: 'text/plain; charset=utf-8', data: 'Sin mosaico' };
    if (this.failNext > 0) {
      this.failNext -= 1;
      return { status: 503, type: 'text/plain; charset=utf-8', data: 'Servicio no disponible' };
    }
    const size = m[4] ? 512 : 256;
    const key = `${z}/${x}/${y}/${size}`;
    let data = this.cache.get(key);
    if (data) {
      this.cache.delete(key); // most recently used last
    } else {
      data = drawTile(z, x, y, size);
      if (this.cache.size >= CACHE_LIMIT) this.cache.delete(this.cache.keys().next().value);
    }
    this.cache.set(key, data);
    this.served += 1;
    return { status: 200, type: 'image/png', data };
  }

  control(body) {
    const n = body.int('fail_next', { def: 0, min: 0, max: 1000 });
    this.failNext = n;
    return { ok: true, fail_next: n, served: this.served };
  }
}

module.exports = { TileServer, drawTile, TILE_PATH };

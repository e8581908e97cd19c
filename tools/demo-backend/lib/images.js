'use strict';

// Demo pictures drawn here as PNGs (flat colours and simple shapes), plus the
// images uploaded by the app, kept in memory.

const zlib = require('zlib');

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (let i = 0; i < buf.length; i++) c = CRC_TABLE[(c ^ buf[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}

function encodePng(width, height, rgb) {
  const stride = width * 3;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (stride + 1)] = 0; // filter: none
    rgb.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function hex(c) {
  return [parseInt(c.slice(1, 3), 16), parseInt(c.slice(3, 5), 16), parseInt(c.slice(5, 7), 16)];
}

// A picture: a vertical gradient between two colours with a ring and a dot,
// placed by the seed (centred for the round logos and avatars), so that each
// demo image looks a little different.
function drawPicture(width, height, from, to, accent, seed, centred) {
  const a = hex(from);
  const b = hex(to);
  const c = hex(accent);
  const px = Buffer.alloc(width * height * 3);
  const cx = centred ? width / 2 : width * (0.3 + ((seed * 37) % 40) / 100);
  const cy = centred ? height / 2 : height * (0.35 + ((seed * 53) % 30) / 100);
  const r = Math.min(width, height) * (0.22 + ((seed * 11) % 10) / 100);
  for (let y = 0; y < height; y++) {
    const t = y / Math.max(1, height - 1);
    const base = [0, 1, 2].map((i) => Math.round(a[i] + (b[i] - a[i]) * t));
    for (let x = 0; x < width; x++) {
      const d = Math.hypot(x - cx, y - cy);
      let col = base;
      if (d < r * 0.45) col = c;
      else if (d > r * 0.8 && d < r) col = [255, 255, 255];
      const o = (y * width + x) * 3;
      px[o] = col[0];
      px[o + 1] = col[1];
      px[o + 2] = col[2];
    }
  }
  return encodePng(width, height, px);
}

const PALETTES = [
  ['#F9A825', '#E65100', '#FFF3E0'],
  ['#C62828', '#6D4C41', '#FFCC80'],
  ['#2E7D32', '#1B5E20', '#F1F8E9'],
  ['#6A1B9A', '#AD1457', '#FCE4EC'],
  ['#00838F', '#004D40', '#E0F7FA'],
  ['#EF6C00', '#BF360C', '#FFE0B2'],
];

const SIZES = {
  logo: [256, 256],
  cover: [800, 300],
  item: [320, 320],
  avatar: [128, 128],
  benefit: [256, 256],
  benefitcover: [600, 240],
};

class ImageStore {
  constructor() {
    this.drawn = new Map(); // path -> { kind, seed }
    this.cache = new Map(); // path -> Buffer
    this.uploads = new Map(); // path -> { data, type }
  }

  // Registers a demo picture and answers its path.
  demo(path, kind, seed) {
    this.drawn.set(path, { kind, seed });
    return path;
  }

  putUpload(path, data, type) {
    this.uploads.set(path, { data, type });
  }

  dropUpload(path) {
    this.uploads.delete(path);
  }

  clearUploads() {
    this.uploads.clear();
  }

  get(path) {
    const up = this.uploads.get(path);
    if (up) return { data: up.data, type: up.type };
    const spec = this.drawn.get(path);
    if (!spec) return null;
    let data = this.cache.get(path);
    if (!data) {
      const [w, h] = SIZES[spec.kind] || SIZES.item;
      const p = PALETTES[spec.seed % PALETTES.length];
      data = drawPicture(w, h, p[0], p[1], p[2], spec.seed, spec.kind === 'logo' || spec.kind === 'avatar');
      this.cache.set(path, data);
    }
    return { data, type: 'image/png' };
  }
}

// The kind of an uploaded file by its first bytes; anything else is refused.
function sniffImage(buf) {
  if (buf.length >= 8 && buf.slice(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) {
    return { type: 'image/png', ext: 'png' };
  }
  if (buf.length >= 3 && buf[0] === 0xff && buf[1] === 0xd8 && buf[2] === 0xff) return { type: 'image/jpeg', ext: 'jpg' };
  if (buf.length >= 6 && /^GIF8[79]a$/.test(buf.slice(0, 6).toString('latin1'))) return { type: 'image/gif', ext: 'gif' };
  if (buf.length >= 12 && buf.slice(0, 4).toString('latin1') === 'RIFF' && buf.slice(8, 12).toString('latin1') === 'WEBP') {
    return { type: 'image/webp', ext: 'webp' };
  }
  if (buf.length >= 2 && buf[0] === 0x42 && buf[1] === 0x4d) return { type: 'image/bmp', ext: 'bmp' };
  return null;
}

module.exports = { ImageStore, sniffImage, encodePng };

'use strict';

const { stringify } = require('./json');

const JSON_LIMIT = 1024 * 1024; // a flat JSON body is a few hundred bytes
const UPLOAD_LIMIT = 8 * 1024 * 1024;

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function badRequest(message) {
  return new HttpError(400, message || 'No se encontraron datos');
}

// Reads the whole body. An oversized body is read to its end and dropped, so
// that the client gets its 413; past a hard cap the connection is cut.
const DRAIN_CAP = 64 * 1024 * 1024;

function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    let tooLarge = false;
    let done = false;
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > DRAIN_CAP) {
      done = true;
      req.destroy();
      reject(new HttpError(413, 'Cuerpo demasiado grande'));
      return;
    }
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > DRAIN_CAP && !done) {
        done = true;
        req.destroy();
        reject(new HttpError(413, 'Cuerpo demasiado grande'));
        return;
      }
      if (size > limit) tooLarge = true;
      if (!tooLarge) chunks.push(chunk);
    });
    req.on('end', () => {
      if (done) return;
      done = true;
      if (tooLarge) reject(new HttpError(413, 'Cuerpo demasiado grande'));
      else resolve(Buffer.concat(chunks));
    });
    req.on('error', (err) => {
      if (done) return;
      done = true;
      reject(err);
    });
  });
}

function parseJsonObject(buffer) {
  let value;
  try {
    value = JSON.parse(buffer.toString('utf8'));
  } catch (_) {
    throw badRequest('JSON mal formado');
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw badRequest('Se esperaba un objeto JSON');
  }
  return value;
}

function send(res, status, contentType, payload, extraHeaders) {
  if (res.headersSent || res.writableEnded) return;
  const body = Buffer.isBuffer(payload) ? payload : Buffer.from(payload, 'utf8');
  res.writeHead(status, Object.assign({
    'Content-Type': contentType,
    'Content-Length': body.length,
    'Cache-Control': 'no-store',
    'X-Content-Type-Options': 'nosniff',
  }, extraHeaders || {}));
  res.end(res.req && res.req.method === 'HEAD' ? undefined : body);
}

function sendJson(res, status, value, extraHeaders) {
  send(res, status, 'application/json', stringify(value), extraHeaders);
}

// `obj` with the members named in `keys` shown as "***", for the request log; `obj` itself
// when it has none of them.
function redact(obj, keys) {
  if (!obj || typeof obj !== 'object' || Array.isArray(obj)) return obj;
  if (!keys.some((k) => Object.prototype.hasOwnProperty.call(obj, k))) return obj;
  return Object.fromEntries(Object.entries(obj).map(([k, v]) => [k, keys.includes(k) ? '***' : v]));
}

function sendError(res, err) {
  const status = err instanceof HttpError ? err.status : 500;
  const message = err instanceof HttpError ? err.message : 'Error de servidor';
  sendJson(res, status, { error: true, message });
}

// Reads the members of a flat request body, refusing wrong JSON kinds with 400.
class Body {
  constructor(obj) {
    this.obj = obj;
  }

  has(key) {
    return this.obj[key] !== undefined && this.obj[key] !== null;
  }

  raw(key) {
    return this.obj[key];
  }

  // Integer ids arrive as JSON integers or, for orders, as decimal texts.
  id(key, opts = {}) {
    const v = this.obj[key];
    if (v === undefined || v === null) {
      if ('def' in opts) return opts.def;
      throw badRequest(`Falta "${key}"`);
    }
    if (typeof v === 'number' && Number.isSafeInteger(v)) return v;
    if (typeof v === 'string' && /^\s*-?\d{1,15}\s*$/.test(v)) return Number(v.trim());
    throw badRequest(`"${key}" no es un número entero`);
  }

  int(key, opts = {}) {
    const v = this.obj[key];
    if (v === undefined || v === null) {
      if ('def' in opts) return opts.def;
      throw badRequest(`Falta "${key}"`);
    }
    if (typeof v === 'number' && Number.isSafeInteger(v)) {
      if (opts.min !== undefined && v < opts.min) throw badRequest(`"${key}" fuera de rango`);
      if (opts.max !== undefined && v > opts.max) throw badRequest(`"${key}" fuera de rango`);
      return v;
    }
    throw badRequest(`"${key}" no es un número entero`);
  }

  flag(key, opts = {}) {
    const v = this.obj[key];
    if (v === undefined || v === null) {
      if ('def' in opts) return opts.def;
      throw badRequest(`Falta "${key}"`);
    }
    if (v === 1 || v === true) return 1;
    if (v === 0 || v === false) return 0;
    throw badRequest(`"${key}" debe ser 1 o 0`);
  }

  num(key, opts = {}) {
    const v = this.obj[key];
    if (v === undefined || v === null) {
      if ('def' in opts) return opts.def;
      throw badRequest(`Falta "${key}"`);
    }
    if (typeof v !== 'number' || !Number.isFinite(v)) throw badRequest(`"${key}" no es un número`);
    if (opts.min !== undefined && v < opts.min) throw badRequest(`"${key}" fuera de rango`);
    if (opts.max !== undefined && v > opts.max) throw badRequest(`"${key}" fuera de rango`);
    return v;
  }

  str(key, opts = {}) {
    const v = this.obj[key];
    if (v === undefined || v === null) {
      if ('def' in opts) return opts.def;
      throw badRequest(`Falta "${key}"`);
    }
    if (typeof v !== 'string') throw badRequest(`"${key}" no es un texto`);
    const max = opts.max || 2000;
    if (v.length > max) throw badRequest(`"${key}" es demasiado largo`);
    return v;
  }
}

// Enough of multipart/form-data for the image uploads: text fields and files.
function parseMultipart(buffer, contentType) {
  const m = /boundary=(?:"([^"]{1,200})"|([^\s;]{1,200}))/i.exec(contentType || '');
  if (!m) throw badRequest('Falta el boundary del multipart');
  const boundary = Buffer.from('--' + (m[1] || m[2]), 'latin1');
  const fields = {};
  const files = {};
  let pos = buffer.indexOf(boundary);
  if (pos < 0) throw badRequest('Multipart mal formado');
  for (;;) {
    pos += boundary.length;
    if (buffer.slice(pos, pos + 2).toString('latin1') === '--') break; // closing boundary
    if (buffer.slice(pos, pos + 2).toString('latin1') === '\r\n') pos += 2;
    const headerEnd = buffer.indexOf('\r\n\r\n', pos, 'latin1');
    if (headerEnd < 0) throw badRequest('Multipart mal formado');
    const headerText = buffer.slice(pos, headerEnd).toString('utf8');
    const contentStart = headerEnd + 4;
    const next = buffer.indexOf(Buffer.concat([Buffer.from('\r\n', 'latin1'), boundary]), contentStart);
    if (next < 0) throw badRequest('Multipart mal formado');
    const content = buffer.slice(contentStart, next);
    const headers = {};
    for (const line of headerText.split('\r\n')) {
      const i = line.indexOf(':');
      if (i > 0) headers[line.slice(0, i).trim().toLowerCase()] = line.slice(i + 1).trim();
    }
    const disposition = headers['content-disposition'] || '';
    const name = /\bname="([^"]*)"/i.exec(disposition) || /\bname=([^\s;]+)/i.exec(disposition);
    const filename = /\bfilename="([^"]*)"/i.exec(disposition) || /\bfilename=([^\s;]+)/i.exec(disposition);
    if (name) {
      if (filename) {
        files[name[1]] = { filename: filename[1], contentType: headers['content-type'] || '', data: content };
      } else {
        fields[name[1]] = content.toString('utf8');
      }
    }
    pos = next + 2;
  }
  return { fields, files };
}

module.exports = {
  JSON_LIMIT,
  UPLOAD_LIMIT,
  HttpError,
  badRequest,
  readBody,
  parseJsonObject,
  send,
  sendJson,
  sendError,
  redact,
  Body,
  parseMultipart,
};

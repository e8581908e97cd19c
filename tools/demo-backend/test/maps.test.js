'use strict';

// The stand-in's maps web services, map links and tiles.

const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('zlib');
const { startServer, stopServer, post } = require('./helpers');
const { drawTile } = require('../lib/tiles');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

const KEY = 'AIzaTEST-0123456789abcdefghijklmnopqrstu';
const NEAR = 'location=19.0433%2C-98.1981&radius=10000&strictbounds=true&language=pt_ES';

async function getJson(path) {
  const res = await fetch(server.url + path);
  return { status: res.status, json: await res.json() };
}

// Width, height and the RGB rows of a PNG this server drew (8-bit truecolour, filter 0).
function readPng(buf) {
  assert.deepEqual([...buf.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let off = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off);
    const type = buf.toString('latin1', off + 4, off + 8);
    const data = buf.subarray(off + 8, off + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    off += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  assert.equal(raw.length, (width * 3 + 1) * height);
  return { width, height, raw };
}

test('autocomplete finds places near the restaurant, and needs a key', async () => {
  const found = await getJson(`/maps/api/place/autocomplete/json?input=angelopolis&${NEAR}&key=${KEY}`);
  assert.equal(found.status, 200);
  assert.equal(found.json.status, 'OK');
  assert.equal(found.json.predictions[0].place_id, 'ChIJdemo-angelopolis');
  assert.match(found.json.predictions[0].description, /^Centro Comercial Angelópolis, /);

  const far = await getJson(`/maps/api/place/autocomplete/json?input=angelopolis&location=48.85%2C2.29&radius=10000&strictbounds=true&key=${KEY}`);
  assert.deepEqual(far.json.predictions, []);
  const noKey = await getJson(`/maps/api/place/autocomplete/json?input=angelopolis&${NEAR}`);
  assert.equal(noKey.json.status, 'REQUEST_DENIED');
  assert.deepEqual(noKey.json.predictions, []);

  // The request log shows the key as "***".
  const log = await getJson('/demo/requests');
  const entries = log.json.filter((e) => e.path === '/maps/api/place/autocomplete/json');
  assert.equal(entries.length, 3);
  assert.equal(entries[0].query.key, '***');
  assert.ok(!JSON.stringify(log.json).includes(KEY));
});

test('details and geocoding, forward and reverse', async () => {
  const details = await getJson(`/maps/api/place/details/json?key=${KEY}&place_id=ChIJdemo-zocalo`);
  assert.deepEqual(details.json.result.geometry.location, { lat: 19.0433, lng: -98.1983 });
  const unknown = await getJson(`/maps/api/place/details/json?key=${KEY}&place_id=nope`);
  assert.equal(unknown.json.result, undefined);

  const byName = await getJson(`/maps/api/geocode/json?key=${KEY}&address=${encodeURIComponent('Centro Comercial Angelópolis')}`);
  assert.equal(byName.json.results[0].place_id, 'ChIJdemo-angelopolis');
  const reverse = await getJson(`/maps/api/geocode/json?key=${KEY}&address=19.05%2C-98.21`);
  const types = reverse.json.results[0].address_components.map((c) => c.types[0]);
  assert.deepEqual(types, ['street_number', 'route', 'political', 'locality', 'administrative_area_level_1', 'country', 'postal_code']);
  assert.equal(reverse.json.results[0].formatted_address.split(', ').length > 2, true);
  const outside = await getJson(`/maps/api/geocode/json?key=${KEY}&address=48.85%2C2.29`);
  assert.deepEqual(outside.json.results, []);
});

test('a short link redirects to a map address on this server', async () => {
  const first = await fetch(`${server.url}/maps/l/cadena`, { redirect: 'manual' });
  assert.equal(first.status, 302);
  assert.equal(first.headers.get('location'), `${server.url}/maps/l/angelopolis`);
  const second = await fetch(first.headers.get('location'), { redirect: 'manual' });
  assert.equal(second.status, 302);
  assert.match(second.headers.get('location'), /\/maps\/place\/Centro\+Comercial\+Angel%C3%B3polis\/@19\.0306,-98\.2330,/);
  const end = await fetch(second.headers.get('location'));
  assert.equal(end.status, 200);
  // A Host header that is not loopback is not taken into the redirect.
  const res = await fetch(`${server.url}/maps/l/lugar`, { redirect: 'manual', headers: { Host: 'evil.example' } });
  assert.match(res.headers.get('location'), /^http:\/\/127\.0\.0\.1:\d+\/maps\/@/);
});

test('tiles are PNGs that show roads, names and zoom, and can be made to answer 503', async () => {
  const res = await fetch(`${server.url}/rastertiles/voyager/16/14891/29235@2x.png`);
  assert.equal(res.status, 200);
  assert.equal(res.headers.get('content-type'), 'image/png');
  const tile = readPng(Buffer.from(await res.arrayBuffer()));
  assert.equal(tile.width, 512);
  const colours = new Set();
  for (let p = 0; p < 512 * 512; p += 101) colours.add(tile.raw.readUIntBE(Math.floor(p / 512) * 1537 + 1 + (p % 512) * 3, 3));
  assert.ok(colours.size >= 4, `only ${colours.size} colours`);
  const small = readPng(Buffer.from(await (await fetch(`${server.url}/rastertiles/voyager/3/1/2.png`)).arrayBuffer()));
  assert.equal(small.width, 256);

  // Neighbours meet: the right edge of one tile is the left edge of the next.
  const a = readPng(drawTile(16, 14891, 29235, 512));
  const b = readPng(drawTile(16, 14892, 29235, 512));
  let same = 0;
  for (let y = 0; y < 512; y++) {
    const right = a.raw.subarray(y * 1537 + 1 + 511 * 3, y * 1537 + 1 + 512 * 3);
    const left = b.raw.subarray(y * 1537 + 1, y * 1537 + 4);
    if (right.equals(left)) same++;
  }
  assert.ok(same > 480, `${same} rows match`);

  assert.equal((await fetch(`${server.url}/rastertiles/voyager/20/0/0@2x.png`)).status, 404);
  assert.equal((await fetch(`${server.url}/rastertiles/voyager/2/9/0@2x.png`)).status, 404);
  const control = await post(server, '/demo/tiles', { fail_next: 2 });
  assert.equal(control.status, 200);
  // Another method is refused before it uses up a failure; the maps paths say so too.
  for (const p of ['/rastertiles/voyager/5/1/1@2x.png', '/maps/api/geocode/json']) {
    const refused = await post(server, p, {});
    assert.equal(refused.status, 405, p);
    assert.equal(refused.headers.get('allow'), 'GET, HEAD', p);
  }
  const statuses = [];
  for (let i = 0; i < 3; i++) statuses.push((await fetch(`${server.url}/rastertiles/voyager/5/1/1@2x.png`)).status);
  assert.deepEqual(statuses, [503, 503, 200]);
  assert.equal((await post(server, '/demo/tiles', { fail_next: 1 }, { 'Content-Type': 'text/plain' })).status, 415);
});

'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const path = require('path');
const ioClient = require('socket.io-client');
const { startServer, stopServer, post } = require('./helpers');

const LOGIN = { email: 'demo@zorpraduvere.com', password: 'demo1234', device_token: '', role: 'hotel', lat: '0', long: '0' };

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = ioClient(url, { transports: ['websocket'], forceNew: true, reconnection: false });
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', reject);
  });
}

function nextEvent(socket, name, ms = 5000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${name} within ${ms} ms`)), ms);
    socket.once(name, (payload) => {
      clearTimeout(timer);
      resolve(payload);
    });
  });
}

async function activeOrders() {
  const r = await post(server, '/order/getRestaurantOrders', { restaurant_id: 57 });
  assert.equal(r.status, 200);
  return r.json.data;
}

test('the start line names the loopback address and a host other than loopback is refused', async () => {
  assert.match(server.child.startLine, /^demo-backend listening on http:\/\/127\.0\.0\.1:\d+$/);
  assert.equal(server.stdout().split('\n').filter(Boolean).length, 1);
  const refused = spawnSync(process.execPath, [path.join(__dirname, '..', 'server.js'), '--port', '0', '--host', '0.0.0.0'], { timeout: 10000 });
  assert.notEqual(refused.status, 0);
  assert.equal(refused.stdout.toString(), '');
});

test('login answers the account record, or 400 for a wrong password or an unknown e-mail', async () => {
  const good = await post(server, '/login', LOGIN);
  assert.equal(good.status, 200);
  assert.equal(good.headers.get('content-type'), 'application/json');
  const a = good.json.data;
  assert.deepEqual(
    { restaurant_id: a.restaurant_id, user_id: a.user_id, tax_id: a.tax_id, name: a.name, online: a.online, bit_empaque: a.bit_empaque, subrole: a.subrole, block: a.block },
    { restaurant_id: 57, user_id: 301, tax_id: 3, name: 'Taquería El Fogón', online: 1, bit_empaque: 1, subrole: '', block: 0 },
  );
  for (const key of ['image', 'cover_image', 'city', 'phone', 'email', 'callcenter', 'latitud', 'longitud']) assert.equal(typeof a[key], 'string', key);
  assert.match(good.text, /"online":1[,}]/);

  const blocked = await post(server, '/login', Object.assign({}, LOGIN, { email: 'bloqueado@zorpraduvere.com' }));
  assert.equal(blocked.status, 200);
  assert.equal(blocked.json.data.block, 1);
  assert.equal(blocked.json.data.restaurant_id, 58);

  for (const body of [Object.assign({}, LOGIN, { password: 'otra' }), Object.assign({}, LOGIN, { email: 'nadie@zorpraduvere.com' }), { email: 'demo@zorpraduvere.com' }]) {
    const bad = await post(server, '/login', body);
    assert.equal(bad.status, 400, JSON.stringify(body));
    assert.ok(bad.json, 'a 400 is JSON too');
  }
});

test('bad requests answer JSON errors and leave the server running', async () => {
  const cases = [
    ['/login', '{"email": ', 400],
    ['/login', '[1, 2]', 400],
    ['/order/getRestaurantOrders', '{"restaurant_id": "x57"}', 400],
    ['/order/getRestaurantOrders', '{"restaurant_id": 999}', 400],
    ['/no/existe', '{}', 404],
    ['/order/getRestaurantOrders', 'x'.repeat(2 * 1024 * 1024), 413],
  ];
  for (const [p, body, status] of cases) {
    const r = await post(server, p, body);
    assert.equal(r.status, status, `${p} ${body.slice(0, 20)}`);
    assert.equal(typeof r.json.message, 'string');
  }
  const get = await fetch(server.url + '/order/getRestaurantOrders');
  assert.equal(get.status, 405);
  const info = await post(server, '/restaurant/getRestaurantInfo', { restaurant_id: 12345, day: 'Lunes' });
  assert.equal(info.status, 404);
  assert.equal((await post(server, '/restaurant/getRestaurantInfo', { restaurant_id: 57, day: 'Lunes' })).json.data.name, 'Taquería El Fogón');
});

test('the active orders cover every state and read back in detail with their lines', async () => {
  const list = await activeOrders();
  const states = new Set(list.map((o) => `${o.delivery ? 'domicilio' : 'recoger'}-${o.hotel_accepted}-${o.assigned}`));
  for (const s of ['domicilio-0-0', 'domicilio-1-1', 'domicilio-1-0', 'recoger-0-0', 'recoger-1-0']) assert.ok(states.has(s), s);
  for (const o of list) {
    assert.ok(Number.isInteger(o.id));
    assert.match(o.price, /^\d+\.\d{2}$/);
    assert.ok([0, 1].includes(o.hotel_accepted) && [0, 1].includes(o.delivery) && [0, 1].includes(o.assigned));
  }
  const withCourier = list.find((o) => o.delivery && o.assigned);
  const d = (await post(server, '/order/getRiderRecordbyOrderId', { order_id: String(withCourier.id) })).json.data;
  assert.ok(Number.isInteger(d.status) && Number.isInteger(d.hotel_accepted));
  assert.equal(typeof d.restaurant.restaurant_location, 'object');
  assert.equal(typeof d.restaurant.currency.symbol, 'string');
  assert.ok(Number.isInteger(d.riderOrder.rider.id));
  assert.ok(d.OrderDetails.length > 0 && d.OrderDetails.every((l) => Array.isArray(l.OrderMenuExtraItems)));
  const lines = d.OrderDetails.reduce((s, l) => s + l.quantity * Number(l.price) + l.OrderMenuExtraItems.reduce((t, e) => t + e.quantity * Number(e.price), 0), 0);
  assert.equal(Number(d.sub_total), lines);
  const pickup = list.find((o) => !o.delivery);
  const p = (await post(server, '/order/getRiderRecordbyOrderId', { order_id: String(pickup.id) })).json.data;
  assert.equal(p.riderOrder, null);
  assert.equal(p.user_address, null);
});

test('answering, packaging and handing over change what the list shows', async () => {
  const list = await activeOrders();
  const newDelivery = list.find((o) => o.delivery && o.hotel_accepted === 0);
  const newPickup = list.find((o) => !o.delivery && o.hotel_accepted === 0);
  const body = { order_id: String(newDelivery.id), hotel_accepted: 1, accepted_reason: 'En 20 minutos', rejected_reason: '' };
  assert.equal((await post(server, '/order/restaurantResponseOrder', body)).status, 200);
  assert.equal((await post(server, '/order/restaurantAddingEmpaque', { order_id: String(newDelivery.id), monto_empaque: 15.0 })).status, 200);
  await post(server, '/order/restaurantResponseOrder', { order_id: String(newPickup.id), hotel_accepted: 2, accepted_reason: '', rejected_reason: 'Cerramos' });
  let after = await activeOrders();
  assert.equal(after.find((o) => o.id === newDelivery.id).hotel_accepted, 1);
  assert.equal(after.find((o) => o.id === newPickup.id), undefined);
  const detail = (await post(server, '/order/getRiderRecordbyOrderId', { order_id: String(newDelivery.id) })).json.data;
  assert.equal(detail.monto_empaque, '15.00');
  assert.equal(detail.accepted_reason, 'En 20 minutos');

  const ready = after.find((o) => !o.delivery && o.hotel_accepted === 1);
  const closed = await post(server, '/restaurant/closePickupOrder', { order_id: String(ready.id) });
  assert.equal(typeof closed.json.data, 'string');
  after = await activeOrders();
  assert.equal(after.find((o) => o.id === ready.id), undefined);
});

test('an emitted newOrder reaches a Socket.IO client and the new order is listed as pending', async () => {
  const socket = await connect(server.url);
  try {
    const seen = nextEvent(socket, '57-newOrder');
    const r = await post(server, '/demo/emit', { event: 'newOrder' });
    assert.equal(r.json.ok, true);
    const payload = await seen;
    assert.equal(payload.data.order_id, r.json.order_id);
    const row = (await activeOrders()).find((o) => o.id === r.json.order_id);
    assert.equal(row.hotel_accepted, 0);

    await post(server, '/order/restaurantResponseOrder', { order_id: String(r.json.order_id), hotel_accepted: 1, accepted_reason: '', rejected_reason: '' });
    const assigned = nextEvent(socket, '57-assignedOrder');
    const a = await post(server, '/demo/emit', { event: 'assignedOrder', order_id: r.json.order_id });
    await assigned;
    const detail = (await post(server, '/order/getRiderRecordbyOrderId', { order_id: String(a.json.order_id) })).json.data;
    if (row.delivery) assert.ok(detail.riderOrder.rider.id > 0);

    const other = nextEvent(socket, '58-closeOrder');
    await post(server, '/demo/emit', { event: 'closeOrder', restaurant_id: 58, order_id: 1 });
    await other;
    assert.equal((await post(server, '/demo/emit', { event: 'otro' })).status, 400);
  } finally {
    socket.close();
  }
});

test('coordinates are written with a fraction and menu prices as numbers', async () => {
  const created = await post(server, '/address/createAddress', {
    apartment: '', city: 'Puebla', country: 'México', defaultAddress: 0, instructions: 'Doña Rosa', lat: 19.0, long: -98.0,
    state: 'Puebla', street: 'Calle 2 Sur 100', user_id: 301, zip: '72000', contact_phone: '2221112233',
  });
  assert.equal(created.status, 200);
  assert.match(created.text, /"lat":19\.0,"long":-98\.0/);
  const found = await post(server, '/address/getAddressbyUserIdandText', { user_id: 301, text: 'dona rosa', skip: 0, limit: 10 });
  assert.deepEqual(found.json.data.map((a) => a.id), [created.json.data.id]);

  const loc = await post(server, '/restaurantlocation/setRestaurantLocation', { restaurant_id: 57, lat: 19.0, long: -98.0, city: 'Puebla', state: '.', country: '.', street: '.', zip: 0 });
  assert.match(loc.text, /"lat":19\.0,"long":-98\.0/);
  assert.equal(loc.json.data.street, 'Calle 5 de Mayo 410, Centro');

  const items = await post(server, '/restaurant/getRestaurantMenu', { restaurant_id: 57, restaurantMenuId: 201, textFilterRestaurantMenu: '', skip: 0, limit: 1000, include_no_actives: 1 });
  assert.match(items.text, /"price":22\.0,/);
});

test('every read of the app answers its data in the expected shape', async () => {
  const reads = [
    ['/order/getRestaurantRecordbyDate', () => ({ restaurant_id: 57, date: new Date().toISOString().slice(0, 10).replace(/-0?/g, '/') }), 'array'],
    ['/order/calculateServicePrice', { tax_id: 3, km: 4.5, restaurant_id: 57, tipo_cobro: 1 }, 'object'],
    ['/restaurant/getTodayIndicators', { restaurant_id: 57 }, 'object'],
    ['/restaurant/getProfileIndicators', { restaurant_id: 57 }, 'object'],
    ['/restaurant/isOweningMoney', { restaurant_id: 58 }, 'object'],
    ['/restaurant/getPaymentSummary', { restaurant_id: 57, include_convenios: 0 }, 'object'],
    ['/restaurant/getBillingInfo', { restaurant_id: 57 }, 'object'],
    ['/restaurant/getRestaurantMenuHeaders', { restaurant_id: 57, include_no_actives: 1, skip: 0, limit: 1000 }, 'array'],
    ['/restaurant/getRestaurantMenuExtra', { restaurant_id: 57, itemid: 1001, include_no_actives: 1 }, 'array'],
    ['/restaurantmenuschedules/getTimingByRestaurantMenuId', { restaurant_id: 57, restaurant_menu_id: 205 }, 'array'],
    ['/restauranttiming/getTimingByRestaurantId', { restaurant_id: 57 }, 'array'],
    ['/restauranttiming/getTimingByDayRestaurantId', { restaurant_id: 57, day: 'Lunes' }, 'object'],
    ['/restaurantrating/getRestaurantReviews', { restaurant_id: 57, startedrow: 0, endedrow: 15 }, 'array'],
    ['/address/getAddressbyUserId', { user_id: 301, skip: 20, limit: 10 }, 'array'],
    ['/restaurantlocation/getRestaurantLocation', { restaurant_id: 57 }, 'object'],
    ['/restaurantcoupon/getCouponsbyRestaurantId', { restaurant_id: 57 }, 'array'],
    ['/couponused/getCouponsUsedById', { coupon_id: 71 }, 'array'],
    ['/benefits/getBenefits', { tax_id: 3, role: 'hotel' }, 'array'],
    ['/taxpaymentinfo/getPaymentInfo', { tax_id: 3 }, 'object'],
    ['/versions/getActualVersion', { app_name: 'com.zorpraduvere.restaurants' }, 'object'],
    ['/notifications/getNotifications', { tax_id: 3, user_id: 301 }, 'array'],
  ];
  for (const [p, body, kind] of reads) {
    const r = await post(server, p, typeof body === 'function' ? body() : body);
    assert.equal(r.status, 200, p);
    const data = r.json.data;
    assert.equal(Array.isArray(data) ? 'array' : typeof data, kind, p);
    if (kind === 'array') assert.ok(data.length > 0, `${p} has demo data`);
  }
  const owing = await post(server, '/restaurant/isOweningMoney', { restaurant_id: 58 });
  assert.ok(owing.json.data.debe === 1 && owing.json.data.comisiones >= 1.2 * owing.json.data.limite);
  assert.ok(Number.isInteger(owing.json.data.limite));
  const summary = await post(server, '/restaurant/getPaymentSummary', { restaurant_id: 57, include_convenios: 1 });
  assert.ok(summary.json.data.details.length > 0);
  const reviews = await post(server, '/restaurantrating/getRestaurantReviews', { restaurant_id: 57, startedrow: 0, endedrow: 15 });
  assert.ok(reviews.json.data.every((x) => x.created.length >= 19));
});

test('menu changes are seen by the next read', async () => {
  const headers = async () => (await post(server, '/restaurant/getRestaurantMenuHeaders', { restaurant_id: 57, include_no_actives: 1, skip: 0, limit: 1000 })).json.data;
  const created = await post(server, '/restaurant/createMenuHeader', { restaurant_id: 57, image: 'sin foto', name: 'Desayunos', description: 'Chilaquiles y molletes', active: 1, has_menu_item: 0, index: 1000 });
  assert.equal(created.json.name, 'Desayunos'); // the record is the whole reply, not "data"
  let list = await headers();
  assert.equal(list[list.length - 1].id, created.json.id);
  // Dropping the first category before the third one moves it to the second place.
  const first = list[0].id;
  await post(server, '/restaurant/setOrderRestaurantMenu', { restaurant_id: 57, restaurant_menu_id: first, index_to_set: 2 });
  list = await headers();
  assert.equal(list[1].id, first);
  await post(server, '/restaurant/setMenuActive', { restaurantMenuId: first, isActive: 0 });
  assert.equal((await headers()).find((c) => c.id === first).active, 0);

  assert.equal((await post(server, '/restaurant/createMenuItem', { name: 'Chilaquiles verdes', description: 'Con pollo', price: 85.5, image: 'sin foto', active: 1, restaurant_menu_id: created.json.id, out_of_order: 0 })).status, 200);
  const items = (await post(server, '/restaurant/getRestaurantMenu', { restaurant_id: 57, restaurantMenuId: created.json.id, textFilterRestaurantMenu: '', skip: 0, limit: 1000, include_no_actives: 1 })).json.data;
  assert.deepEqual(items.map((i) => [i.name, i.price]), [['Chilaquiles verdes', 85.5]]);
  await post(server, '/restaurant/createMenuExtraSection', { name: 'Salsa', restaurant_id: 57, active: 1, restaurant_menu_item_id: items[0].itemid, required: 1, out_of_order: 0 });
  const sections = (await post(server, '/restaurant/getRestaurantMenuExtra', { restaurant_id: 57, itemid: items[0].itemid, include_no_actives: 1 })).json.data;
  assert.deepEqual(sections.map((s) => [s.name, s.required, s.items.length]), [['Salsa', 1, 0]]);

  const deleted = await post(server, '/restaurant/setMenuDeleted', { restaurantMenuId: created.json.id });
  assert.equal(deleted.json.id, created.json.id);
  assert.equal((await headers()).find((c) => c.id === created.json.id), undefined);
});

test('closing the restaurant takes its days off and opening it gives them back', async () => {
  const days = async () => (await post(server, '/restauranttiming/getTimingByRestaurantId', { restaurant_id: 57 })).json.data.map((d) => d.day);
  const before = await days();
  const closed = await post(server, '/restaurant/switchMode', { restaurant_id: 57, online: 0 });
  assert.equal(closed.json.data, 0);
  assert.ok((await days()).every((d) => d.startsWith('_')));
  const opened = await post(server, '/restaurant/switchMode', { restaurant_id: 57, online: 1 });
  assert.equal(opened.json.data, 1);
  assert.deepEqual(await days(), before);
  await post(server, '/restauranttiming/setTimingDayOff', { day: '_Martes', restaurant_id: 57, online: 1 });
  assert.ok((await days()).includes('Martes'));
});

test('uploads replace the picture that the account points to', async () => {
  const png = Buffer.from(await (await fetch(server.url + '/images/menu/1001.png')).arrayBuffer());
  assert.equal(png.slice(1, 4).toString(), 'PNG');
  const form = (fileField, bytes) => {
    const fd = new FormData();
    fd.append('id', '57');
    fd.append('folderPath', '57');
    fd.append(fileField, new Blob([bytes], { type: 'application/octet-stream' }), 'logo.png');
    return fd;
  };
  const put = await fetch(server.url + '/image/restaurantImage', { method: 'PUT', body: form('image', png) });
  assert.equal(put.status, 200);
  const account = (await post(server, '/restaurant/getRestaurantInfo', { restaurant_id: 57, day: 'Lunes' })).json.data;
  assert.match(account.image, /^\/images\/uploads\/restaurants\/57\/logo-\d+\.png$/);
  const back = await fetch(server.url + account.image);
  assert.equal(back.headers.get('content-type'), 'image/png');
  assert.ok(Buffer.from(await back.arrayBuffer()).equals(png));

  const notImage = await fetch(server.url + '/image/restaurantImageCover', { method: 'PUT', body: form('cover', Buffer.from('<script>')) });
  assert.equal(notImage.status, 400);
  const wrongPart = await fetch(server.url + '/image/menu', { method: 'PUT', body: form('image', png) });
  assert.equal(wrongPart.status, 400);
});

test('published versions, the request log and reset', async () => {
  const version = async () => (await fetch(server.url + '/descargas/comercios/latest_version.txt')).text();
  assert.equal(await version(), '2.0.63\r\n');
  const cfg = await post(server, '/demo/config', { windows_version: '2.1.0', store_version_code: 100, required_update: 1 });
  assert.equal(cfg.status, 200);
  assert.equal(await version(), '2.1.0\r\n');
  const store = (await post(server, '/versions/getActualVersion', { app_name: 'com.zorpraduvere.restaurants' })).json.data;
  assert.deepEqual([store.version_code, store.required_update], [100, 1]);
  assert.equal((await post(server, '/demo/config', { windows_version: '<b>' })).status, 400);
  assert.equal((await post(server, '/demo/emit', { event: 'newOrder' }, { 'Content-Type': 'text/plain' })).status, 415);

  await post(server, '/login', LOGIN);
  const log = await (await fetch(server.url + '/demo/requests')).json();
  const login = log.find((e) => e.path === '/login');
  assert.equal(login.method, 'POST');
  assert.equal(login.body.email, 'demo@zorpraduvere.com');
  assert.equal(login.body.password, '***');
  assert.ok(!JSON.stringify(log).includes('demo1234'));
  const lastGet = log.filter((e) => e.path === '/versions/getActualVersion').pop();
  assert.equal(lastGet.raw, '{"app_name":"com.zorpraduvere.restaurants"}');

  await post(server, '/demo/reset', {});
  assert.deepEqual(await (await fetch(server.url + '/demo/requests')).json(), []);
  assert.equal(await version(), '2.0.63\r\n');
  const page = await fetch(server.url + '/demo');
  assert.match(await page.text(), /\/demo\/emit/);
});

test('SIGTERM ends the server cleanly, also with a client connected', async () => {
  const own = await startServer();
  const socket = await connect(own.url);
  const code = await stopServer(own);
  socket.close();
  assert.equal(code, 0);
});

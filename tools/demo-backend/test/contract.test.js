'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { startServer, stopServer, runServer, post, requestLog, connect, nextEvent } = require('./helpers');

const LOGIN = { email: 'demo@zorpraduvere.com', password: 'demo1234', device_token: '', role: 'hotel', lat: '0', long: '0' };

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

async function activeOrders() {
  const r = await post(server, '/order/getRestaurantOrders', { restaurant_id: 57 });
  assert.equal(r.status, 200);
  return r.json.data;
}

test('the start line names the loopback address and a host other than loopback is refused', async () => {
  assert.match(server.child.startLine, /^demo-backend listening on http:\/\/127\.0\.0\.1:\d+$/);
  assert.equal(server.stdout().split('\n').filter(Boolean).length, 1);
  const refused = await runServer(['--port', '0', '--host', '0.0.0.0']);
  assert.notEqual(refused.status, 0);
  assert.equal(refused.stdout, '');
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
  assert.equal(blocked.json.data.allowPayOnline, good.json.data.allowPayOnline, "one city, one answer");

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
  // Its balance asks it to pay exactly what the debt check says it owes.
  const cut = (await post(server, '/restaurant/getPaymentSummary', { restaurant_id: 58, include_convenios: 1 })).json.data;
  const balance = cut.ingreso_tarjeta - (cut.comision + cut.IVA_de_comision + cut.retencion_ISR + cut.retencion_IVA + cut.totalcanceledorders);
  assert.ok(cut.details.length > 0);
  assert.equal(Math.round(-balance * 100) / 100, owing.json.data.comisiones);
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

  // The form as the desktop client writes it: quoted boundary, a length in the file part.
  const boundary = 'boundary_.oOo._MTIz+/NDU2=';
  const head = (name, extra = '') => `--${boundary}\r\nContent-Disposition: form-data; name="${name}"${extra}\r\n`;
  const body = Buffer.concat([
    Buffer.from(`${head('id')}\r\n1001\r\n${head('folderPath')}\r\n1\r\n`
      + `${head('img', '; filename="taco.png"')}Content-Type: application/octet-stream\r\nContent-Length: ${png.length}\r\n\r\n`),
    png,
    Buffer.from(`\r\n--${boundary}--\r\n`),
  ]);
  const item = await fetch(server.url + '/image/menu', { method: 'PUT', headers: { 'Content-Type': `multipart/form-data; boundary="${boundary}"` }, body });
  assert.equal(item.status, 200);
  const logged = (await requestLog(server)).pop();
  assert.deepEqual([logged.body.fields, logged.body.files.img.filename, logged.body.files.img.size], [{ id: '1001', folderPath: '1' }, 'taco.png', png.length]);
  const menu = (await post(server, '/restaurant/getRestaurantMenu', { restaurant_id: 57, restaurantMenuId: 201, textFilterRestaurantMenu: '', skip: 0, limit: 1000, include_no_actives: 1 })).json.data;
  assert.match(menu.find((i) => i.itemid === 1001).image, /^\/images\/uploads\/menu\/1001-\d+\.png$/);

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
  const log = await requestLog(server);
  const login = log.find((e) => e.path === '/login');
  assert.equal(login.method, 'POST');
  assert.equal(login.body.email, 'demo@zorpraduvere.com');
  assert.equal(login.body.password, '***');
  assert.ok(!JSON.stringify(log).includes('demo1234'));
  const lastGet = log.filter((e) => e.path === '/versions/getActualVersion').pop();
  assert.equal(lastGet.raw, '{"app_name":"com.zorpraduvere.restaurants"}');

  await post(server, '/demo/reset', {});
  assert.deepEqual(await requestLog(server), []);
  assert.equal(await version(), '2.0.63\r\n');
  const page = await fetch(server.url + '/demo');
  assert.match(await page.text(), /\/demo\/emit/);
});

test('an outage answers 500 to everything but the demo controls and refuses the channel until it ends', async () => {
  const before = await connect(server.url);
  const dropped = new Promise((resolve) => before.once('disconnect', resolve));
  const started = await post(server, '/demo/outage', { seconds: 30 });
  assert.equal(started.status, 200);
  assert.deepEqual(started.json, { ok: true, seconds: 30 });
  await dropped;  // a connected client loses its connection
  before.close();

  const during = [
    await post(server, '/login', LOGIN),
    await post(server, '/restaurant/getRestaurantInfo', { restaurant_id: 57, day: 'Lunes' }),
    await fetch(server.url + '/descargas/comercios/latest_version.txt'),
    await fetch(server.url + '/images/no-existe.png'),
    await fetch(server.url + '/socket.io/?EIO=3&transport=polling'),
  ];
  for (const r of during) assert.equal(r.status, 500);
  assert.equal(during[0].json.message, 'Error de servidor');
  await assert.rejects(connect(server.url));
  // The controls still answer, and the log tells the refused requests, with no body.
  const log = await requestLog(server);
  const refused = log.filter((e) => e.outage === true);
  assert.deepEqual(refused.slice(0, 2).map((e) => e.path), ['/login', '/restaurant/getRestaurantInfo']);
  assert.ok(refused.every((e) => e.body === null));
  assert.ok(!JSON.stringify(log).includes('demo1234'));
  assert.equal((await post(server, '/demo/emit', { event: 'closeOrder', order_id: 999999 })).status, 200);

  // Seconds 0 ends it; so does a reset; a short one ends by itself.
  assert.equal((await post(server, '/demo/outage', { seconds: 0 })).status, 200);
  assert.equal((await post(server, '/login', LOGIN)).status, 200);
  (await connect(server.url)).close();
  await post(server, '/demo/outage', { seconds: 30 });
  await post(server, '/demo/reset', {});
  assert.equal((await post(server, '/login', LOGIN)).status, 200);
  await post(server, '/demo/outage', { seconds: 1 });
  assert.equal((await post(server, '/login', LOGIN)).status, 500);
  await new Promise((r) => setTimeout(r, 1100));
  assert.equal((await post(server, '/login', LOGIN)).status, 200);

  for (const body of [{ seconds: -1 }, { seconds: 3601 }, { seconds: '5' }, {}]) {
    assert.equal((await post(server, '/demo/outage', body)).status, 400, JSON.stringify(body));
  }
  assert.equal((await post(server, '/demo/outage', { seconds: 5 }, { 'Content-Type': 'text/plain' })).status, 415);
  assert.equal((await post(server, '/login', LOGIN)).status, 200);
});

test('the channel alone goes down or is refused while HTTP answers, until it is up again', async () => {
  for (const mode of ['down', 'refused']) {
    const before = await connect(server.url);
    const dropped = new Promise((resolve) => before.once('disconnect', resolve));
    const r = await post(server, '/demo/channel', { mode });
    assert.equal(r.status, 200);
    assert.equal(r.json.mode, mode);
    await dropped;
    before.close();
    await assert.rejects(connect(server.url));
    assert.equal((await post(server, '/login', LOGIN)).status, 200);
    assert.equal((await post(server, '/demo/channel', { mode: 'up' })).status, 200);
    (await connect(server.url)).close();
  }
  await post(server, '/demo/channel', { mode: 'refused' });
  await post(server, '/demo/reset', {});
  (await connect(server.url)).close();
  for (const body of [{ mode: 'off' }, { mode: 1 }, {}]) {
    assert.equal((await post(server, '/demo/channel', body)).status, 400, JSON.stringify(body));
  }
});

test('SIGTERM ends the server cleanly, also with a client connected', async () => {
  const own = await startServer();
  const socket = await connect(own.url);
  const code = await stopServer(own);
  socket.close();
  assert.equal(code, 0);
});

const APP_PATHS = [
  '/login', '/restaurant/getRestaurantInfo', '/restaurant/switchMode', '/user/closeAccount', '/user/changePass',
  '/restaurant/getTodayIndicators', '/restaurant/getProfileIndicators', '/restaurant/isOweningMoney', '/restaurant/getPaymentSummary',
  '/restaurant/getBillingInfo', '/order/getRestaurantOrders', '/order/getRestaurantRecordbyDate', '/order/getRiderRecordbyOrderId',
  '/order/getRiderRecordbyRestaurantOrderId', '/order/restaurantResponseOrder', '/restaurant/closePickupOrder',
  '/order/restaurantAddingEmpaque', '/order/restaurantPlaceOrder', '/order/calculateServicePrice',
  '/restaurant/getRestaurantMenuHeaders', '/restaurant/createMenuHeader', '/restaurant/updateMenuHeader', '/restaurant/setMenuActive',
  '/restaurant/setOrderRestaurantMenu', '/restaurant/setMenuDeleted', '/restaurant/getRestaurantMenu', '/restaurant/createMenuItem',
  '/restaurant/updateMenuItem', '/restaurant/setMenuItemActive', '/restaurant/setOrderRestaurantMenuItem', '/restaurant/setMenuItemDeleted',
  '/restaurant/getRestaurantMenuExtra', '/restaurant/createMenuExtraSection', '/restaurant/updateMenuExtraSection',
  '/restaurant/setMenuExtraSectionRequired', '/restaurant/setMenuExtraSectionDeleted', '/restaurant/createMenuExtraItem',
  '/restaurant/updateMenuExtraItem', '/restaurant/setMenuExtraItemDeleted', '/restaurantmenuschedules/getTimingByRestaurantMenuId',
  '/restaurantmenuschedules/setTimingDay', '/restaurantmenuschedules/setTimingDayOnOff', '/restaurantmenuschedules/deleteTiming',
  '/restauranttiming/getTimingByRestaurantId', '/restauranttiming/getTimingByDayRestaurantId', '/restauranttiming/setTimingDay',
  '/restauranttiming/setTimingDayOff', '/restaurantrating/getRestaurantReviews', '/address/createAddress', '/address/getAddressbyUserId',
  '/address/getAddressbyUserIdandText', '/address/deleteAddress', '/address/setDefaultAddress', '/restaurantlocation/getRestaurantLocation',
  '/restaurantlocation/setRestaurantLocation', '/restaurantcoupon/createCoupon', '/restaurantcoupon/updateCoupon',
  '/restaurantcoupon/getCouponsbyRestaurantId', '/restaurantcoupon/deleteCoupon', '/restaurantcoupon/closeCoupon',
  '/couponused/getCouponsUsedById', '/benefits/getBenefits', '/benefits/deleteBenefits', '/benefits/setBenefit',
  '/taxpaymentinfo/getPaymentInfo', '/transaction/createTransaction', '/transaction/billingRequest', '/versions/getActualVersion',
  '/notifications/getNotifications', '/notifications/createNotification',
];

test('every path of the app is served and refuses an empty body with 400', async () => {
  assert.equal(APP_PATHS.length, 70);
  for (const p of APP_PATHS) assert.equal((await post(server, p, {})).status, 400, p);
  for (const p of ['/image/restaurantImage', '/image/restaurantImageCover', '/image/menu']) {
    assert.equal((await fetch(server.url + p, { method: 'PUT', body: 'x' })).status, 400, p);
  }
});

test('the changes of the later pages are accepted with the bodies the app sends', async () => {
  const changes = [
    ['/restaurant/updateMenuHeader', { id: 201, image: '', name: 'Tacos de la casa', description: 'd', active: 1, has_menu_item: 1, index: 0 }, (r) => r.json.name === 'Tacos de la casa'],
    ['/restaurant/updateMenuItem', { id: 1001, name: 'Taco al pastor', description: 'Con piña', price: 23.5, active: 1 }],
    ['/restaurant/setMenuItemActive', { restaurant_menu_item_id: 1002, isActive: 0 }],
    ['/restaurant/setOrderRestaurantMenuItem', { restaurant_menu_id: 201, restaurant_menu_item_id: 1005, index_to_set: 0 }],
    ['/restaurant/setMenuItemDeleted', { restaurant_menu_item_id: 1004 }],
    ['/restaurant/updateMenuExtraSection', { id: 3001, name: 'Salsas', active: 1, required: 0, out_of_order: 0 }],
    ['/restaurant/setMenuExtraSectionRequired', { id: 3001, required: 1 }],
    ['/restaurant/createMenuExtraItem', { name: 'Salsa macha', price: 8.0, active: 1, restaurant_menu_extra_section_id: 3001, out_of_order: 0 }],
    ['/restaurant/updateMenuExtraItem', { id: 4001, name: 'Salsa verde cruda', price: 0.0, active: 1 }],
    ['/restaurant/setMenuExtraItemDeleted', { restaurantMenuExtraItemId: 4002 }],
    ['/restaurant/setMenuExtraSectionDeleted', { restaurantMenuExtraSectionId: 3002 }],
    ['/restaurantmenuschedules/setTimingDay', { id: 0, day: null, restaurant_id: 57, restaurant_menu_id: 204, avaible_at: '08:00:00', avaible_to: '12:00:00', active: 1 }, (r) => r.json.data.day === '' && r.json.data.id > 0],
    ['/restaurantmenuschedules/setTimingDayOnOff', { id: 601, active: 0 }, (r) => r.json.data === 1],
    ['/restaurantmenuschedules/deleteTiming', { id: 602 }, (r) => r.json.data === 1],
    ['/restauranttiming/setTimingDay', { day: 'Lunes', restaurant_id: 57, opening_time: '10:00:00', closing_time: '10:00:00' }, (r) => r.json.data[0].opening_time === '10:00:00'],
    ['/restauranttiming/setTimingDayOff', { day: 'Lunes', restaurant_id: 57, online: 0 }, (r) => r.json.data === 1],
    ['/address/setDefaultAddress', { id: 905, user_id: 301 }, (r) => r.json.data[0].defaultAddress === 1],
    ['/address/deleteAddress', { id: 906 }, (r) => r.json.data[0].id === 906],
    ['/restaurantcoupon/createCoupon', { restaurant_id: 57, coupon_code: 'TACOS30', discount: 30, expire_date: '2031-05-01', type: 'Ambos', limit_users: 10, visible: 1 }, (r) => r.json.data.expire_date.startsWith('2031-05-01')],
    ['/restaurantcoupon/updateCoupon', { id: 71, coupon_code: 'FOGON15', discount: 15, expire_date: '2031-06-01', type: 'Ambos', limit_users: 5, visible: 0 }, (r) => r.json.data.coupon_code === 'FOGON15'],
    ['/restaurantcoupon/closeCoupon', { id: 72 }, (r) => new Date(r.json.data.expire_date) <= new Date()],
    ['/restaurantcoupon/deleteCoupon', { id: 74 }, (r) => r.json.data.id === 74],
    ['/benefits/setBenefit', { id: 0, tax_id: 3, role: 'user', commerce: 'Taquería El Fogón', benefit: 'Postre gratis', image: '', cover: '', other_field: 'Puebla', contact: '2221234567', lat: '19.0433', long: '-98.1981', expire_date: '2031-01-01' }, (r) => r.json.data.id > 0],
    ['/benefits/deleteBenefits', { id: 41 }, (r) => r.json.data[0].id === 41],
    ['/order/restaurantPlaceOrder', { price: 52.5, user_id: '301', restaurant_id: '57', instructions: 'Portón verde', accepted_reason: 'Mandado', total_distance_between_user_and_restaurant: 4, mandado_tel: '2221002030', mandado_nombre: 'Rosa Pérez', mandado_origen: 'Taquería El Fogón', mandado_destino: 'Av. Reforma 1520', restaurant_lat: '19.0433', restaurant_long: '-98.1981', tipo_cobro: 2 }],
    ['/notifications/createNotification', { tax_id: 3, user_id: 871, title: '¡Orden Lista! ✅', body: 'La orden #1 te está esperando.', isUser: 0, isRider: 1, isRestaurant: 0, tag: 'dashboard' }, (r) => r.json.data.tag === 'dashboard'],
    ['/transaction/createTransaction', { restaurant_id: 57, rider_user_id: 0, note: 'Pago de comisiones, con fecha de corte 2025-03-31 18:05:09', amount: 350.0, pay_via: 'stripe', type: 'restaurant', stripe_payment: 'pi_demo', last_created: '2025-03-31 18:05:09' }, (r) => Number.isInteger(r.json.transaction_id)],
    ['/transaction/billingRequest', { restaurant_id: 57, name: 'Taquería El Fogón', amount: '350.0', email_facturacion: 'a@b.example', rfc: 'XAXX010101000', razon_social: 'X', direccion: 'Y', cp: '72000', ciudad: 'Puebla', correoFacturacion: 'c@d.example', regimen: '601' }],
    ['/user/changePass', { user_id: 301, old_password: 'demo1234', new_password: 'nueva5678' }],
  ];
  for (const [p, body, check] of changes) {
    const r = await post(server, p, body);
    assert.equal(r.status, 200, `${p}: ${r.text}`);
    if (check) assert.ok(check(r), `${p}: ${r.text}`);
  }
  const items = (await post(server, '/restaurant/getRestaurantMenu', { restaurant_id: 57, restaurantMenuId: 201, textFilterRestaurantMenu: '', skip: 0, limit: 1000, include_no_actives: 1 })).json.data;
  assert.deepEqual(items.map((i) => i.itemid), [1005, 1001, 1002, 1003]);
  assert.equal((await post(server, '/login', Object.assign({}, LOGIN, { password: 'nueva5678' }))).status, 200);
  assert.equal((await post(server, '/login', LOGIN)).status, 400);
  assert.equal((await post(server, '/user/closeAccount', { user_id: 301 })).status, 200);
  assert.equal((await post(server, '/login', Object.assign({}, LOGIN, { password: 'nueva5678' }))).status, 400);
});

test('a card payment follows the seeded ones, lowers the debt, and its invoice request is taken', async () => {
  const owed = async () => (await post(server, '/restaurant/isOweningMoney', { restaurant_id: 57 })).json.data.comisiones;
  const before = await owed();
  const paid = await post(server, '/transaction/createTransaction', {
    restaurant_id: 57, rider_user_id: 0, note: 'Pago de comisiones, con fecha de corte 2025-03-31 18:05:09', amount: 100.0,
    pay_via: 'stripe', type: 'restaurant', stripe_payment: 'pi_demo', last_created: '2025-03-31 18:05:09',
  });
  assert.equal(paid.status, 200);
  assert.equal(paid.json.transaction_id, 9003); // after the two seeded payments
  assert.equal(await owed(), Math.round((before - 100) * 100) / 100);
  // The amount of an invoice request is a text; a number is refused.
  const invoice = { restaurant_id: 57, name: 'Taquería El Fogón', amount: '100.0', email_facturacion: 'a@b.example', rfc: 'XAXX010101000', razon_social: 'X', direccion: 'Y', cp: '72000', ciudad: 'Puebla', correoFacturacion: 'c@d.example', regimen: '601' };
  assert.equal((await post(server, '/transaction/billingRequest', invoice)).status, 200);
  assert.equal((await post(server, '/transaction/billingRequest', Object.assign({}, invoice, { amount: 100.0 }))).status, 400);
});

test('DEMO_NOW stops the clock: the demo data is made relative to that instant, on every run', async () => {
  const reviewsAt = async (now) => {
    const s = await startServer([], { DEMO_NOW: now });
    try {
      return (await post(s, '/restaurantrating/getRestaurantReviews', { restaurant_id: 57 })).json.data.map((r) => r.created);
    } finally {
      await stopServer(s);
    }
  };
  const first = await reviewsAt('2025-06-10T15:00:00Z');
  assert.ok(first.length > 0);
  assert.ok(first.every((c) => c < '2025-06-10T15:00:01'), first.join(' '));
  assert.ok(first.some((c) => c.startsWith('2025-06-')), first.join(' '));
  assert.deepEqual(await reviewsAt('2025-06-10T15:00:00Z'), first);
  const refused = await runServer(['--port', '0'], { DEMO_NOW: 'mañana' });
  assert.equal(refused.status, 2);
  assert.match(refused.stderr, /DEMO_NOW/);
});

test('installers are served from the downloads folder, and only plain names of it', async () => {
  const fs = require('fs');
  const os = require('os');
  // The downloads folder, and beside it a file that a path leaving the folder would reach.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'demo-downloads-'));
  const dir = path.join(root, 'downloads');
  fs.mkdirSync(dir);
  const name = 'Zorp_Raduvere_Comercios_Setup_v2.0.63.exe';
  fs.writeFileSync(path.join(dir, name), Buffer.from('MZ installer bytes'));
  fs.writeFileSync(path.join(root, 'outside.exe'), 'not served');
  const withDownloads = await startServer(['--downloads', dir]);
  try {
    const res = await fetch(`${withDownloads.url}/descargas/comercios/${name}`);
    assert.equal(res.status, 200);
    assert.equal(Buffer.from(await res.arrayBuffer()).toString(), 'MZ installer bytes');
    for (const other of ['Zorp_Raduvere_Comercios_Setup_v9.9.9.exe', '..%2Foutside.exe', '%2E%2E/outside.exe'])
      assert.equal((await fetch(`${withDownloads.url}/descargas/comercios/${other}`)).status, 404, other);
  } finally {
    await stopServer(withDownloads);
    fs.rmSync(root, { recursive: true, force: true });
  }
  // Without the folder nothing is served.
  assert.equal((await fetch(`${server.url}/descargas/comercios/${name}`)).status, 404);
});

test('a lost answer: the request is carried out and logged, and its connection closes without a word', async () => {
  const lose = await post(server, '/demo/loseAnswers', { path: '/login', count: 1 });
  assert.deepEqual(lose.json, { ok: true, path: '/login', count: 1 });
  await assert.rejects(post(server, '/login', LOGIN));
  assert.equal((await post(server, '/login', LOGIN)).status, 200);  // only the next one is lost
  const logins = (await requestLog(server)).filter((e) => e.path === '/login');
  assert.ok(logins.length >= 2);
  assert.equal((await post(server, '/demo/loseAnswers', { path: '/no/such/path', count: 1 })).status, 400);
  await post(server, '/demo/loseAnswers', { path: '/login', count: 5 });
  await post(server, '/demo/reset', {});
  assert.equal((await post(server, '/login', LOGIN)).status, 200);
});

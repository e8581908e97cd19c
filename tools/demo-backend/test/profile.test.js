'use strict';

// What the profile pages change and read back: hours, the temporary closing, reviews,
// notifications (with the demo control that adds one), the password and the pictures.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, stopServer, post, requestLog } = require('./helpers');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

const days = async () => (await post(server, '/restauranttiming/getTimingByRestaurantId', { restaurant_id: 57 })).json.data;

test('hours saved and days switched are read back; a day off makes nothing open by itself', async () => {
  await post(server, '/restauranttiming/setTimingDay', { day: 'Lunes', restaurant_id: 57, opening_time: '07:00:00', closing_time: '15:00:00' });
  const monday = (await days()).find((d) => d.day === 'Lunes');
  assert.deepEqual([monday.opening_time, monday.closing_time], ['07:00:00', '15:00:00']);
  for (const d of await days()) {
    if (!d.day.startsWith('_')) await post(server, '/restauranttiming/setTimingDayOff', { day: d.day, restaurant_id: 57, online: 0 });
  }
  assert.ok((await days()).every((d) => d.day.startsWith('_')));
  const account = (await post(server, '/restaurant/getRestaurantInfo', { restaurant_id: 57, day: 'Lunes' })).json.data;
  assert.equal(account.online, 0);
});

test('a new notification is the newest for the restaurants of the city', async () => {
  const list = async () => (await post(server, '/notifications/getNotifications', { tax_id: 3, user_id: 301 })).json.data;
  const before = await list();
  const r = await post(server, '/demo/notify', { title: 'Prueba', body: 'Hola' });
  assert.equal(r.status, 200);
  const created = r.json.notification;
  const after = await list();
  assert.equal(after.length, before.length + 1);
  assert.deepEqual([after[0].id, after[0].title, after[0].body], [created.id, 'Prueba', 'Hola']);
  assert.ok(after.slice(1).every((n) => n.id < created.id));
  const plain = await fetch(server.url + '/demo/notify', { method: 'POST', body: '{}' });
  assert.equal(plain.status, 415);  // a JSON content type is required
  const empty = await post(server, '/demo/notify', { title: '  ' });
  assert.equal(empty.status, 400);
});

test('reviews are read in pages of the rows asked for', async () => {
  const reviews = (await post(server, '/restaurantrating/getRestaurantReviews', { restaurant_id: 57, startedrow: 0, endedrow: 15 })).json.data;
  assert.equal(reviews.length, 15);
  assert.ok(reviews.every((r) => Number.isInteger(r.star) && typeof r.created === 'string'));
});

test('a refused password change keeps the old password', async () => {
  const refused = await post(server, '/user/changePass', { user_id: 301, old_password: 'equivocada', new_password: 'nueva5678' });
  assert.equal(refused.status, 400);
  assert.equal((await post(server, '/login', { email: 'demo@zorpraduvere.com', password: 'demo1234', device_token: '', role: 'hotel' })).status, 200);
  const log = await requestLog(server);
  const entry = log.find((e) => e.path === '/user/changePass');
  assert.equal(entry.body.old_password, '***');
  assert.ok(entry.raw == null);  // the body as sent is not kept
});

'use strict';

// The dashboard's demo controls: orders added in each state and the debt switch.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, stopServer, post, connect, nextEvent } = require('./helpers');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

test('each demo order kind is listed in its state and announced on the channel', async () => {
  const socket = await connect(server.url);
  try {
    const cases = [
      ['new_delivery', { hotel_accepted: 0, delivery: 1, assigned: 0 }, '57-newOrder'],
      ['new_pickup', { hotel_accepted: 0, delivery: 0, assigned: 0 }, '57-newOrder'],
      ['accepted', { hotel_accepted: 1, delivery: 1, assigned: 0 }, '57-assignedOrder'],
      ['courier', { hotel_accepted: 1, delivery: 1, assigned: 1 }, '57-assignedOrder'],
      ['pickup_ready', { hotel_accepted: 1, delivery: 0, assigned: 0 }, '57-assignedOrder'],
    ];
    for (const [kind, fields, event] of cases) {
      const heard = nextEvent(socket, event);
      const r = await post(server, '/demo/order', { kind });
      assert.equal(r.status, 200, r.text);
      assert.equal(r.json.event, event);
      const payload = await heard;
      assert.equal(payload.data.order_id, r.json.order_id);
      const list = await post(server, '/order/getRestaurantOrders', { restaurant_id: 57 });
      const row = list.json.data.find((o) => o.id === r.json.order_id);
      assert.ok(row, `${kind} is listed`);
      for (const [k, v] of Object.entries(fields)) assert.equal(row[k], v, `${kind}: ${k}`);
      const detail = await post(server, '/order/getRiderRecordbyOrderId', { order_id: r.json.order_id });
      assert.equal(Boolean(detail.json.data.riderOrder), fields.assigned === 1, `${kind}: courier in the detail`);
    }
  } finally {
    socket.close();
  }
  const bad = await post(server, '/demo/order', { kind: 'otro' });
  assert.equal(bad.status, 400);
  const plain = await fetch(server.url + '/demo/order', { method: 'POST', body: '{"kind":"accepted"}' });
  assert.equal(plain.status, 415);
});

test('the debt switch sets what the debt check answers', async () => {
  const owing = await post(server, '/demo/config', { restaurant_id: 57, debe: 1, comisiones: 1620.0, limite: 1500 });
  assert.equal(owing.status, 200, owing.text);
  const r = await post(server, '/restaurant/isOweningMoney', { restaurant_id: 57 });
  assert.deepEqual(r.json.data, { debe: 1, comisiones: 1620.0, limite: 1500 });
});

test('many waiting orders are added at once and listed newest first', async () => {
  const socket = await connect(server.url);
  try {
    const before = (await post(server, '/order/getRestaurantOrders', { restaurant_id: 57 })).json.data.length;
    const heard = nextEvent(socket, '57-assignedOrder');
    const r = await post(server, '/demo/orders', { count: 3000 });
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.count, 3000);
    assert.equal((await heard).data.order_id, r.json.last_order_id);  // one event for the lot
    const list = (await post(server, '/order/getRestaurantOrders', { restaurant_id: 57 })).json.data;
    assert.equal(list.length, before + 3000);
    assert.equal(list[0].id, r.json.last_order_id);
    assert.equal(list[2999].id, r.json.first_order_id);
    assert.ok(list.slice(0, 3000).every((o) => o.hotel_accepted === 0));
  } finally {
    socket.close();
  }
  for (const count of [0, 50001, 'mil']) {
    const bad = await post(server, '/demo/orders', { count });
    assert.equal(bad.status, 400, String(count));
  }
});

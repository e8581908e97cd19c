'use strict';

// The order history as the history page reads it: past days with orders, a day without any,
// dates without leading zeros, and the amounts a row adds up.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, stopServer, post } = require('./helpers');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });

const day = (offset) => {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return d;
};
const text = (d) => `${d.getFullYear()}/${d.getMonth() + 1}/${d.getDate()}`;
const record = async (date) => (await post(server, '/order/getRestaurantRecordbyDate', { restaurant_id: 57, date })).json.data;

test('every one of the last two weeks has orders of that day, newest first', async () => {
  for (let offset = -14; offset <= -1; offset++) {
    const list = await record(text(day(offset)));
    assert.ok(list.length >= 3, `day ${offset}`);
    const d = day(offset);
    const prefix = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}T`;
    for (const o of list) {
      assert.ok(o.created.startsWith(prefix), o.created);
      for (const k of ['price', 'raduvere_fee', 'rider_tip', 'wallet_payment']) assert.match(o[k], /^\d+\.\d\d$/, k);
      assert.ok(o.raduvere === 0 || o.raduvere === 1);
      assert.ok(o.assigned === 0 || o.assigned === 1);
    }
    assert.deepEqual(list.map((o) => o.created), list.map((o) => o.created).sort().reverse());
  }
});

test('a day before the history has no orders; leading zeros are taken too', async () => {
  assert.deepEqual(await record(text(day(-90))), []);
  const d = day(-1);
  const padded = `${d.getFullYear()}/${String(d.getMonth() + 1).padStart(2, '0')}/${String(d.getDate()).padStart(2, '0')}`;
  assert.deepEqual(await record(padded), await record(text(d)));
  assert.equal((await post(server, '/order/getRestaurantRecordbyDate', { restaurant_id: 57, date: 'ayer' })).status, 400);
});

test('some past orders were paid partly from the wallet', async () => {
  let wallet = 0;
  for (let offset = -14; offset <= -1; offset++) {
    for (const o of await record(text(day(offset)))) if (o.wallet_payment !== '0.00') wallet++;
  }
  assert.ok(wallet > 0);
});

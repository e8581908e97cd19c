'use strict';

// The card service's stand-in: a payment goes through its four form requests with the demo
// key; refusals answer the service's own error messages; card data never reaches the log.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, stopServer, post, requestLog } = require('./helpers');
const { DEMO_KEY } = require('../lib/card_service');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

async function form(path, fields, key = DEMO_KEY) {
  const res = await fetch(server.url + path, {
    method: 'POST',
    headers: { Authorization: `Bearer ${key}`, 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams(fields).toString(),
  });
  return { status: res.status, json: await res.json() };
}

const year = String(new Date().getFullYear() + 3).slice(2);

async function method(number, extra = {}) {
  return form('/v1/payment_methods', Object.assign({
    type: 'card', 'card[number]': number, 'card[exp_month]': '12', 'card[exp_year]': year, 'card[cvc]': '123',
    'billing_details[name]': 'Taquería El Fogón',
  }, extra));
}

async function pay(number) {
  const pm = await method(number);
  assert.equal(pm.status, 200);
  const cus = await form('/v1/customers', { name: 'Taquería El Fogón', description: 'Restaurante', payment_method: pm.json.id });
  assert.equal(cus.status, 200);
  const pi = await form('/v1/payment_intents', {
    amount: '84550', currency: 'mxn', description: 'Pago: Taquería El Fogón', customer: cus.json.id,
    'metadata[Concepto]': 'Pago: Taquería El Fogón', 'metadata[Ciudad]': '3',
  });
  assert.equal(pi.status, 200);
  return { pm, cus, pi, confirm: await form(`/v1/payment_intents/${pi.json.id}/confirm`, { payment_method: pm.json.id, client_secret: pi.json.client_secret }) };
}

test('a payment goes through its four requests; the intent carries what the client reads', async () => {
  const { pi, confirm } = await pay('4242 4242 4242 4242');
  for (const k of ['charges', 'metadata', 'payment_method_options', 'payment_method_types', 'client_secret']) assert.ok(k in pi.json, k);
  assert.equal(pi.json.payment_method_options.card.request_three_d_secure, 'automatic');
  assert.deepEqual(pi.json.metadata, { Concepto: 'Pago: Taquería El Fogón', Ciudad: '3' });
  assert.equal(pi.json.amount, 84550);
  assert.equal(confirm.status, 200);
  assert.equal(confirm.json.status, 'succeeded');
  assert.equal(confirm.json.id, pi.json.id);
});

test('declined cards, cards needing an action and bad card data answer as the service does', async () => {
  const declined = await pay('4000000000000002');
  assert.equal(declined.confirm.status, 402);
  assert.equal(declined.confirm.json.error.message, 'Your card was declined.');
  const action = await pay('4000002500003155');
  assert.equal(action.confirm.json.status, 'requires_action');
  assert.equal((await method('4242424242424241')).json.error.message, 'Your card number is incorrect.');
  assert.equal((await method('4242424242424242', { 'card[exp_year]': '19' })).json.error.message, "Your card's expiration year is invalid.");
  assert.equal((await method('4242424242424242', { 'card[cvc]': '12' })).json.error.message, "Your card's security code is invalid.");
});

test('an intent for an unknown or empty customer is refused', async () => {
  for (const customer of ['', 'cus_nobody']) {
    const r = await form('/v1/payment_intents', { amount: '100', currency: 'mxn', customer });
    assert.equal(r.status, 400);
    assert.equal('client_secret' in r.json, false);
  }
});

test('a wrong key or another content type is refused', async () => {
  assert.equal((await form('/v1/customers', { name: 'x' }, 'sk_test_wrong')).status, 401);
  const res = await fetch(`${server.url}/v1/customers`, {
    method: 'POST', headers: { Authorization: `Bearer ${DEMO_KEY}`, 'Content-Type': 'application/json' }, body: '{}',
  });
  assert.equal(res.status, 400);
});

test('the request log shows card requests without the card number or security code', async () => {
  await pay('4242424242424242');
  const log = await requestLog(server);
  const methods = log.filter((e) => e.path === '/v1/payment_methods');
  assert.equal(methods.length, 1);
  assert.equal(methods[0].body['card[number]'], '***');
  assert.equal(methods[0].body['card[cvc]'], '***');
  assert.equal(methods[0].raw, null);
  assert.ok(!JSON.stringify(log).includes('4242424242424242'));
  const intent = log.find((e) => e.path === '/v1/payment_intents');
  assert.equal(intent.raw.startsWith('amount=84550&currency=mxn'), true);
});

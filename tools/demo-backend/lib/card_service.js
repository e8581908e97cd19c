'use strict';

// A stand-in of the card-payment service under /v1/: payment methods, customers, payment
// intents and their confirmation, as form-encoded POSTs authorised with a bearer secret key.
// Its state lives in the demo state (a reset forgets it). Card numbers and security codes
// are never kept or logged: a payment method keeps the brand, the last four digits and what
// the demo cards below decide.
//
// Demo cards: 4242 4242 4242 4242 pays; 4000 0000 0000 0002 is declined; 4000 0025 0000 3155
// needs a further action (the payment then fails); any number that fails the Luhn check is
// "incorrect". An expiry before this month, or a security code that is not 3 or 4 digits, is
// refused with the service's own messages.

const crypto = require('crypto');
const { HttpError, redact } = require('./http_util');

// The demo's secret key: the service's key form (a prefix and 34 letters and digits).
const DEMO_KEY = 'sk_test_ZorpDemoStandInCardServiceKey00001';
const SECRET_FIELDS = ['card[number]', 'card[cvc]'];

function key() {
  return process.env.DEMO_CARD_KEY || DEMO_KEY;
}

function id(prefix) {
  return `${prefix}_${crypto.randomBytes(12).toString('hex')}`;
}

function cardError(code, message, status = 402) {
  return { status, body: { error: { type: 'card_error', code, message } } };
}

function requestError(message, status = 400, code = 'parameter_invalid') {
  return { status, body: { error: { type: 'invalid_request_error', code, message } } };
}

function luhn(digits) {
  let sum = 0;
  for (let i = 0; i < digits.length; i++) {
    let d = Number(digits[digits.length - 1 - i]);
    if (i % 2 === 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return digits.length >= 12 && sum % 10 === 0;
}

function state(ctx) {
  if (!ctx.state.cardService) ctx.state.cardService = { methods: new Map(), customers: new Map(), intents: new Map() };
  return ctx.state.cardService;
}

function intentView(pi) {
  return {
    id: pi.id, object: 'payment_intent', amount: pi.amount, amount_capturable: 0,
    amount_received: pi.status === 'succeeded' ? pi.amount : 0, application: null, application_fee_amount: null,
    automatic_payment_methods: null, canceled_at: null, cancellation_reason: null, capture_method: 'automatic',
    charges: { object: 'list', data: [], has_more: false, total_count: 0, url: `/v1/charges?payment_intent=${pi.id}` },
    client_secret: pi.client_secret, confirmation_method: 'automatic', created: pi.created, currency: pi.currency,
    customer: pi.customer, description: pi.description, invoice: null, last_payment_error: null, livemode: false,
    metadata: pi.metadata, next_action: pi.status === 'requires_action' ? { type: 'use_stripe_sdk' } : null,
    on_behalf_of: null, payment_method: pi.payment_method, payment_method_options: {
      card: { installments: null, network: null, request_three_d_secure: 'automatic' },
    },
    payment_method_types: ['card'], processing: null, receipt_email: null, review: null, setup_future_usage: null,
    shipping: null, source: null, statement_descriptor: null, statement_descriptor_suffix: null, status: pi.status,
    transfer_data: null, transfer_group: null,
  };
}

function createPaymentMethod(s, f) {
  if (f.get('type') !== 'card') return requestError('Invalid type: must be card');
  const number = (f.get('card[number]') || '').replace(/[\s-]/g, '');
  const month = Number(f.get('card[exp_month]'));
  let year = Number(f.get('card[exp_year]'));
  const cvc = f.get('card[cvc]') || '';
  if (!/^\d+$/.test(number) || !luhn(number)) return cardError('incorrect_number', 'Your card number is incorrect.');
  if (!Number.isInteger(month) || month < 1 || month > 12) return cardError('invalid_expiry_month', "Your card's expiration month is invalid.");
  if (!Number.isInteger(year)) return cardError('invalid_expiry_year', "Your card's expiration year is invalid.");
  if (year < 100) year += 2000;
  const now = new Date();
  if (year < now.getFullYear() || year > now.getFullYear() + 50 || (year === now.getFullYear() && month < now.getMonth() + 1)) {
    return cardError('invalid_expiry_year', "Your card's expiration year is invalid.");
  }
  if (!/^\d{3,4}$/.test(cvc)) return cardError('invalid_cvc', "Your card's security code is invalid.");
  const outcome = number === '4000000000000002' ? 'declined' : number === '4000002500003155' ? 'action' : 'pays';
  const pm = {
    id: id('pm'), object: 'payment_method', type: 'card', outcome,
    card: { brand: number.startsWith('4') ? 'visa' : number.startsWith('5') ? 'mastercard' : 'unknown', last4: number.slice(-4), exp_month: month, exp_year: year },
    billing_details: { name: f.get('billing_details[name]') || null },
  };
  s.methods.set(pm.id, pm);
  const { outcome: _hidden, ...view } = pm;
  return { status: 200, body: view };
}

function createCustomer(s, f) {
  const method = f.get('payment_method') || '';
  if (method && !s.methods.has(method)) return requestError(`No such PaymentMethod: '${method}'`, 400, 'resource_missing');
  const c = { id: id('cus'), object: 'customer', name: f.get('name') || null, description: f.get('description') || null, created: Math.floor(Date.now() / 1000) };
  s.customers.set(c.id, Object.assign({ payment_method: method || null }, c));
  return { status: 200, body: c };
}

function createIntent(s, f) {
  const amountText = f.get('amount') || '';
  if (!/^\d{1,12}$/.test(amountText) || Number(amountText) < 1) return requestError('Invalid integer: amount');
  const currency = f.get('currency') || '';
  if (currency !== 'mxn') return requestError('Invalid currency');
  const customer = f.get('customer');
  if (customer !== null && customer !== undefined && !s.customers.has(customer)) {
    return requestError(`No such customer: '${customer}'`, 400, 'resource_missing');
  }
  const metadata = {};
  for (const [k, v] of f.entries()) {
    const m = /^metadata\[([^\]]+)\]$/.exec(k);
    if (m) metadata[m[1]] = v;
  }
  const pi = {
    id: id('pi'), amount: Number(amountText), currency, customer: customer || null, description: f.get('description') || null,
    metadata, status: 'requires_payment_method', payment_method: null, created: Math.floor(Date.now() / 1000),
  };
  pi.client_secret = `${pi.id}_secret_${crypto.randomBytes(12).toString('hex')}`;
  s.intents.set(pi.id, pi);
  return { status: 200, body: intentView(pi) };
}

function confirmIntent(s, intentId, f) {
  const pi = s.intents.get(intentId);
  if (!pi) return requestError(`No such payment_intent: '${intentId}'`, 404, 'resource_missing');
  if (f.has('client_secret') && f.get('client_secret') !== pi.client_secret) return requestError('Invalid client_secret', 400, 'payment_intent_authentication_failure');
  const pm = s.methods.get(f.get('payment_method') || '');
  if (!pm) return requestError(`No such PaymentMethod: '${f.get('payment_method') || ''}'`, 400, 'resource_missing');
  if (pi.status === 'succeeded') return requestError('This PaymentIntent has already succeeded.', 400, 'payment_intent_unexpected_state');
  pi.payment_method = pm.id;
  if (pm.outcome === 'declined') {
    pi.status = 'requires_payment_method';
    return cardError('card_declined', 'Your card was declined.');
  }
  pi.status = pm.outcome === 'action' ? 'requires_action' : 'succeeded';
  return { status: 200, body: intentView(pi) };
}

// Answers one request under /v1/. `raw` is the body as received.
function handle(ctx, req, path, raw) {
  if (req.method !== 'POST') throw new HttpError(405, 'Método no permitido');
  const auth = req.headers.authorization || '';
  if (auth !== `Bearer ${key()}`) {
    return { reply: requestError('Invalid API Key provided', 401, 'api_key_invalid'), log: null };
  }
  if (!/^application\/x-www-form-urlencoded\b/i.test(req.headers['content-type'] || '')) {
    return { reply: requestError('Se esperaba application/x-www-form-urlencoded'), log: null };
  }
  const text = raw.toString('utf8');
  const form = new URLSearchParams(text);
  const fields = Object.fromEntries(form.entries());
  const logged = redact(fields, SECRET_FIELDS);
  const log = { body: logged, raw: logged === fields ? text : null };
  const s = state(ctx);
  let reply;
  let m;
  if (path === '/v1/payment_methods') reply = createPaymentMethod(s, form);
  else if (path === '/v1/customers') reply = createCustomer(s, form);
  else if (path === '/v1/payment_intents') reply = createIntent(s, form);
  else if ((m = /^\/v1\/payment_intents\/([A-Za-z0-9_]+)\/confirm$/.exec(path))) reply = confirmIntent(s, m[1], form);
  else throw new HttpError(404, 'Ruta no encontrada');
  return { reply, log };
}

module.exports = { handle, DEMO_KEY };

'use strict';

// Demo control: events on the real-time channel, published versions, reset,
// and the log of the REST requests received.

const { badRequest } = require('./http_util');
const { makeLine } = require('./data');
const { EVENTS } = require('./realtime');
const V = require('./views');
const { isActive, restaurantOf } = require('./routes');

// A new pending order of one of the demo customers, with two or three dishes.
function createPendingOrder(state, restaurantId) {
  const a = restaurantOf(state, restaurantId);
  const menu = state.items.filter((i) => i.restaurant_id === restaurantId && i.active === 1);
  if (!a || !menu.length) throw badRequest('Comercio sin menú para crear una orden');
  const n = state.ids.order + 1;
  const customer = state.customers[n % state.customers.length];
  const delivery = n % 3 !== 0 ? 1 : 0;
  const count = 2 + (n % 2);
  const lines = [];
  for (let k = 0; k < count; k++) {
    const item = menu[(n * 5 + k * 3) % menu.length];
    lines.push(makeLine(state, item, 1 + ((n + k) % 3), k));
  }
  const o = {
    id: state.next('order'), restaurant_id: restaurantId, status: 0, hotel_accepted: 0, delivery, rider: null,
    payment_method_id: n % 2 ? '0' : '1', instructions: n % 4 === 0 ? 'Favor de incluir servilletas' : '', rider_tip: delivery ? 10 : 0,
    discount: 0, monto_empaque: 0, accepted_reason: '', rejected_reason: '', errand: null, created: new Date(),
    customer, address: delivery ? customer.address : null, lines,
  };
  state.orders.push(o);
  return o;
}

function emit(ctx, body) {
  const { state, realtime } = ctx;
  const event = body.str('event', { max: 40 });
  if (!EVENTS.includes(event)) throw badRequest(`"event" debe ser uno de ${EVENTS.join(', ')}`);
  const restaurantId = body.id('restaurant_id', { def: 57 });
  const wanted = body.has('order_id') ? body.id('order_id') : null;
  const a = restaurantOf(state, restaurantId);
  const own = (o) => o.restaurant_id === restaurantId;
  let order = wanted === null ? null : state.orders.find((o) => o.id === wanted && own(o)) || null;

  if (event === 'newOrder') {
    if (wanted === null) order = createPendingOrder(state, restaurantId);
    const data = order ? V.orderEvent(order, a) : { order_id: wanted, restaurant_id: restaurantId };
    const name = realtime.emit(restaurantId, event, { data });
    return { ok: true, event: name, order_id: order ? order.id : wanted, clients: realtime.clientCount() };
  }

  if (event === 'assignedOrder') {
    if (wanted === null) {
      order = state.orders.filter((o) => own(o) && isActive(o) && o.delivery && o.hotel_accepted === 1 && !o.rider)
        .sort((x, y) => x.created - y.created)[0] || null;
    }
    if (order && order.delivery && !order.rider && isActive(order)) {
      order.rider = state.riders[order.id % state.riders.length];
      if (order.status === 0) order.status = 1;
    }
  } else {
    if (wanted === null) {
      order = state.orders.filter((o) => own(o) && isActive(o) && o.delivery && o.rider)
        .sort((x, y) => x.created - y.created)[0] || null;
    }
    if (order && isActive(order)) order.status = 2;
  }
  const id = order ? order.id : wanted;
  const name = realtime.emit(restaurantId, event, { data: { order_id: id, restaurant_id: restaurantId } });
  return { ok: true, event: name, order_id: id, clients: realtime.clientCount() };
}

const VERSION = /^[0-9A-Za-z.+-]{1,40}$/;

function config(ctx, body) {
  const { state } = ctx;
  const allowed = ['windows_version', 'store_version_code', 'required_update', 'restaurant_id', 'debe', 'comisiones', 'limite'];
  for (const k of Object.keys(body.obj)) {
    if (!allowed.includes(k)) throw badRequest(`Opción desconocida "${k}"; se aceptan: ${allowed.join(', ')}`);
  }
  if (body.has('windows_version')) {
    const v = body.str('windows_version', { max: 40 });
    if (!VERSION.test(v)) throw badRequest('"windows_version" no es una versión');
    state.versions.windows_version = v;
  }
  if (body.has('store_version_code')) state.versions.store_version_code = body.int('store_version_code', { min: 0 });
  if (body.has('required_update')) state.versions.required_update = body.flag('required_update');
  const rid = body.id('restaurant_id', { def: 57 });
  if (body.has('debe') || body.has('comisiones') || body.has('limite')) {
    if (!restaurantOf(state, rid)) throw badRequest('Comercio no encontrado');
    const o = state.owing[rid] || (state.owing[rid] = { debe: 0, comisiones: 0, limite: 0 });
    if (body.has('debe')) o.debe = body.flag('debe');
    if (body.has('comisiones')) o.comisiones = body.num('comisiones', { min: 0 });
    if (body.has('limite')) o.limite = body.int('limite', { min: 0 });
  }
  return { ok: true, versions: Object.assign({}, state.versions), owing: state.owing[rid] || null };
}

const PAGE = `<!doctype html>
<html lang="es-MX">
<head>
<meta charset="utf-8">
<title>Backend de demostración</title>
<style>
  body { font-family: sans-serif; margin: 2em; max-width: 44em; color: #212121; }
  h1 { color: #e65100; font-size: 1.4em; }
  fieldset { border: 1px solid #ddd; border-radius: 8px; margin-bottom: 1em; }
  label { margin-right: 1em; }
  input { width: 7em; }
  button { background: #f9a825; border: 0; border-radius: 6px; color: #fff; font-weight: bold; padding: .6em 1em; margin: .3em .3em .3em 0; cursor: pointer; }
  button.gris { background: #757575; }
  pre { background: #f5f5f5; padding: 1em; border-radius: 6px; white-space: pre-wrap; min-height: 3em; }
</style>
</head>
<body>
<h1>Backend de demostración</h1>
<fieldset>
  <legend>Eventos del canal en tiempo real</legend>
  <label>Comercio <input id="rid" type="number" value="57"></label>
  <label>Orden <input id="oid" type="number" placeholder="(opcional)"></label>
  <div>
    <button data-event="newOrder">Nueva orden</button>
    <button data-event="assignedOrder">Repartidor asignado</button>
    <button data-event="closeOrder">Orden cerrada</button>
  </div>
</fieldset>
<fieldset>
  <legend>Tablero de órdenes (comercio de arriba)</legend>
  <div>
    <button data-order="new_delivery">Nueva a domicilio</button>
    <button data-order="new_pickup">Nueva para recoger</button>
    <button data-order="accepted">Aceptada sin repartidor</button>
    <button data-order="courier">Con repartidor</button>
    <button data-order="pickup_ready">Para recoger, aceptada</button>
  </div>
  <div>
    <button class="gris" data-debt="none">Sin adeudo</button>
    <button class="gris" data-debt="owing">Con adeudo</button>
    <button class="gris" data-debt="blocked">Cuenta bloqueada</button>
  </div>
  <p>El adeudo se lee al abrir el tablero (el logo de la barra inferior lo abre de nuevo).</p>
</fieldset>
<fieldset>
  <legend>Notificaciones de la plataforma</legend>
  <button id="notify">Nueva notificación</button>
</fieldset>
<fieldset>
  <legend>Datos</legend>
  <button class="gris" id="reset">Restaurar datos de demostración</button>
</fieldset>
<pre id="out"></pre>
<script>
  const out = document.getElementById('out');
  async function post(path, body) {
    try {
      const r = await fetch(path, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) });
      out.textContent = r.status + ' ' + await r.text();
    } catch (e) {
      out.textContent = String(e);
    }
  }
  for (const b of document.querySelectorAll('button[data-event]')) {
    b.addEventListener('click', () => {
      const body = { event: b.dataset.event, restaurant_id: Number(document.getElementById('rid').value || 57) };
      const oid = document.getElementById('oid').value;
      if (oid) body.order_id = Number(oid);
      post('/demo/emit', body);
    });
  }
  const rid = () => Number(document.getElementById('rid').value || 57);
  for (const b of document.querySelectorAll('button[data-order]')) {
    b.addEventListener('click', () => post('/demo/order', { kind: b.dataset.order, restaurant_id: rid() }));
  }
  const DEBTS = {
    none: { debe: 0, comisiones: 845.5, limite: 1500 },
    owing: { debe: 1, comisiones: 1620.0, limite: 1500 },
    blocked: { debe: 1, comisiones: 2150.75, limite: 1500 },
  };
  for (const b of document.querySelectorAll('button[data-debt]')) {
    b.addEventListener('click', () => post('/demo/config', Object.assign({ restaurant_id: rid() }, DEBTS[b.dataset.debt])));
  }
  document.getElementById('reset').addEventListener('click', () => post('/demo/reset', {}));
  document.getElementById('notify').addEventListener('click', () => post('/demo/notify', {}));
</script>
</body>
</html>
`;

module.exports = { emit, config, PAGE, createPendingOrder };

'use strict';

// Demo control for the order dashboard: orders in a chosen state. The commission debt goes
// through /demo/config, the bell's platform notifications through /demo/notify.

const { badRequest } = require('./http_util');
const { createPendingOrder } = require('./demo');
const { restaurantOf } = require('./routes');
const V = require('./views');

const KINDS = {
  new_delivery: { delivery: 1, accepted: 0, rider: false },
  new_pickup: { delivery: 0, accepted: 0, rider: false },
  accepted: { delivery: 1, accepted: 1, rider: false },
  courier: { delivery: 1, accepted: 1, rider: true },
  pickup_ready: { delivery: 0, accepted: 1, rider: false },
};

// Adds an active order in the chosen state. A new one is announced with
// "-newOrder" (the dashboard's alert); the others with "-assignedOrder", which
// only makes the dashboard read again.
function addOrder(ctx, body) {
  const { state, realtime } = ctx;
  const kind = body.str('kind', { max: 40 });
  const shape = KINDS[kind];
  if (!shape) throw badRequest(`"kind" debe ser uno de ${Object.keys(KINDS).join(', ')}`);
  const restaurantId = body.id('restaurant_id', { def: 57 });
  const o = createPendingOrder(state, restaurantId);
  o.delivery = shape.delivery;
  o.address = shape.delivery ? o.customer.address : null;
  o.rider_tip = shape.delivery ? 10 : 0;
  o.hotel_accepted = shape.accepted;
  o.status = shape.accepted ? 1 : 0;
  if (shape.accepted) o.accepted_reason = shape.delivery ? 'Con gusto' : 'Lista en 15 minutos';
  if (shape.rider) o.rider = state.riders[o.id % state.riders.length];
  const restaurant = restaurantOf(state, restaurantId);
  const event = shape.accepted ? 'assignedOrder' : 'newOrder';
  const data = shape.accepted ? { order_id: o.id, restaurant_id: restaurantId } : V.orderEvent(o, restaurant);
  const name = realtime.emit(restaurantId, event, { data });
  return { ok: true, order_id: o.id, kind, event: name, clients: realtime.clientCount() };
}

// Adds `count` new orders waiting for their answer at once (a busy day, a long list), and
// announces them with one "-assignedOrder": an open dashboard reads its list again, without
// an alert per order.
const MAX_BULK = 50000;
function addPendingOrders(ctx, body) {
  const { state, realtime } = ctx;
  const count = body.int('count', { min: 1, max: MAX_BULK });
  const restaurantId = body.id('restaurant_id', { def: 57 });
  let first = null;
  let last = null;
  const now = Date.now();
  for (let i = 0; i < count; i++) {
    const o = createPendingOrder(state, restaurantId);
    o.created = new Date(now - (count - i));  // one a millisecond: the list reads newest first
    if (first === null) first = o.id;
    last = o.id;
  }
  const name = realtime.emit(restaurantId, 'assignedOrder', { data: { order_id: last, restaurant_id: restaurantId } });
  return { ok: true, count, first_order_id: first, last_order_id: last, event: name, clients: realtime.clientCount() };
}

module.exports = { addOrder, addPendingOrders, KINDS };

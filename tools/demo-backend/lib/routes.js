'use strict';

// The REST interface: one handler per path. A handler reads its members from
// the flat body (wrong kinds answer 400), changes the demo state and answers
// { status, body }.

const { dec } = require('./json');
const { badRequest } = require('./http_util');
const {
  checkPassword, hashPassword, orderTotals, paymentFigures, sameDay, ts, WEEK,
} = require('./data');
const V = require('./views');

const ok = (data) => ({ status: 200, body: { data } });
const top = (obj) => ({ status: 200, body: obj });

// ---- lookups ---------------------------------------------------------------

function restaurant(state, id) {
  const a = state.accounts.find((x) => x.restaurant_id === id && !x.closed);
  if (!a) throw badRequest('Comercio no encontrado');
  return a;
}

function restaurantOf(state, id) {
  return state.accounts.find((x) => x.restaurant_id === id) || null;
}

function userAccount(state, userId) {
  const a = state.accounts.find((x) => x.user_id === userId && !x.closed);
  if (!a) throw badRequest('Usuario no encontrado');
  return a;
}

function findOrder(state, id) {
  const o = state.orders.find((x) => x.id === id);
  if (!o) throw badRequest('Orden no encontrada');
  return o;
}

function find(list, id, what) {
  const x = list.find((e) => e.id === id);
  if (!x) throw badRequest(`${what} no encontrado`);
  return x;
}

function isActive(o) {
  return o.status !== 2 && o.hotel_accepted !== 2;
}

function page(list, skip, limit) {
  return list.slice(skip, skip + limit);
}

function normalise(text) {
  return String(text).normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

const TIME = /^([01]\d|2[0-3]):[0-5]\d:[0-5]\d$/;
function time(b, key) {
  const v = b.str(key, { max: 8 });
  if (!TIME.test(v)) throw badRequest(`"${key}" no es una hora hh:mm:ss`);
  return v;
}

function weekday(b, key) {
  const day = b.str(key, { max: 20 });
  const bare = day.replace(/^_+/, '');
  if (!WEEK.includes(bare)) throw badRequest(`"${key}" no es un día de la semana`);
  return { day, bare };
}

// Moves an element to the list's raw drop position (the place before which it
// was dropped, counted before the move) and numbers the list again from 1.
function moveTo(sorted, element, dropIndex) {
  const from = sorted.indexOf(element);
  let to = Math.max(0, Math.min(dropIndex, sorted.length));
  if (to > from) to -= 1;
  sorted.splice(from, 1);
  sorted.splice(to, 0, element);
  sorted.forEach((e, i) => { e.index = i + 1; });
}

function byIndex(a, b) {
  return a.index - b.index || a.id - b.id;
}

// ---- figures -------------------------------------------------------------

function indicators(state, rid) {
  const now = new Date();
  const accepted = state.orders.filter((o) => o.restaurant_id === rid && o.hotel_accepted === 1);
  const todays = accepted.filter((o) => sameDay(o.created, now));
  const income = (list) => list.reduce((s, o) => s + orderTotals(o).sub + o.monto_empaque, 0);
  const ratings = state.ratings[rid] || [];
  const avg = ratings.length ? ratings.reduce((s, r) => s + r.star, 0) / ratings.length : 0;
  return {
    todaytrips: todays.length,
    totaltrips: 1800 + accepted.length,
    averagerating: Math.round(avg * 10) / 10,
    todayincome: income(todays),
    totalincome: 512340.75 + income(accepted),
  };
}

function paymentSummary(state, a, includeAgreements) {
  const f = paymentFigures(state, a.restaurant_id, includeAgreements);
  const money = ['ingreso', 'ingreso_tarjeta', 'ingreso_efectivo', 'comision', 'IVA_de_comision', 'monto_tarjeta',
    'retencion_ISR', 'retencion_IVA', 'totalcanceledorders'];
  const data = Object.assign({ restaurant_id: a.restaurant_id, restaurant_name: a.name }, f);
  for (const k of money) data[k] = dec(f[k]);
  data.details = f.details.map((d) => Object.assign({}, d, { subtotal: dec(d.subtotal), comision: dec(d.comision) }));
  return data;
}

// Closing the restaurant takes every working day off; opening it gives back
// the days that were on before (all of them when none is known).
function applyOnline(state, a, online) {
  const days = state.timings[a.restaurant_id] || [];
  if (!online) {
    const on = days.filter((d) => !d.day.startsWith('_')).map((d) => d.day);
    if (on.length) a.daysBeforeClose = on;
    for (const d of days) if (!d.day.startsWith('_')) d.day = '_' + d.day;
  } else {
    const restore = a.daysBeforeClose && a.daysBeforeClose.length ? a.daysBeforeClose : WEEK;
    if (!days.some((d) => !d.day.startsWith('_'))) {
      for (const d of days) {
        const bare = d.day.replace(/^_+/, '');
        if (restore.includes(bare)) d.day = bare;
      }
    }
  }
  a.online = online;
}

// ---- routes --------------------------------------------------------------

const routes = {
  // Session and account.
  '/login': ({ b, state }) => {
    const email = b.str('email', { max: 200 }).trim().toLowerCase();
    const password = b.str('password', { max: 200 });
    b.str('device_token', { def: '', max: 4096 });
    const role = b.str('role', { def: 'hotel', max: 20 });
    const a = state.accounts.find((x) => x.email === email && !x.closed);
    if (!a || role !== 'hotel' || !checkPassword(a, password)) throw badRequest('Usuario y/o contraseña incorrectos');
    return ok(V.account(a));
  },
  '/restaurant/getRestaurantInfo': ({ b, state }) => {
    const id = b.id('restaurant_id');
    b.str('day', { def: '', max: 20 });
    const a = state.accounts.find((x) => x.restaurant_id === id && !x.closed);
    if (!a) return { status: 404, body: { message: 'Comercio no encontrado' } };
    return ok(V.account(a));
  },
  '/restaurant/switchMode': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    applyOnline(state, a, b.flag('online'));
    return ok(a.online);
  },
  '/user/closeAccount': ({ b, state }) => {
    const a = userAccount(state, b.id('user_id'));
    a.closed = true;
    return ok(1);
  },
  '/user/changePass': ({ b, state }) => {
    const a = userAccount(state, b.id('user_id'));
    const oldPassword = b.str('old_password', { max: 200 });
    const newPassword = b.str('new_password', { max: 200 });
    if (!checkPassword(a, oldPassword)) throw badRequest('La contraseña actual no coincide');
    if (newPassword.length < 1) throw badRequest('La contraseña nueva está vacía');
    a.password = hashPassword(newPassword);
    return ok(1);
  },

  // Figures.
  '/restaurant/getTodayIndicators': ({ b, state }) => ok(indicators(state, restaurant(state, b.id('restaurant_id')).restaurant_id)),
  '/restaurant/getProfileIndicators': ({ b, state }) => ok(indicators(state, restaurant(state, b.id('restaurant_id')).restaurant_id)),
  '/restaurant/isOweningMoney': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const o = state.owing[a.restaurant_id] || { debe: 0, comisiones: 0, limite: 0 };
    return ok({ debe: o.debe, comisiones: dec(o.comisiones), limite: o.limite });
  },
  '/restaurant/getPaymentSummary': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    return ok(paymentSummary(state, a, b.flag('include_convenios', { def: 0 })));
  },
  '/restaurant/getBillingInfo': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const info = state.billing[a.restaurant_id];
    if (!info) throw badRequest('Sin datos de facturación');
    return ok(info);
  },

  // Orders.
  '/order/getRestaurantOrders': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const list = state.orders.filter((o) => o.restaurant_id === a.restaurant_id && isActive(o))
      .sort((x, y) => y.created - x.created);
    return ok(list.map((o) => V.orderRow(o, a)));
  },
  '/order/getRestaurantRecordbyDate': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const text = b.str('date', { max: 30 });
    const m = /^(\d{4})[/-](\d{1,2})[/-](\d{1,2})/.exec(text.trim());
    if (!m) throw badRequest('Fecha no válida');
    const day = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
    const list = state.orders.filter((o) => o.restaurant_id === a.restaurant_id && sameDay(o.created, day))
      .sort((x, y) => y.created - x.created);
    return ok(list.map((o) => V.orderRow(o, a)));
  },
  '/order/getRiderRecordbyOrderId': ({ b, state }) => {
    const o = findOrder(state, b.id('order_id'));
    return ok(V.orderDetail(o, restaurantOf(state, o.restaurant_id)));
  },
  '/order/getRiderRecordbyRestaurantOrderId': ({ b, state }) => {
    const rid = b.id('restaurant_id');
    let id;
    try {
      id = b.id('order_id');
    } catch (_) {
      throw badRequest('Orden no encontrada'); // free text typed in the search
    }
    const o = state.orders.find((x) => x.id === id && x.restaurant_id === rid);
    if (!o) throw badRequest('Orden no encontrada');
    return ok(V.orderDetail(o, restaurantOf(state, rid)));
  },
  '/order/restaurantResponseOrder': ({ b, state }) => {
    const o = findOrder(state, b.id('order_id'));
    const answer = b.int('hotel_accepted');
    const accepted = b.str('accepted_reason', { def: '' });
    const rejected = b.str('rejected_reason', { def: '' });
    if (answer !== 1 && answer !== 2) throw badRequest('"hotel_accepted" debe ser 1 o 2');
    if (o.hotel_accepted !== 0) throw badRequest('La orden ya fue respondida');
    o.hotel_accepted = answer;
    if (answer === 1) o.accepted_reason = accepted;
    else {
      o.rejected_reason = rejected;
      o.status = 2;
    }
    return ok(1);
  },
  '/restaurant/closePickupOrder': ({ b, state }) => {
    const o = findOrder(state, b.id('order_id'));
    if (o.delivery) throw badRequest('La orden no es para recoger');
    if (!isActive(o)) throw badRequest('La orden ya está cerrada');
    o.status = 2;
    if (o.hotel_accepted === 0) o.hotel_accepted = 1;
    return ok('Pedido entregado y archivado');
  },
  '/order/restaurantAddingEmpaque': ({ b, state }) => {
    const o = findOrder(state, b.id('order_id'));
    const amount = b.num('monto_empaque', { min: 0, max: 10000 });
    const a = restaurantOf(state, o.restaurant_id);
    if (!a || !a.bit_empaque) throw badRequest('El comercio no cobra empaque');
    o.monto_empaque = Math.round(amount * 100) / 100;
    return ok(1);
  },
  '/order/calculateServicePrice': ({ b, state }) => {
    b.id('tax_id');
    const km = b.num('km', { min: 0, max: 1000 });
    restaurant(state, b.id('restaurant_id'));
    const type = b.int('tipo_cobro', { def: 1 });
    let price = 35 + Math.max(0, km - 2) * 8;
    if (type === 3) price *= 0.8;
    price = Math.round(price * 2) / 2;
    return ok({ costo_servicio: dec(price), km: dec(km), tipo_cobro: type });
  },
  '/order/restaurantPlaceOrder': ({ b, state }) => {
    const price = b.num('price', { min: 0, max: 100000 });
    b.id('user_id');
    const a = restaurant(state, b.id('restaurant_id'));
    const instructions = b.str('instructions', { def: '' });
    const summary = b.str('accepted_reason', { def: '' });
    const distance = b.int('total_distance_between_user_and_restaurant', { def: 0, min: 0 });
    const phone = b.str('mandado_tel', { def: '', max: 40 });
    const name = b.str('mandado_nombre', { def: '', max: 200 });
    const origin = b.str('mandado_origen', { def: '', max: 500 });
    const destination = b.str('mandado_destino', { def: '', max: 500 });
    b.str('restaurant_lat', { def: '', max: 40 });
    b.str('restaurant_long', { def: '', max: 40 });
    const type = b.int('tipo_cobro', { def: 1, min: 1, max: 3 });
    const words = name.trim().split(/\s+/);
    const lineId = state.next('line');
    const o = {
      id: state.next('order'), restaurant_id: a.restaurant_id, status: 0, hotel_accepted: 1, delivery: 1, rider: null,
      payment_method_id: '0', instructions, rider_tip: 0, discount: 0, monto_empaque: 0, accepted_reason: summary,
      rejected_reason: '', created: new Date(),
      customer: { first_name: words[0] || 'Mandado', last_name: words.slice(1).join(' '), phone },
      address: { street: destination, city: a.city, lat: '', long: '', instructions },
      lines: [{ id: lineId, name: `Mandado de ${origin} a ${destination}`, quantity: 1, price, extras: [] }],
      errand: { price, tipo_cobro: type, distance, origin, destination },
    };
    state.orders.push(o);
    return ok({ order_id: o.id });
  },

  // Menu categories.
  '/restaurant/getRestaurantMenuHeaders': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const all = b.flag('include_no_actives', { def: 1 });
    const list = state.categories.filter((c) => c.restaurant_id === a.restaurant_id && (all || c.active === 1)).sort(byIndex);
    return ok(page(list, b.int('skip', { def: 0, min: 0 }), b.int('limit', { def: 1000, min: 1, max: 1000 })).map(V.category));
  },
  '/restaurant/createMenuHeader': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const own = state.categories.filter((c) => c.restaurant_id === a.restaurant_id);
    const c = {
      id: state.next('category'), restaurant_id: a.restaurant_id, image: b.str('image', { def: 'sin foto', max: 500 }),
      name: b.str('name', { max: 200 }), description: b.str('description', { def: '' }), active: b.flag('active', { def: 1 }),
      has_menu_item: b.flag('has_menu_item', { def: 0 }), created: ts(new Date()),
      index: own.reduce((m, x) => Math.max(m, x.index), 0) + 1,
    };
    b.int('index', { def: 1000 });
    state.categories.push(c);
    return top(V.category(c));
  },
  '/restaurant/updateMenuHeader': ({ b, state }) => {
    const c = find(state.categories, b.id('id'), 'Categoría');
    const image = b.str('image', { def: '', max: 500 });
    if (image) c.image = image;
    c.name = b.str('name', { max: 200 });
    c.description = b.str('description', { def: c.description });
    c.active = b.flag('active', { def: c.active });
    c.has_menu_item = b.flag('has_menu_item', { def: c.has_menu_item });
    b.int('index', { def: 0 });
    return top(V.category(c));
  },
  '/restaurant/setMenuActive': ({ b, state }) => {
    const c = find(state.categories, b.id('restaurantMenuId'), 'Categoría');
    c.active = b.flag('isActive');
    return ok(1);
  },
  '/restaurant/setOrderRestaurantMenu': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const c = find(state.categories, b.id('restaurant_menu_id'), 'Categoría');
    if (c.restaurant_id !== rid) throw badRequest('La categoría es de otro comercio');
    const list = state.categories.filter((x) => x.restaurant_id === rid).sort(byIndex);
    moveTo(list, c, b.int('index_to_set', { min: 0 }));
    return ok(1);
  },
  '/restaurant/setMenuDeleted': ({ b, state }) => {
    const c = find(state.categories, b.id('restaurantMenuId'), 'Categoría');
    state.categories = state.categories.filter((x) => x !== c);
    for (const item of state.items.filter((i) => i.category_id === c.id)) deleteItem(state, item);
    state.schedules = state.schedules.filter((s) => s.restaurant_menu_id !== c.id);
    return top(V.category(c));
  },

  // Menu items.
  '/restaurant/getRestaurantMenu': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const c = find(state.categories, b.id('restaurantMenuId'), 'Categoría');
    if (c.restaurant_id !== a.restaurant_id) throw badRequest('La categoría es de otro comercio');
    const filter = normalise(b.str('textFilterRestaurantMenu', { def: '', max: 200 }));
    const all = b.flag('include_no_actives', { def: 1 });
    const list = state.items.filter((i) => i.category_id === c.id && (all || i.active === 1)
      && (!filter || normalise(i.name).includes(filter) || normalise(i.description).includes(filter))).sort(byIndex);
    return ok(page(list, b.int('skip', { def: 0, min: 0 }), b.int('limit', { def: 1000, min: 1, max: 1000 })).map((i) => V.menuItem(i, c)));
  },
  '/restaurant/createMenuItem': ({ b, state }) => {
    const name = b.str('name', { max: 200 });
    const description = b.str('description', { def: '' });
    const price = b.num('price', { min: 0, max: 1000000 });
    const image = b.str('image', { def: 'sin foto', max: 500 });
    const active = b.flag('active', { def: 1 });
    const c = find(state.categories, b.id('restaurant_menu_id'), 'Categoría');
    const own = state.items.filter((i) => i.category_id === c.id);
    const item = {
      id: state.next('item'), category_id: c.id, restaurant_id: c.restaurant_id, name, description, price, image,
      active, out_of_order: b.flag('out_of_order', { def: 0 }), index: own.reduce((m, x) => Math.max(m, x.index), 0) + 1,
    };
    state.items.push(item);
    c.has_menu_item = 1;
    return ok({ itemid: item.id });
  },
  '/restaurant/updateMenuItem': ({ b, state }) => {
    const item = find(state.items, b.id('id'), 'Producto');
    item.name = b.str('name', { max: 200 });
    item.description = b.str('description', { def: item.description });
    item.price = b.num('price', { min: 0, max: 1000000 });
    item.active = b.flag('active', { def: item.active });
    return ok(1);
  },
  '/restaurant/setMenuItemActive': ({ b, state }) => {
    const item = find(state.items, b.id('restaurant_menu_item_id'), 'Producto');
    item.active = b.flag('isActive');
    return ok(1);
  },
  '/restaurant/setOrderRestaurantMenuItem': ({ b, state }) => {
    const categoryId = b.id('restaurant_menu_id');
    const item = find(state.items, b.id('restaurant_menu_item_id'), 'Producto');
    if (item.category_id !== categoryId) throw badRequest('El producto es de otra categoría');
    const list = state.items.filter((i) => i.category_id === categoryId).sort(byIndex);
    moveTo(list, item, b.int('index_to_set', { min: 0 }));
    return ok(1);
  },
  '/restaurant/setMenuItemDeleted': ({ b, state }) => {
    const item = find(state.items, b.id('restaurant_menu_item_id'), 'Producto');
    deleteItem(state, item);
    const c = state.categories.find((x) => x.id === item.category_id);
    if (c && !state.items.some((i) => i.category_id === c.id)) c.has_menu_item = 0;
    return ok(1);
  },

  // Extras.
  '/restaurant/getRestaurantMenuExtra': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const item = find(state.items, b.id('itemid'), 'Producto');
    if (item.restaurant_id !== a.restaurant_id) throw badRequest('El producto es de otro comercio');
    const all = b.flag('include_no_actives', { def: 1 });
    const list = state.sections.filter((s) => s.item_id === item.id && (all || s.active === 1)).sort((x, y) => x.id - y.id);
    return ok(list.map((s) => V.section(s, state.extraItems.filter((e) => e.section_id === s.id && (all || e.active === 1)).sort((x, y) => x.id - y.id))));
  },
  '/restaurant/createMenuExtraSection': ({ b, state }) => {
    const name = b.str('name', { max: 200 });
    const a = restaurant(state, b.id('restaurant_id'));
    const active = b.flag('active', { def: 1 });
    const item = find(state.items, b.id('restaurant_menu_item_id'), 'Producto');
    if (item.restaurant_id !== a.restaurant_id) throw badRequest('El producto es de otro comercio');
    const s = {
      id: state.next('section'), item_id: item.id, restaurant_id: a.restaurant_id, name, description: '',
      required: b.flag('required', { def: 0 }), active, out_of_order: b.flag('out_of_order', { def: 0 }),
    };
    state.sections.push(s);
    return ok({ id: s.id });
  },
  '/restaurant/updateMenuExtraSection': ({ b, state }) => {
    const s = find(state.sections, b.id('id'), 'Sección');
    s.name = b.str('name', { max: 200 });
    s.active = b.flag('active', { def: s.active });
    s.required = b.flag('required', { def: s.required });
    s.out_of_order = b.flag('out_of_order', { def: s.out_of_order });
    return ok(1);
  },
  '/restaurant/setMenuExtraSectionRequired': ({ b, state }) => {
    const s = find(state.sections, b.id('id'), 'Sección');
    s.required = b.flag('required');
    return ok(1);
  },
  '/restaurant/setMenuExtraSectionDeleted': ({ b, state }) => {
    const s = find(state.sections, b.id('restaurantMenuExtraSectionId'), 'Sección');
    state.sections = state.sections.filter((x) => x !== s);
    state.extraItems = state.extraItems.filter((e) => e.section_id !== s.id);
    return ok(1);
  },
  '/restaurant/createMenuExtraItem': ({ b, state }) => {
    const name = b.str('name', { max: 200 });
    const price = b.num('price', { min: 0, max: 1000000 });
    const active = b.flag('active', { def: 1 });
    const s = find(state.sections, b.id('restaurant_menu_extra_section_id'), 'Sección');
    const e = { id: state.next('extraItem'), section_id: s.id, name, price, active, out_of_order: b.flag('out_of_order', { def: 0 }) };
    state.extraItems.push(e);
    return ok({ id: e.id });
  },
  '/restaurant/updateMenuExtraItem': ({ b, state }) => {
    const e = find(state.extraItems, b.id('id'), 'Extra');
    e.name = b.str('name', { max: 200 });
    e.price = b.num('price', { min: 0, max: 1000000 });
    e.active = b.flag('active', { def: e.active });
    return ok(1);
  },
  '/restaurant/setMenuExtraItemDeleted': ({ b, state }) => {
    const e = find(state.extraItems, b.id('restaurantMenuExtraItemId'), 'Extra');
    state.extraItems = state.extraItems.filter((x) => x !== e);
    return ok(1);
  },

  // Menu schedules.
  '/restaurantmenuschedules/getTimingByRestaurantMenuId': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const cid = b.id('restaurant_menu_id');
    return ok(state.schedules.filter((s) => s.restaurant_id === rid && s.restaurant_menu_id === cid).sort((x, y) => x.id - y.id).map(V.schedule));
  },
  '/restaurantmenuschedules/setTimingDay': ({ b, state }) => {
    const id = b.id('id', { def: 0 });
    let day = '';
    if (b.has('day')) {
      day = b.str('day', { max: 20 });
      if (day && !WEEK.includes(day)) throw badRequest('"day" no es un día de la semana');
    }
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const c = find(state.categories, b.id('restaurant_menu_id'), 'Categoría');
    if (c.restaurant_id !== rid) throw badRequest('La categoría es de otro comercio');
    const from = time(b, 'avaible_at');
    const to = time(b, 'avaible_to');
    const active = b.flag('active', { def: 1 });
    let s;
    if (id === 0) {
      s = { id: state.next('schedule'), restaurant_id: rid, restaurant_menu_id: c.id };
      state.schedules.push(s);
    } else {
      s = find(state.schedules, id, 'Horario');
    }
    Object.assign(s, { day, avaible_at: from, avaible_to: to, active });
    return ok(V.schedule(s));
  },
  '/restaurantmenuschedules/setTimingDayOnOff': ({ b, state }) => {
    const s = find(state.schedules, b.id('id'), 'Horario');
    s.active = b.flag('active');
    return ok(1);
  },
  '/restaurantmenuschedules/deleteTiming': ({ b, state }) => {
    const s = find(state.schedules, b.id('id'), 'Horario');
    state.schedules = state.schedules.filter((x) => x !== s);
    return ok(1);
  },

  // Opening hours.
  '/restauranttiming/getTimingByRestaurantId': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    return ok((state.timings[rid] || []).map(V.timing));
  },
  '/restauranttiming/getTimingByDayRestaurantId': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const { bare } = weekday(b, 'day');
    const t = (state.timings[rid] || []).find((d) => d.day.replace(/^_+/, '') === bare);
    if (!t) throw badRequest('Sin horario para ese día');
    // A day off is not a working day: the menu schedules cannot use it.
    if (t.day.startsWith('_')) throw badRequest('El día no es laborable');
    return ok(V.timing(t));
  },
  '/restauranttiming/setTimingDay': ({ b, state }) => {
    const { day, bare } = weekday(b, 'day');
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const opening = time(b, 'opening_time');
    const closing = time(b, 'closing_time');
    const days = state.timings[rid] || (state.timings[rid] = []);
    let t = days.find((d) => d.day.replace(/^_+/, '') === bare);
    if (!t) {
      t = { day, restaurant_id: rid };
      days.push(t);
    }
    t.opening_time = opening;
    t.closing_time = closing;
    return ok([V.timing(t)]);
  },
  '/restauranttiming/setTimingDayOff': ({ b, state }) => {
    const { bare } = weekday(b, 'day');
    const a = restaurant(state, b.id('restaurant_id'));
    const working = b.flag('online');
    const t = (state.timings[a.restaurant_id] || []).find((d) => d.day.replace(/^_+/, '') === bare);
    if (!t) throw badRequest('Sin horario para ese día');
    t.day = working ? bare : '_' + bare;
    a.online = state.timings[a.restaurant_id].some((d) => !d.day.startsWith('_')) ? 1 : 0;
    return ok(1);
  },

  // Ratings.
  '/restaurantrating/getRestaurantReviews': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const from = b.int('startedrow', { def: 0, min: 0 });
    const to = b.int('endedrow', { def: 15, min: 0 });
    return ok((state.ratings[rid] || []).slice(from, Math.max(from, to)));
  },

  // Saved addresses.
  '/address/getAddressbyUserId': ({ b, state }) => {
    const uid = b.id('user_id');
    return ok(page(addressesOf(state, uid), b.int('skip', { def: 0, min: 0 }), b.int('limit', { def: 10, min: 1, max: 100 })).map(V.address));
  },
  '/address/getAddressbyUserIdandText': ({ b, state }) => {
    const uid = b.id('user_id');
    const text = normalise(b.str('text', { def: '', max: 200 }).trim());
    const list = addressesOf(state, uid).filter((a) => !text
      || [a.street, a.apartment, a.city, a.instructions, a.contact_phone].some((f) => normalise(f).includes(text)));
    return ok(page(list, b.int('skip', { def: 0, min: 0 }), b.int('limit', { def: 10, min: 1, max: 100 })).map(V.address));
  },
  '/address/createAddress': ({ b, state }) => {
    const a = {
      apartment: b.str('apartment', { def: '' }), city: b.str('city', { def: '' }), country: b.str('country', { def: '' }),
      defaultAddress: b.flag('defaultAddress', { def: 0 }), instructions: b.str('instructions', { def: '' }),
      lat: b.num('lat', { min: -90, max: 90 }), long: b.num('long', { min: -180, max: 180 }), state: b.str('state', { def: '' }),
      street: b.str('street', { max: 500 }), user_id: b.id('user_id'),
      zip: typeof b.raw('zip') === 'number' ? String(b.int('zip', { min: 0 })) : b.str('zip', { def: '', max: 20 }),
      contact_phone: b.str('contact_phone', { def: '', max: 40 }),
    };
    userAccount(state, a.user_id);
    a.id = state.next('address');
    if (a.defaultAddress) for (const x of state.addresses) if (x.user_id === a.user_id) x.defaultAddress = 0;
    state.addresses.push(a);
    return ok(V.address(a));
  },
  '/address/deleteAddress': ({ b, state }) => {
    const a = find(state.addresses, b.id('id'), 'Dirección');
    state.addresses = state.addresses.filter((x) => x !== a);
    return ok([V.address(a)]);
  },
  '/address/setDefaultAddress': ({ b, state }) => {
    const a = find(state.addresses, b.id('id'), 'Dirección');
    const uid = b.id('user_id');
    if (a.user_id !== uid) throw badRequest('La dirección es de otro usuario');
    for (const x of state.addresses) if (x.user_id === uid) x.defaultAddress = x === a ? 1 : 0;
    return ok([V.address(a)]);
  },

  // Restaurant location.
  '/restaurantlocation/getRestaurantLocation': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    const l = state.locations[rid];
    if (!l) throw badRequest('Sin ubicación');
    return ok(V.location(l));
  },
  '/restaurantlocation/setRestaurantLocation': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const lat = b.num('lat', { min: -90, max: 90 });
    const long = b.num('long', { min: -180, max: 180 });
    const keep = (key, old) => {
      const v = b.str(key, { def: '.', max: 200 });
      return v === '.' || v === '' ? old : v;
    };
    const old = state.locations[a.restaurant_id] || { city: '', state: '', country: '', street: '', zip: 0 };
    const zip = b.int('zip', { def: 0, min: 0 });
    const l = {
      restaurant_id: a.restaurant_id, lat, long, city: keep('city', old.city), state: keep('state', old.state),
      country: keep('country', old.country), street: keep('street', old.street), zip: zip || old.zip,
    };
    state.locations[a.restaurant_id] = l;
    a.latitud = String(lat);
    a.longitud = String(long);
    return ok(V.location(l));
  },

  // Coupons.
  '/restaurantcoupon/createCoupon': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const c = Object.assign({ id: state.next('coupon'), restaurant_id: a.restaurant_id }, couponFields(b));
    state.coupons.push(c);
    return ok(V.coupon(c));
  },
  '/restaurantcoupon/updateCoupon': ({ b, state }) => {
    const c = find(state.coupons, b.id('id'), 'Cupón');
    Object.assign(c, couponFields(b));
    return ok(V.coupon(c));
  },
  '/restaurantcoupon/getCouponsbyRestaurantId': ({ b, state }) => {
    const rid = restaurant(state, b.id('restaurant_id')).restaurant_id;
    return ok(state.coupons.filter((c) => c.restaurant_id === rid).sort((x, y) => y.id - x.id).map(V.coupon));
  },
  '/restaurantcoupon/deleteCoupon': ({ b, state }) => {
    const c = find(state.coupons, b.id('id'), 'Cupón');
    state.coupons = state.coupons.filter((x) => x !== c);
    state.couponUses = state.couponUses.filter((u) => u.coupon_id !== c.id);
    return ok(V.coupon(c));
  },
  '/restaurantcoupon/closeCoupon': ({ b, state }) => {
    const c = find(state.coupons, b.id('id'), 'Cupón');
    c.expire_date = ts(new Date(Date.now() - 1000)).slice(0, 19);
    return ok(V.coupon(c));
  },
  '/couponused/getCouponsUsedById': ({ b, state }) => {
    const id = b.id('coupon_id');
    return ok(state.couponUses.filter((u) => u.coupon_id === id).sort((x, y) => (x.created < y.created ? 1 : -1)).map(V.couponUse));
  },

  // Benefits.
  '/benefits/getBenefits': ({ b, state }) => {
    const tax = b.id('tax_id');
    const role = b.str('role', { max: 20 });
    return ok(state.benefits.filter((x) => x.tax_id === tax && x.role === role).map(V.benefit));
  },
  '/benefits/deleteBenefits': ({ b, state }) => {
    const x = find(state.benefits, b.id('id'), 'Beneficio');
    state.benefits = state.benefits.filter((e) => e !== x);
    return ok([V.benefit(x)]);
  },
  '/benefits/setBenefit': ({ b, state }) => {
    const id = b.id('id', { def: 0 });
    const fields = {
      tax_id: b.id('tax_id'), role: b.str('role', { max: 20 }), commerce: b.str('commerce', { def: '', max: 200 }),
      benefit: b.str('benefit', { def: '' }), image: b.str('image', { def: '', max: 500 }), cover: b.str('cover', { def: '', max: 500 }),
      other_field: b.str('other_field', { def: '', max: 200 }), contact: b.str('contact', { def: '', max: 40 }),
      lat: b.str('lat', { def: '', max: 40 }), long: b.str('long', { def: '', max: 40 }), expire_date: b.str('expire_date', { def: '', max: 40 }),
    };
    if (!['user', 'rider', 'hotel'].includes(fields.role)) throw badRequest('"role" debe ser user, rider o hotel');
    let x;
    if (id === 0) {
      x = { id: state.next('benefit') };
      state.benefits.push(x);
    } else {
      x = find(state.benefits, id, 'Beneficio');
    }
    Object.assign(x, fields);
    return ok(V.benefit(x));
  },

  // Payments.
  '/taxpaymentinfo/getPaymentInfo': ({ b, state }) => {
    const info = state.paymentInfo[b.id('tax_id')];
    if (!info) throw badRequest('Sin datos de pago para la ciudad');
    return ok(info);
  },
  '/transaction/createTransaction': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const t = {
      id: state.next('transaction'), restaurant_id: a.restaurant_id, rider_user_id: b.id('rider_user_id', { def: 0 }),
      note: b.str('note', { def: '' }), amount: b.num('amount', { min: 0, max: 10000000 }), pay_via: b.str('pay_via', { def: '', max: 40 }),
      type: b.str('type', { def: '', max: 40 }), stripe_payment: b.str('stripe_payment', { def: '', max: 200 }),
      last_created: b.str('last_created', { def: '', max: 40 }), created: ts(new Date()),
    };
    state.transactions.push(t);
    const owing = state.owing[a.restaurant_id];
    if (owing) {
      owing.comisiones = Math.max(0, Math.round((owing.comisiones - t.amount) * 100) / 100);
      if (owing.comisiones === 0) owing.debe = 0;
    }
    return top({ transaction_id: t.id, data: { id: t.id, amount: dec(t.amount), created: t.created } });
  },
  '/transaction/billingRequest': ({ b, state }) => {
    const a = restaurant(state, b.id('restaurant_id'));
    const r = { restaurant_id: a.restaurant_id, created: ts(new Date()) };
    for (const k of ['name', 'amount', 'email_facturacion', 'rfc', 'razon_social', 'direccion', 'cp', 'ciudad', 'correoFacturacion', 'regimen']) {
      r[k] = b.str(k, { def: '', max: 500 });
    }
    state.billingRequests.push(r);
    return ok(1);
  },

  // Versions and notifications.
  '/versions/getActualVersion': ({ b, state }) => {
    const name = b.str('app_name', { max: 200 });
    return ok({ id: 1, app_name: name, version_code: state.versions.store_version_code, required_update: state.versions.required_update });
  },
  '/notifications/getNotifications': ({ b, state }) => {
    const tax = b.id('tax_id');
    const uid = b.id('user_id');
    const list = state.notifications.filter((n) => n.tax_id === tax && n.isRestaurant === 1 && (n.user_id === 0 || n.user_id === uid))
      .sort((x, y) => y.id - x.id);
    return ok(list.map(V.notification));
  },
  '/notifications/createNotification': ({ b, state }) => {
    const n = {
      id: state.next('notification'), tax_id: b.id('tax_id'), user_id: b.id('user_id'), title: b.str('title', { max: 200 }),
      body: b.str('body'), isUser: b.flag('isUser', { def: 0 }), isRider: b.flag('isRider', { def: 0 }),
      isRestaurant: b.flag('isRestaurant', { def: 0 }), created: ts(new Date()), tag: b.str('tag', { def: '', max: 100 }),
    };
    state.notifications.push(n);
    return ok(V.notification(n));
  },
};

function addressesOf(state, uid) {
  return state.addresses.filter((a) => a.user_id === uid).sort((x, y) => y.defaultAddress - x.defaultAddress || x.id - y.id);
}

function deleteItem(state, item) {
  state.items = state.items.filter((i) => i !== item);
  const sections = state.sections.filter((s) => s.item_id === item.id).map((s) => s.id);
  state.sections = state.sections.filter((s) => s.item_id !== item.id);
  state.extraItems = state.extraItems.filter((e) => !sections.includes(e.section_id));
}

// A coupon's last valid day arrives as yyyy-MM-dd; it stays valid to its end.
function couponFields(b) {
  const code = b.str('coupon_code', { max: 50 });
  const discount = b.int('discount', { min: 0, max: 100 });
  const expire = b.str('expire_date', { max: 40 }).trim();
  if (!/^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2})?)?/.test(expire)) throw badRequest('"expire_date" no es una fecha yyyy-MM-dd');
  return {
    coupon_code: code,
    discount,
    expire_date: expire.length === 10 ? `${expire}T23:59:59` : expire.replace(' ', 'T'),
    type: b.str('type', { def: 'Ambos', max: 40 }),
    limit_users: b.int('limit_users', { min: 0, max: 1000000 }),
    visible: b.flag('visible', { def: 1 }),
  };
}

// ---- uploads -------------------------------------------------------------

const UPLOADS = {
  '/image/restaurantImage': { part: 'image', target: 'logo' },
  '/image/restaurantImageCover': { part: 'cover', target: 'cover' },
  '/image/menu': { part: 'img', target: 'item' },
};

function upload(path, form, state, images, sniffImage) {
  const spec = UPLOADS[path];
  const idText = (form.fields.id || '').trim();
  if (!/^\d{1,15}$/.test(idText)) throw badRequest('Falta "id"');
  const id = Number(idText);
  const file = form.files[spec.part];
  if (!file || file.data.length === 0) throw badRequest(`Falta el archivo "${spec.part}"`);
  const kind = sniffImage(file.data);
  if (!kind) throw badRequest('El archivo no es una imagen');
  const n = state.next('upload');
  let target;
  let key;
  let newPath;
  if (spec.target === 'item') {
    target = find(state.items, id, 'Producto');
    key = 'image';
    newPath = `/images/uploads/menu/${id}-${n}.${kind.ext}`;
  } else {
    target = restaurant(state, id);
    key = spec.target === 'logo' ? 'image' : 'cover_image';
    newPath = `/images/uploads/restaurants/${id}/${spec.target}-${n}.${kind.ext}`;
  }
  if (target[key] && target[key].startsWith('/images/uploads/')) images.dropUpload(target[key]);
  images.putUpload(newPath, Buffer.from(file.data), kind.type);
  target[key] = newPath;
  return ok({ image: newPath });
}

module.exports = { routes, UPLOADS, upload, isActive, restaurantOf };

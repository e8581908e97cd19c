'use strict';

// Records as the platform writes them in its replies: ids and flags as JSON
// integers, order amounts as texts with two decimals, coordinates that the app
// reads strictly as decimals written with a fraction.

const { dec } = require('./json');
const { orderTotals, money, ts } = require('./data');

function account(a) {
  return {
    tax_id: a.tax_id,
    city: a.city,
    user_id: a.user_id,
    restaurant_id: a.restaurant_id,
    name: a.name,
    phone: a.phone,
    email: a.email,
    image: a.image,
    cover_image: a.cover_image,
    device_token: '',
    block: a.block,
    online: a.online,
    callcenter: a.callcenter,
    bit_empaque: a.bit_empaque,
    latitud: a.latitud,
    longitud: a.longitud,
    allowPayOnline: a.allowPayOnline,
    has_agreement: a.has_agreement,
    subrole: a.subrole,
  };
}

function customerName(o) {
  return `${o.customer.first_name} ${o.customer.last_name}`.trim();
}

function orderRow(o, restaurant) {
  const t = orderTotals(o);
  return {
    id: o.id,
    name: customerName(o),
    image: restaurant ? restaurant.image : '',
    created: ts(o.created),
    price: money(t.price),
    rider_tip: money(o.rider_tip),
    raduvere_fee: money(t.fee),
    wallet_payment: money(o.wallet_payment || 0),
    hotel_accepted: o.hotel_accepted,
    delivery: o.delivery,
    raduvere: o.delivery,
    assigned: o.rider ? 1 : 0,
    payment_method_id: o.payment_method_id,
    status: o.status,
  };
}

function orderDetail(o, restaurant) {
  const t = orderTotals(o);
  const r = restaurant || {};
  return {
    id: o.id,
    restaurant: {
      id: r.restaurant_id,
      name: r.name || '',
      speciality: r.speciality || '',
      phone: r.phone || '',
      image: r.image || '',
      restaurant_location: { lat: r.latitud || '', long: r.longitud || '' },
      currency: r.currency || { code: 'MXN', symbol: '$' },
    },
    user_info: { first_name: o.customer.first_name, last_name: o.customer.last_name, phone: o.customer.phone },
    user_address: o.address
      ? { lat: o.address.lat, long: o.address.long, street: o.address.street, city: o.address.city, instructions: o.address.instructions }
      : null,
    riderOrder: o.rider
      ? { rider: { id: o.rider.id, first_name: o.rider.first_name, last_name: o.rider.last_name, phone: o.rider.phone, profile_img: o.rider.profile_img } }
      : null,
    rider_tip: money(o.rider_tip),
    monto_empaque: money(o.monto_empaque),
    sub_total: money(t.sub),
    discount: money(o.discount),
    restaurant_fee_payment: money(t.commission),
    price: money(t.price),
    payment_method_id: o.payment_method_id,
    raduvere_fee: money(t.fee),
    instructions: o.instructions,
    status: o.status,
    hotel_accepted: o.hotel_accepted,
    accepted_reason: o.accepted_reason,
    rejected_reason: o.rejected_reason,
    created: ts(o.created),
    OrderDetails: o.lines.map((l) => ({
      id: l.id,
      order_id: o.id,
      name: l.name,
      quantity: l.quantity,
      price: money(l.price),
      OrderMenuExtraItems: l.extras.map((e) => ({
        id: e.id, order_menu_item_id: l.id, name: e.name, quantity: e.quantity, price: money(e.price),
      })),
    })),
  };
}

// The "-newOrder" payload's order.
function orderEvent(o, restaurant) {
  const row = orderRow(o, restaurant);
  return Object.assign({ order_id: o.id, restaurant_id: o.restaurant_id }, row);
}

function category(c) {
  return {
    id: c.id, name: c.name, description: c.description, created: c.created, restaurant_id: c.restaurant_id,
    image: c.image, active: c.active, has_menu_item: c.has_menu_item, index: c.index,
  };
}

function menuItem(i, cat) {
  return {
    menuid: i.category_id, menu: cat ? cat.name : '', itemid: i.id, name: i.name, description: i.description,
    price: dec(i.price), image: i.image, active: i.active, out_of_order: i.out_of_order,
  };
}

function extraItem(e) {
  return { sectionid: e.section_id, id: e.id, name: e.name, price: dec(e.price), active: e.active };
}

function section(s, items) {
  return {
    id: s.id, name: s.name, description: s.description, restaurant_id: s.restaurant_id, required: s.required,
    active: s.active, items: items.map(extraItem),
  };
}

function schedule(s) {
  return {
    id: s.id, restaurant_id: s.restaurant_id, restaurant_menu_id: s.restaurant_menu_id, day: s.day,
    avaible_at: s.avaible_at, avaible_to: s.avaible_to, active: s.active,
  };
}

function timing(t) {
  return { day: t.day, opening_time: t.opening_time, closing_time: t.closing_time, restaurant_id: t.restaurant_id };
}

function address(a) {
  return {
    id: a.id, street: a.street, apartment: a.apartment, city: a.city, state: a.state, zip: a.zip, country: a.country,
    lat: dec(a.lat), long: dec(a.long), instructions: a.instructions, defaultAddress: a.defaultAddress,
    user_id: a.user_id, contact_phone: a.contact_phone,
  };
}

function location(l) {
  return {
    restaurant_id: l.restaurant_id, lat: dec(l.lat), long: dec(l.long), city: l.city, state: l.state,
    country: l.country, street: l.street, zip: l.zip,
  };
}

function coupon(c) {
  return {
    id: c.id, restaurant_id: c.restaurant_id, coupon_code: c.coupon_code, discount: c.discount,
    expire_date: c.expire_date, type: c.type, limit_users: c.limit_users, visible: c.visible,
  };
}

function couponUse(u) {
  return { order_id: u.order_id, coupon_id: u.coupon_id, created: u.created };
}

function benefit(b) {
  return {
    id: b.id, tax_id: b.tax_id, commerce: b.commerce, benefit: b.benefit, role: b.role, other_field: b.other_field,
    contact: b.contact, lat: b.lat, long: b.long, expire_date: b.expire_date, image: b.image, cover: b.cover,
  };
}

function notification(n) {
  return {
    id: n.id, tax_id: n.tax_id, user_id: n.user_id, title: n.title, body: n.body, isUser: n.isUser,
    isRider: n.isRider, isRestaurant: n.isRestaurant, created: n.created, tag: n.tag,
  };
}

module.exports = {
  account, orderRow, orderDetail, orderEvent, category, menuItem, section, extraItem, schedule, timing,
  address, location, coupon, couponUse, benefit, notification,
};

'use strict';

// The demo data: two restaurants of Puebla, their menus, orders and figures.
// buildState() makes a fresh copy; every mutation of the server works on it.

const crypto = require('crypto');

function pad2(n) {
  return String(n).padStart(2, '0');
}

// Backend timestamps: local wall-clock time written the way the platform does.
function ts(date) {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}T${pad2(date.getHours())}:${pad2(date.getMinutes())}:${pad2(date.getSeconds())}.000Z`;
}

function sameDay(a, b) {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

function dateOnly(date) {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

function money(n) {
  return (Math.round(n * 100) / 100).toFixed(2);
}

function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  return { salt, hash: crypto.scryptSync(String(password), salt, 32) };
}

function checkPassword(account, password) {
  if (typeof password !== 'string' || !account.password) return false;
  const h = crypto.scryptSync(password, account.password.salt, 32);
  return crypto.timingSafeEqual(h, account.password.hash);
}

// Small deterministic generator, so that the history is the same on every start.
function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WEEK = ['Lunes', 'Martes', 'Miercoles', 'Jueves', 'Viernes', 'Sabado', 'Domingo'];

const CUSTOMERS = [
  { first_name: 'María Fernanda', last_name: 'López Hernández', phone: '2221002030',
    address: { street: 'Av. Reforma 1520, Col. Centro', city: 'Puebla', lat: '19.0451', long: '-98.2067', instructions: 'Tocar el timbre del portón negro' } },
  { first_name: 'José Luis', last_name: 'García Méndez', phone: '2221114455',
    address: { street: 'Calle 14 Sur 3102, Col. Volcanes', city: 'Puebla', lat: '19.0322', long: '-98.2011', instructions: 'Departamento 4, segundo piso' } },
  { first_name: 'Guadalupe', last_name: 'Sánchez Ortiz', phone: '2223338899',
    address: { street: 'Blvd. Atlixco 2501, Col. Belisario Domínguez', city: 'Puebla', lat: '19.0398', long: '-98.2285', instructions: 'Dejar con el vigilante' } },
  { first_name: 'Alejandro', last_name: 'Morales Vega', phone: '2224447766',
    address: { street: 'Av. Juárez 2915, Col. La Paz', city: 'Puebla', lat: '19.0539', long: '-98.2233', instructions: 'Casa con fachada amarilla' } },
  { first_name: 'Ximena', last_name: 'Rivera Castillo', phone: '2225556677',
    address: { street: 'Calle 31 Poniente 1109, Col. Chula Vista', city: 'Puebla', lat: '19.0349', long: '-98.2144', instructions: '' } },
  { first_name: 'Ricardo', last_name: 'Hernández Pérez', phone: '2226661122',
    address: { street: 'Privada 5 de Mayo 12, Barrio de Analco', city: 'Puebla', lat: '19.0410', long: '-98.1918', instructions: 'Llamar al llegar' } },
];

const RIDERS = [
  { id: 871, first_name: 'Jorge', last_name: 'Ramírez Cruz', phone: '2225550101', profile_img: '/images/riders/871.png' },
  { id: 872, first_name: 'Luis Ángel', last_name: 'Martínez Soto', phone: '2225550102', profile_img: '/images/riders/872.png' },
  { id: 873, first_name: 'Diana', last_name: 'Flores Rojas', phone: '2225550103', profile_img: '/images/riders/873.png' },
];

const MENU_57 = [
  { name: 'Tacos', description: 'Tacos en tortilla de maíz hecha a mano, con cebolla, cilantro y salsa de la casa.', active: 1,
    items: [
      { name: 'Taco al pastor', description: 'Carne de cerdo adobada al trompo con piña.', price: 22, extras: 'taco' },
      { name: 'Taco de suadero', description: 'Suadero dorado en su jugo.', price: 24, extras: 'taco' },
      { name: 'Taco de bistec', description: 'Bistec de res a la plancha.', price: 25, extras: 'taco' },
      { name: 'Taco campechano', description: 'Bistec con longaniza y chicharrón.', price: 26, extras: 'taco' },
      { name: 'Orden de 5 tacos al pastor', description: 'Cinco tacos al pastor con cebolla asada y limones.', price: 100, extras: 'taco' },
    ] },
  { name: 'Quesadillas y gringas', description: 'Con queso Oaxaca derretido en tortilla de harina o de maíz.', active: 1,
    items: [
      { name: 'Quesadilla de queso Oaxaca', description: 'Tortilla de maíz con queso Oaxaca.', price: 45, extras: 'quesadilla' },
      { name: 'Gringa de pastor', description: 'Tortilla de harina con pastor y queso gratinado.', price: 65, extras: 'quesadilla' },
      { name: 'Quesadilla de chicharrón prensado', description: 'Chicharrón prensado en salsa verde con queso.', price: 50, extras: 'quesadilla' },
    ] },
  { name: 'Tortas', description: 'En pan de la panadería del barrio, con aguacate, frijoles y chipotle.', active: 1,
    items: [
      { name: 'Torta de milanesa', description: 'Milanesa de res empanizada.', price: 85, extras: 'torta' },
      { name: 'Torta cubana', description: 'Milanesa, pierna, salchicha, huevo y queso.', price: 110, extras: 'torta' },
    ] },
  { name: 'Bebidas', description: 'Aguas frescas del día y refrescos.', active: 1,
    items: [
      { name: 'Agua de horchata', description: 'Preparada en casa con canela.', price: 30, extras: 'agua' },
      { name: 'Agua de jamaica', description: 'Flor de jamaica natural.', price: 30, extras: 'agua' },
      { name: 'Refresco de vidrio', description: '355 ml, varios sabores.', price: 25 },
    ] },
  { name: 'Postres', description: 'Dulces caseros.', active: 1,
    items: [
      { name: 'Flan napolitano', description: 'Con cajeta.', price: 40 },
      { name: 'Arroz con leche', description: 'Con canela y pasas.', price: 35, active: 0 },
    ] },
  { name: 'Especiales de temporada', description: 'Chiles en nogada de julio a septiembre.', active: 0, items: [] },
];

const MENU_58 = [
  { name: 'Comida corrida', description: 'Sopa, guisado del día y agua fresca.', active: 1,
    items: [
      { name: 'Menú del día', description: 'Sopa de fideo, arroz y guisado.', price: 95 },
      { name: 'Mole poblano con pollo', description: 'Con arroz y tortillas.', price: 120 },
    ] },
  { name: 'Antojitos', description: 'Chalupas, molotes y memelas.', active: 1,
    items: [
      { name: 'Orden de chalupas', description: 'Cuatro chalupas verdes y rojas.', price: 60 },
    ] },
];

const EXTRAS = {
  taco: [
    { name: 'Salsa', description: 'Elige tu salsa', required: 1,
      items: [['Salsa verde', 0], ['Salsa roja', 0], ['Salsa de habanero', 5]] },
    { name: 'Extras', description: 'Para acompañar', required: 0,
      items: [['Queso extra', 10], ['Piña extra', 5], ['Cebolla asada', 5]] },
  ],
  quesadilla: [
    { name: 'Tortilla', description: 'Tipo de tortilla', required: 1, items: [['Maíz', 0], ['Harina', 5]] },
    { name: 'Extras', description: 'Para acompañar', required: 0, items: [['Aguacate', 15], ['Champiñones', 12]] },
  ],
  torta: [
    { name: 'Chile', description: 'Chile de la torta', required: 1, items: [['Chipotle', 0], ['Jalapeño', 0], ['Sin chile', 0]] },
  ],
  agua: [
    { name: 'Tamaño', description: 'Tamaño del vaso', required: 1, items: [['Medio litro', 0], ['Litro', 15]] },
  ],
};

const REVIEWS = [
  [5, '¡Los mejores tacos al pastor de Puebla! Llegaron calientitos.'],
  [5, 'Muy buen servicio, la salsa de habanero está buenísima.'],
  [4, 'Ricos, pero tardó un poco la entrega.'],
  [5, 'La gringa de pastor es espectacular.'],
  [3, 'Faltaron los limones, lo demás bien.'],
  [5, 'Siempre pido aquí los viernes, nunca fallan.'],
  [4, 'Buena porción y buen precio.'],
  [5, 'El agua de horchata sabe a casera.'],
  [2, 'La torta llegó fría.'],
  [5, 'Excelente atención por teléfono.'],
  [4, 'Muy sabroso el suadero.'],
  [5, 'Todo perfecto, gracias.'],
  [4, 'La quesadilla de chicharrón, muy recomendable.'],
  [5, 'Repartidor muy amable y el pedido completo.'],
  [3, 'Bien, aunque un poco caro el envío.'],
  [5, 'Los campechanos son mis favoritos.'],
  [5, 'Empaque muy bien cuidado.'],
  [4, 'Rico el flan napolitano.'],
];

const ADDRESS_BOOK = [
  ['Av. Reforma 1520, Col. Centro', 'María Fernanda López', '2221002030', '19.0451', '-98.2067'],
  ['Calle 14 Sur 3102, Col. Volcanes', 'José Luis García', '2221114455', '19.0322', '-98.2011'],
  ['Blvd. Atlixco 2501, Col. Belisario Domínguez', 'Guadalupe Sánchez', '2223338899', '19.0398', '-98.2285'],
  ['Av. Juárez 2915, Col. La Paz', 'Alejandro Morales', '2224447766', '19.0539', '-98.2233'],
  ['Calle 31 Poniente 1109, Col. Chula Vista', 'Ximena Rivera', '2225556677', '19.0349', '-98.2144'],
  ['Privada 5 de Mayo 12, Barrio de Analco', 'Ricardo Hernández', '2226661122', '19.0410', '-98.1918'],
  ['Av. 11 Sur 4701, Col. Prados Agua Azul', 'Oficina Contable Ruiz', '2227001122', '19.0215', '-98.2102'],
  ['Calle 3 Oriente 201, Col. Centro', 'Hotel Casona Poblana', '2222324252', '19.0426', '-98.1962'],
  ['Blvd. 5 de Mayo 3510, Col. Anzures', 'Farmacia San Rafael', '2222100300', '19.0571', '-98.1846'],
  ['Av. Las Torres 1203, Col. Granjas San Isidro', 'Taller Mecánico Hermanos Díaz', '2222456789', '19.0139', '-98.1785'],
  ['Calle 16 de Septiembre 4502, Col. Huexotitla', 'Escuela Primaria Benito Juárez', '2222403030', '19.0291', '-98.2056'],
  ['Av. Hermanos Serdán 270, Col. Amor', 'Consultorio Dra. Patricia Luna', '2222309900', '19.0656', '-98.2230'],
  ['Calle 25 Oriente 8, Col. El Carmen', 'Papelería La Estrella', '2222378811', '19.0343', '-98.1998'],
  ['Av. Nacional 15, Col. Jesús García', 'Bodega Abarrotes Don Chucho', '2222861540', '19.0712', '-98.1935'],
  ['Calle 2 Norte 1006, Barrio de San Francisco', 'Galería Talavera', '2222423390', '19.0471', '-98.1903'],
  ['Blvd. Norte 2214, Col. Villa San Alejandro', 'Gimnasio Fuerza Total', '2222308877', '19.0701', '-98.2038'],
  ['Av. Zaragoza 503, Col. La Rosa', 'Estética Bella Luz', '2222845566', '19.0608', '-98.1821'],
  ['Calle 9 Sur 1507, Col. Centro', 'Notaría Pública 12', '2222421212', '19.0385', '-98.2033'],
  ['Av. San Claudio s/n, Ciudad Universitaria', 'Facultad de Ingeniería', '2222295500', '19.0016', '-98.2021'],
  ['Calle 43 Poniente 502, Col. Gabriel Pastor', 'Florería Las Margaritas', '2222453344', '19.0280', '-98.2093'],
  ['Av. Independencia 1201, Col. Bugambilias', 'Lavandería Burbujas', '2222663300', '19.0189', '-98.1958'],
  ['Calle 8 Norte 1802, Col. Xanenetla', 'Iglesia de Xanenetla', '2222329080', '19.0517', '-98.1908'],
  ['Periférico Ecológico 3905, Col. Lomas de Angelópolis', 'Oficinas Corporativo Angelópolis', '2222259000', '19.0004', '-98.2479'],
];

function buildState(options = {}) {
  const now = options.now ? new Date(options.now) : new Date();
  const ids = {
    order: 10100, line: 50000, extra: 80000, category: 200, item: 1000, section: 3000, extraItem: 4000,
    schedule: 600, address: 900, coupon: 70, couponUse: 500, benefit: 40, notification: 120,
    transaction: 9000, upload: 1,
  };
  const next = (k) => ++ids[k];
  const images = options.images;
  const img = (path, kind, seed) => (images ? images.demo(path, kind, seed) : path);

  const state = {
    ids,
    next,
    accounts: [],
    orders: [],
    categories: [],
    items: [],
    sections: [],
    extraItems: [],
    schedules: [],
    timings: {},
    ratings: {},
    addresses: [],
    locations: {},
    coupons: [],
    couponUses: [],
    benefits: [],
    notifications: [],
    transactions: [],
    billingRequests: [],
    paymentInfo: {},
    billing: {},
    owing: {},
    riders: RIDERS.map((r) => Object.assign({}, r)),
    customers: CUSTOMERS,
    versions: {
      windows_version: options.windowsVersion || '2.0.63',
      store_version_code: 63,
      required_update: 0,
    },
    builtAt: now,
  };
  const password = options.password || 'demo1234';

  RIDERS.forEach((r, i) => img(r.profile_img, 'avatar', 20 + i));

  const account = (a) => {
    state.accounts.push(Object.assign({
      password: hashPassword(password), closed: false, device_token: '', subrole: '',
      currency: { code: 'MXN', symbol: '$' },
    }, a));
  };
  account({
    email: 'demo@zorpraduvere.com', user_id: 301, restaurant_id: 57, tax_id: 3, city: 'Puebla',
    name: 'Taquería El Fogón', speciality: 'Tacos al pastor y antojitos poblanos', phone: '2221234567',
    image: img('/images/restaurants/57/logo.png', 'logo', 0), cover_image: img('/images/restaurants/57/cover.png', 'cover', 5),
    block: 0, online: 1, callcenter: '2229876543', bit_empaque: 1, latitud: '19.0433', longitud: '-98.1981',
    allowPayOnline: 1, has_agreement: 1,
  });
  account({
    email: 'bloqueado@zorpraduvere.com', user_id: 302, restaurant_id: 58, tax_id: 3, city: 'Puebla',
    name: 'Cocina Doña Lupe', speciality: 'Comida corrida poblana', phone: '2227654321',
    image: img('/images/restaurants/58/logo.png', 'logo', 3), cover_image: img('/images/restaurants/58/cover.png', 'cover', 2),
    block: 1, online: 0, callcenter: '2229876543', bit_empaque: 0, latitud: '19.0475', longitud: '-98.2080',
    allowPayOnline: 1, has_agreement: 0,
  });

  // Menus.
  const buildMenu = (restaurantId, menu, seedBase) => {
    menu.forEach((cat, ci) => {
      const category = {
        id: next('category'), restaurant_id: restaurantId, name: cat.name, description: cat.description,
        created: ts(new Date(now.getTime() - (200 - ci) * 86400000)), image: 'sin foto', active: cat.active,
        has_menu_item: cat.items.length ? 1 : 0, index: ci + 1,
      };
      state.categories.push(category);
      cat.items.forEach((it, ii) => {
        const item = {
          id: next('item'), category_id: category.id, restaurant_id: restaurantId, name: it.name,
          description: it.description, price: it.price, active: it.active === undefined ? 1 : it.active,
          out_of_order: 0, index: ii + 1, image: '',
        };
        item.image = img(`/images/menu/${item.id}.png`, 'item', seedBase + ci * 7 + ii);
        state.items.push(item);
        for (const sec of EXTRAS[it.extras] || []) {
          const section = {
            id: next('section'), item_id: item.id, restaurant_id: restaurantId, name: sec.name,
            description: sec.description, required: sec.required, active: 1, out_of_order: 0,
          };
          state.sections.push(section);
          for (const [name, price] of sec.items) {
            state.extraItems.push({ id: next('extraItem'), section_id: section.id, name, price, active: 1, out_of_order: 0 });
          }
        }
      });
    });
  };
  buildMenu(57, MENU_57, 1);
  buildMenu(58, MENU_58, 4);

  // Menu schedules: tacos every day in the evening, desserts on weekends.
  const catByName = (rid, name) => state.categories.find((c) => c.restaurant_id === rid && c.name === name);
  const schedule = (cat, day, from, to, active) => state.schedules.push({
    id: next('schedule'), restaurant_id: cat.restaurant_id, restaurant_menu_id: cat.id, day, avaible_at: from, avaible_to: to, active,
  });
  schedule(catByName(57, 'Tacos'), '', '13:00:00', '23:00:00', 1);
  schedule(catByName(57, 'Postres'), 'Sabado', '12:00:00', '20:00:00', 1);
  schedule(catByName(57, 'Postres'), 'Domingo', '12:00:00', '20:00:00', 1);
  schedule(catByName(57, 'Bebidas'), 'Lunes', '09:00:00', '12:00:00', 0);
  schedule(catByName(58, 'Comida corrida'), '', '13:00:00', '17:00:00', 1);

  // Opening hours; Tuesday is the day off.
  state.timings[57] = WEEK.map((day) => ({
    day: day === 'Martes' ? '_Martes' : day,
    opening_time: day === 'Domingo' ? '12:00:00' : '13:00:00',
    closing_time: day === 'Viernes' || day === 'Sabado' ? '23:00:00' : '22:00:00',
    restaurant_id: 57,
  }));
  state.timings[58] = WEEK.map((day) => ({
    day: '_' + day, opening_time: '13:00:00', closing_time: '17:00:00', restaurant_id: 58,
  }));

  // Orders: two weeks of history, then today's closed and active orders.
  const rand = rng(57);
  const menu57 = state.items.filter((i) => i.restaurant_id === 57 && i.active === 1);
  const makeLines = (count) => {
    const lines = [];
    for (let k = 0; k < count; k++) {
      const item = menu57[Math.floor(rand() * menu57.length)];
      const quantity = 1 + Math.floor(rand() * 3);
      lines.push(makeLine(state, item, quantity, k));
    }
    return lines;
  };
  const makeOrder = (fields) => {
    const o = Object.assign({
      id: next('order'), restaurant_id: 57, status: 2, hotel_accepted: 1, delivery: 1, rider: null,
      payment_method_id: '0', instructions: '', rider_tip: 0, discount: 0, monto_empaque: 0,
      accepted_reason: '', rejected_reason: '', errand: null,
    }, fields);
    state.orders.push(o);
    return o;
  };
  for (let daysAgo = 14; daysAgo >= 1; daysAgo--) {
    const count = 3 + Math.floor(rand() * 4);
    for (let k = 0; k < count; k++) {
      const created = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysAgo, 13 + Math.floor((k * 9) / count), Math.floor(rand() * 60), Math.floor(rand() * 60));
      const customer = CUSTOMERS[Math.floor(rand() * CUSTOMERS.length)];
      const delivery = rand() < 0.75 ? 1 : 0;
      const rejected = rand() < 0.08;
      makeOrder({
        customer, address: delivery ? customer.address : null, delivery, created,
        lines: makeLines(1 + Math.floor(rand() * 3)),
        hotel_accepted: rejected ? 2 : 1,
        rejected_reason: rejected ? 'Se terminó el producto' : '',
        rider: delivery && !rejected ? RIDERS[Math.floor(rand() * RIDERS.length)] : null,
        payment_method_id: rand() < 0.4 ? '1' : '0',
        rider_tip: delivery && rand() < 0.5 ? 10 : 0,
        monto_empaque: rand() < 0.3 ? 8 : 0,
      });
    }
  }
  const earlier = (minutes) => new Date(now.getTime() - minutes * 60000);
  makeOrder({ customer: CUSTOMERS[3], address: CUSTOMERS[3].address, created: earlier(150), lines: makeLines(2), rider: RIDERS[1], payment_method_id: '1' });
  makeOrder({ customer: CUSTOMERS[4], address: null, delivery: 0, created: earlier(100), lines: makeLines(1) });

  // Active orders, oldest first.
  const lineOf = (name, quantity, extras) => makeLine(state, state.items.find((i) => i.restaurant_id === 57 && i.name === name), quantity, 0, extras);
  makeOrder({ // a pickup order that is ready for the customer
    customer: CUSTOMERS[5], address: null, delivery: 0, status: 1, created: earlier(50),
    lines: [lineOf('Torta cubana', 1, ['Chipotle']), lineOf('Refresco de vidrio', 1)],
    accepted_reason: 'Lista en 15 minutos', monto_empaque: 5,
  });
  makeOrder({ // accepted, courier on the way
    customer: CUSTOMERS[1], address: CUSTOMERS[1].address, status: 1, created: earlier(40), rider: RIDERS[0],
    lines: [lineOf('Orden de 5 tacos al pastor', 2, ['Salsa verde', 'Cebolla asada']), lineOf('Agua de jamaica', 2, ['Litro'])],
    payment_method_id: '1', rider_tip: 15, monto_empaque: 10, instructions: 'Sin cebolla, por favor', accepted_reason: 'Con gusto',
  });
  makeOrder({ // accepted, still waiting for a courier
    customer: CUSTOMERS[2], address: CUSTOMERS[2].address, status: 0, created: earlier(25),
    lines: [lineOf('Gringa de pastor', 2, ['Harina', 'Aguacate']), lineOf('Agua de horchata', 1, ['Medio litro'])],
    discount: 13, accepted_reason: '',
  });
  makeOrder({ // new pickup order
    customer: CUSTOMERS[4], address: null, delivery: 0, status: 0, hotel_accepted: 0, created: earlier(8),
    lines: [lineOf('Quesadilla de queso Oaxaca', 3, ['Maíz']), lineOf('Flan napolitano', 1)],
  });
  makeOrder({ // new delivery order
    customer: CUSTOMERS[0], address: CUSTOMERS[0].address, status: 0, hotel_accepted: 0, created: earlier(2),
    lines: [lineOf('Taco al pastor', 6, ['Salsa de habanero', 'Piña extra']), lineOf('Taco de suadero', 4, ['Salsa roja']), lineOf('Agua de horchata', 2, ['Litro'])],
    instructions: 'Traer cambio de $500', rider_tip: 20,
  });

  // History, addition: some customers paid part of a past order from their wallet.
  state.orders.filter((o) => o.status === 2 && o.hotel_accepted === 1 && o.id % 5 === 0).forEach((o) => { o.wallet_payment = 10; });

  // Reviews, newest first.
  state.ratings[57] = REVIEWS.map(([star, comment], i) => ({
    star, comment, created: ts(new Date(now.getTime() - (i * 19 + 3) * 3600000)),
  }));
  state.ratings[58] = [{ star: 4, comment: 'Rico mole, como el de casa.', created: ts(new Date(now.getTime() - 30 * 86400000)) }];

  // Saved addresses of the demo account.
  ADDRESS_BOOK.forEach(([street, contact, phone, lat, long], i) => state.addresses.push({
    id: next('address'), user_id: 301, street, apartment: '', city: 'Puebla', state: 'Puebla', zip: '72000',
    country: 'México', lat: Number(lat), long: Number(long), instructions: contact, defaultAddress: i === 0 ? 1 : 0,
    contact_phone: phone,
  }));

  state.locations[57] = { restaurant_id: 57, lat: 19.0433, long: -98.1981, city: 'Puebla', state: 'Puebla', country: 'México', street: 'Calle 5 de Mayo 410, Centro', zip: 72000 };
  state.locations[58] = { restaurant_id: 58, lat: 19.0475, long: -98.208, city: 'Puebla', state: 'Puebla', country: 'México', street: 'Av. 7 Poniente 1302, Centro', zip: 72000 };

  // Coupons and their uses.
  const dayEnd = (offsetDays) => {
    const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offsetDays);
    return `${dateOnly(d)}T23:59:59`;
  };
  const coupon = (code, discount, expire, limit, visible) => {
    const c = { id: next('coupon'), restaurant_id: 57, coupon_code: code, discount, expire_date: expire, type: 'Ambos', limit_users: limit, visible };
    state.coupons.push(c);
    return c;
  };
  const history = state.orders.filter((o) => o.hotel_accepted === 1 && o.status === 2);
  const uses = (c, n) => {
    for (let k = 0; k < n && k < history.length; k++) {
      const o = history[(c.id * 7 + k * 5) % history.length];
      state.couponUses.push({ id: next('couponUse'), coupon_id: c.id, order_id: o.id, created: ts(new Date(o.created.getTime() + 60000)) });
    }
  };
  uses(coupon('FOGON10', 10, dayEnd(30), 100, 1), 6);
  uses(coupon('TAQUIZA20', 20, dayEnd(10), 15, 0), 2);
  uses(coupon('BIENVENIDA15', 15, dayEnd(-5), 50, 1), 9);
  coupon('AMIGOS25', 25, dayEnd(60), 10, 0);

  // Benefits of the city: the restaurant's own, other businesses' and the platform's.
  const benefit = (b) => state.benefits.push(Object.assign({
    id: next('benefit'), tax_id: 3, other_field: 'Puebla', lat: '', long: '', image: '', cover: '',
  }, b));
  const bimg = (n) => img(`/images/benefits/${n}.png`, 'benefit', n);
  const bcover = (n) => img(`/images/benefits/${n}-cover.png`, 'benefitcover', n + 2);
  benefit({ commerce: 'Taquería El Fogón', benefit: '2x1 en tacos al pastor los martes', role: 'user', contact: '2221234567', lat: '19.0433', long: '-98.1981', expire_date: dayEnd(20), image: bimg(1), cover: bcover(1) });
  benefit({ commerce: 'Taquería El Fogón', benefit: 'Agua fresca gratis en pedidos de más de $250', role: 'user', contact: '2221234567', lat: '19.0433', long: '-98.1981', expire_date: dayEnd(3), image: bimg(2) });
  benefit({ commerce: 'Taquería El Fogón', benefit: 'Refresco gratis para repartidores en la comida', role: 'rider', contact: '2221234567', lat: '19.0433', long: '-98.1981', expire_date: dayEnd(45), image: bimg(3) });
  benefit({ commerce: 'Pizzería Don Nico', benefit: '15% de descuento en pizzas familiares', role: 'user', contact: '2224001122', expire_date: dayEnd(15), image: bimg(4) });
  benefit({ commerce: 'Distribuidora La Central', benefit: '10% de descuento en insumos para taquerías', role: 'hotel', contact: '2222112233', lat: '19.0612', long: '-98.1874', expire_date: dayEnd(40), image: bimg(5), cover: bcover(5) });
  benefit({ commerce: 'Empaques Gómez', benefit: 'Bolsas y contenedores con 12% de descuento', role: 'hotel', contact: '2222334455', expire_date: dayEnd(2), image: bimg(6) });
  benefit({ commerce: 'Tortillería La Poblana', benefit: 'Kilo de tortilla a precio de mayoreo', role: 'hotel', contact: '2222556677', expire_date: dayEnd(-3), image: bimg(7) });

  // Platform notifications, newest last here (the reply puts the newest first).
  const note = (title, body, hoursAgo, fields) => state.notifications.push(Object.assign({
    id: next('notification'), tax_id: 3, user_id: 0, title, body, isUser: 0, isRider: 0, isRestaurant: 1,
    created: ts(new Date(now.getTime() - hoursAgo * 3600000)), tag: '',
  }, fields || {}));
  note('Bienvenido a Zorp Raduvere', 'Ya puedes recibir pedidos desde la aplicación de escritorio.', 240);
  note('Corte semanal', 'Tu corte de comisiones de la semana ya está disponible en tu balance.', 120);
  note('Día de muertos', 'Prepara tu menú de temporada: los clientes buscan pan de muerto y chocolate.', 72);
  note('Nuevo horario de soporte', 'El centro de atención ahora responde de 9:00 a 23:00 horas.', 30);
  note('Promoción de fin de semana', 'Los comercios con cupón activo aparecen primero este sábado y domingo.', 5);
  note('Aviso para Cocina Doña Lupe', 'Tu cuenta tiene un adeudo pendiente.', 2, { user_id: 302 });

  state.paymentInfo[3] = {
    id: 1, tax_id: 3,
    instructions_header: 'Realiza tu pago de comisiones por transferencia o depósito a cualquiera de estas cuentas. Usa tu número de comercio como referencia.',
    card1_account_holder: 'Zorp Raduvere Puebla S.A. de C.V.', card1_account_number: '0000 1111 2222',
    card1_clabe_number: '000 000 0000 0000 0001', card1_card_number: '0000 0000 0000 0001',
    card2_account_holder: 'Zorp Raduvere Puebla S.A. de C.V.', card2_account_number: '0000 3333 4444',
    card2_clabe_number: '000 000 0000 0000 0002', card2_card_number: '0000 0000 0000 0002',
    instructions_footer: 'Envía tu comprobante al centro de atención; tu pago se refleja en un máximo de 24 horas hábiles.',
  };
  state.billing[57] = {
    name: 'Taquería El Fogón', email_facturacion: 'facturas@elfogon.example', rfc: 'FOG010203AB1',
    razon_social: 'Taquería El Fogón S. de R.L. de C.V.', direccion: 'Calle 5 de Mayo 410, Centro, Puebla, Pue.',
    cp: '72000', ciudad: 'Puebla', correoFacturacion: 'contabilidad@elfogon.example', regimen: '601 - General de Ley Personas Morales',
  };
  state.billing[58] = { name: 'Cocina Doña Lupe', email_facturacion: '', rfc: '', razon_social: '', direccion: '', cp: '', ciudad: 'Puebla', correoFacturacion: '', regimen: '' };
  // Two earlier commission payments by card of restaurant 57, one per weekly cut.
  for (const weeks of [2, 1]) {
    const cut = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 7 * weeks, 18, 0, 0);
    const cutText = ts(cut).slice(0, 19).replace('T', ' ');
    state.transactions.push({
      id: next('transaction'), restaurant_id: 57, rider_user_id: 0, note: `Pago de comisiones, con fecha de corte ${cutText}`,
      amount: weeks === 2 ? 912.4 : 788.0, pay_via: 'stripe', type: 'restaurant', stripe_payment: `pi_demo_${weeks}`,
      last_created: cutText, created: ts(new Date(cut.getTime() + 3600000)),
    });
  }
  // The blocked restaurant's week: cash orders only, whose commissions it collected and still
  // owes. Its own generator, so that restaurant 57's demo data stays as it was.
  const rand58 = rng(58);
  const menu58 = state.items.filter((i) => i.restaurant_id === 58 && i.active === 1);
  for (let daysAgo = 6; daysAgo >= 1; daysAgo--) {
    for (let k = 0; k < 4; k++) {
      const created = new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysAgo, 13 + k, Math.floor(rand58() * 60), Math.floor(rand58() * 60));
      const customer = CUSTOMERS[Math.floor(rand58() * CUSTOMERS.length)];
      const lines = [];
      const count = 2 + Math.floor(rand58() * 2);
      for (let l = 0; l < count; l++) lines.push(makeLine(state, menu58[Math.floor(rand58() * menu58.length)], 2 + Math.floor(rand58() * 3), l));
      makeOrder({
        restaurant_id: 58, customer, address: customer.address, created, lines,
        rider: RIDERS[Math.floor(rand58() * RIDERS.length)], payment_method_id: '0',
      });
    }
  }
  state.owing[57] = { debe: 0, comisiones: 845.5, limite: 1500 };
  // What the blocked restaurant owes is what its balance asks it to pay: the two answers agree.
  state.owing[58] = { debe: 1, comisiones: -paymentBalance(paymentFigures(state, 58, true)), limite: 1500 };

  return state;
}

// One order line from a menu item, with the named extras (or the first choice
// of each required section).
function makeLine(state, item, quantity, k, extraNames) {
  const lineId = state.next('line');
  const sections = state.sections.filter((s) => s.item_id === item.id);
  const extras = [];
  for (const s of sections) {
    const choices = state.extraItems.filter((e) => e.section_id === s.id);
    const chosen = extraNames
      ? choices.filter((e) => extraNames.includes(e.name))
      : s.required && choices.length ? [choices[(k + item.id) % choices.length]] : [];
    for (const e of chosen) {
      extras.push({ id: state.next('extra'), order_menu_item_id: lineId, name: e.name, quantity, price: e.price });
    }
  }
  return { id: lineId, name: item.name, quantity, price: item.price, extras };
}

function orderTotals(o) {
  let sub = 0;
  for (const l of o.lines) {
    sub += l.quantity * l.price;
    for (const e of l.extras) sub += e.quantity * e.price;
  }
  const fee = o.errand ? 0 : o.delivery ? 35 : 0;
  const commission = Math.round(sub * 0.1 * 100) / 100;
  const price = o.errand ? o.errand.price : sub + o.monto_empaque + fee + o.rider_tip - o.discount;
  return { sub, fee, commission, price };
}

// The figures of a restaurant's current cut (its closed orders of the last 7 days), as plain
// numbers; the balance page's summary is made of them.
function paymentFigures(state, restaurantId, includeAgreements) {
  const since = new Date(Date.now() - 7 * 86400000);
  const orders = state.orders.filter((o) => o.restaurant_id === restaurantId && o.status === 2 && o.created >= since
    && (includeAgreements || !o.errand || o.errand.tipo_cobro !== 3));
  const done = orders.filter((o) => o.hotel_accepted === 1);
  const cancelled = orders.filter((o) => o.hotel_accepted === 2);
  const card = done.filter((o) => o.payment_method_id !== '0');
  const cash = done.filter((o) => o.payment_method_id === '0');
  const round = (n) => Math.round(n * 100) / 100;
  const sum = (list, f) => round(list.reduce((s, o) => s + f(o), 0));
  const sub = (o) => orderTotals(o).sub + o.monto_empaque;
  const comision = sum(done, (o) => orderTotals(o).commission);
  const ingresoTarjeta = sum(card, sub);
  return {
    total_servicios: orders.length,
    servicios: done.length,
    servicios_tarjeta: card.length,
    servicios_efectivo: cash.length,
    ingreso: sum(done, sub),
    ingreso_tarjeta: ingresoTarjeta,
    ingreso_efectivo: sum(cash, sub),
    comision,
    IVA_de_comision: round(comision * 0.16),
    monto_tarjeta: sum(card, (o) => orderTotals(o).price),
    retencion_ISR: round(ingresoTarjeta * 0.01),
    retencion_IVA: round(ingresoTarjeta * 0.08),
    impuestoaplicable: 1,
    canceledorders: cancelled.length,
    totalcanceledorders: sum(cancelled, (o) => orderTotals(o).price),
    details: done.slice().sort((x, y) => y.created - x.created).map((o) => ({
      restaurant_id: restaurantId,
      order: o.id,
      subtotal: round(sub(o)),
      comision: orderTotals(o).commission,
      created: ts(o.created),
    })),
  };
}

// The cut's balance as the application works it out: positive is in the restaurant's favour,
// negative is what it pays.
function paymentBalance(f) {
  return round2(f.ingreso_tarjeta - (f.comision + f.IVA_de_comision + f.retencion_ISR + f.retencion_IVA + f.totalcanceledorders));
}

function round2(n) {
  return Math.round(n * 100) / 100;
}

module.exports = {
  buildState, makeLine, orderTotals, checkPassword, hashPassword, ts, sameDay, dateOnly, money, WEEK,
  paymentFigures, paymentBalance,
};

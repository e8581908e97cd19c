'use strict';

// The menu of each restaurant as the menu pages change it and read it back: categories,
// items with their photos, extras, the order of both lists and the menu schedules.
const test = require('node:test');
const assert = require('node:assert/strict');
const { startServer, stopServer, post } = require('./helpers');

let server;
test.before(async () => { server = await startServer(); });
test.after(async () => { await stopServer(server); });
test.beforeEach(async () => { await post(server, '/demo/reset', {}); });

const headers = async (rid) => (await post(server, '/restaurant/getRestaurantMenuHeaders', { restaurant_id: rid, include_no_actives: 1, skip: 0, limit: 1000 })).json.data;
const items = async (cid, rid = 57) => (await post(server, '/restaurant/getRestaurantMenu', {
  restaurant_id: rid, restaurantMenuId: cid, textFilterRestaurantMenu: '', skip: 0, limit: 1000, include_no_actives: 1,
})).json.data;

test('a new category, item, photo and extra are read back, in the restaurant\'s own menu only', async () => {
  const created = await post(server, '/restaurant/createMenuHeader', {
    restaurant_id: 57, image: 'sin foto', name: 'Desayunos', description: 'De 8 a 12', active: 0, has_menu_item: 0, index: 1000,
  });
  assert.equal(created.status, 200);
  const cid = created.json.id;
  const list = await headers(57);
  assert.deepEqual(list.at(-1), Object.assign({}, list.at(-1), { id: cid, name: 'Desayunos', active: 0, has_menu_item: 0 }));
  assert.ok(!(await headers(58)).some((c) => c.id === cid));

  await post(server, '/restaurant/createMenuItem', {
    name: 'Chilaquiles', description: 'Verdes', price: 89.5, image: 'sin foto', active: 1, restaurant_menu_id: cid, out_of_order: 0,
  });
  const [item] = await items(cid);
  assert.deepEqual([item.name, item.price, item.image, item.menuid], ['Chilaquiles', 89.5, 'sin foto', cid]);
  assert.equal((await headers(57)).find((c) => c.id === cid).has_menu_item, 1);

  // The photo is served back at the path the item now carries.
  const png = Buffer.from(await (await fetch(server.url + '/images/menu/1001.png')).arrayBuffer());
  const fd = new FormData();
  fd.append('id', String(item.itemid));
  fd.append('folderPath', '1');
  fd.append('img', new Blob([png]), 'foto.png');
  assert.equal((await fetch(server.url + '/image/menu', { method: 'PUT', body: fd })).status, 200);
  const [withPhoto] = await items(cid);
  const served = await fetch(server.url + withPhoto.image);
  assert.equal(served.status, 200);
  assert.ok(Buffer.from(await served.arrayBuffer()).equals(png));

  await post(server, '/restaurant/createMenuExtraSection', {
    name: 'Salsa', restaurant_id: 57, active: 1, restaurant_menu_item_id: item.itemid, required: 1, out_of_order: 0,
  });
  let [section] = (await post(server, '/restaurant/getRestaurantMenuExtra', { restaurant_id: 57, itemid: item.itemid, include_no_actives: 1 })).json.data;
  await post(server, '/restaurant/createMenuExtraItem', { name: 'Verde', price: 0.0, active: 1, restaurant_menu_extra_section_id: section.id, out_of_order: 0 });
  [section] = (await post(server, '/restaurant/getRestaurantMenuExtra', { restaurant_id: 57, itemid: item.itemid, include_no_actives: 1 })).json.data;
  assert.deepEqual([section.name, section.required, section.items.map((e) => e.name)], ['Salsa', 1, ['Verde']]);
});

test('a drop index is the place before which the row lands, counted before the move', async () => {
  const ids = async () => (await headers(57)).map((c) => c.id);
  const start = await ids();
  // The first of the list to the end: the list's length.
  await post(server, '/restaurant/setOrderRestaurantMenu', { restaurant_id: 57, restaurant_menu_id: start[0], index_to_set: start.length });
  assert.deepEqual(await ids(), [...start.slice(1), start[0]]);
  // The last back to the top: 0.
  await post(server, '/restaurant/setOrderRestaurantMenu', { restaurant_id: 57, restaurant_menu_id: start[0], index_to_set: 0 });
  assert.deepEqual(await ids(), start);
  // One down: its final place plus one.
  await post(server, '/restaurant/setOrderRestaurantMenu', { restaurant_id: 57, restaurant_menu_id: start[0], index_to_set: 2 });
  assert.deepEqual((await ids()).slice(0, 2), [start[1], start[0]]);

  const cid = start[0];
  const itemIds = async () => (await items(cid)).map((i) => i.itemid);
  const before = await itemIds();
  await post(server, '/restaurant/setOrderRestaurantMenuItem', { restaurant_menu_id: cid, restaurant_menu_item_id: before[1], index_to_set: 0 });
  assert.deepEqual(await itemIds(), [before[1], before[0], ...before.slice(2)]);
});

test('schedules: the whole week, one day, and days off refused by the day lookup', async () => {
  const cid = (await headers(57))[0].id;
  const set = await post(server, '/restaurantmenuschedules/setTimingDay', {
    id: 0, day: null, restaurant_id: 57, restaurant_menu_id: cid, avaible_at: '09:00:00', avaible_to: '12:00:00', active: 0,
  });
  assert.equal(set.status, 200);
  assert.deepEqual([set.json.data.day, set.json.data.active], ['', 0]);
  await post(server, '/restaurantmenuschedules/setTimingDay', {
    id: set.json.data.id, day: 'Lunes', restaurant_id: 57, restaurant_menu_id: cid, avaible_at: '13:00:00', avaible_to: '15:00:00', active: 1,
  });
  const list = (await post(server, '/restaurantmenuschedules/getTimingByRestaurantMenuId', { restaurant_id: 57, restaurant_menu_id: cid })).json.data;
  assert.deepEqual(list.find((s) => s.id === set.json.data.id), Object.assign({}, list.find((s) => s.id === set.json.data.id),
    { day: 'Lunes', avaible_at: '13:00:00', avaible_to: '15:00:00', active: 1 }));

  const monday = await post(server, '/restauranttiming/getTimingByDayRestaurantId', { restaurant_id: 57, day: 'Lunes' });
  assert.deepEqual([monday.status, monday.json.data.opening_time, monday.json.data.closing_time], [200, '13:00:00', '22:00:00']);
  const tuesday = await post(server, '/restauranttiming/getTimingByDayRestaurantId', { restaurant_id: 57, day: 'Martes' });
  assert.equal(tuesday.status, 400);
  const wholeWeek = await post(server, '/restauranttiming/getTimingByDayRestaurantId', { restaurant_id: 57, day: '' });
  assert.equal(wholeWeek.status, 400);
});

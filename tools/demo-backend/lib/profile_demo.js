'use strict';

// Demo control of the profile pages: a new platform notification for the restaurants of a
// city, newer than every other, so that the dashboard's bell has something to count and the
// notifications page something new to show.

const { badRequest } = require('./http_util');
const { ts } = require('./data');
const V = require('./views');

function notify(ctx, body) {
  const { state } = ctx;
  const taxId = body.id('tax_id', { def: 3 });
  const title = body.str('title', { def: 'Aviso de la plataforma', max: 200 }).trim();
  const text = body.str('body', { def: 'Revisa las novedades de tu comercio en la aplicación.', max: 2000 }).trim();
  if (!title || !text) throw badRequest('"title" y "body" no pueden ir vacíos');
  const n = {
    id: state.next('notification'), tax_id: taxId, user_id: 0, title, body: text, isUser: 0, isRider: 0,
    isRestaurant: 1, created: ts(new Date()), tag: '',
  };
  state.notifications.push(n);
  return { ok: true, notification: V.notification(n) };
}

module.exports = { notify };

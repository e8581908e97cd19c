'use strict';

// A stand-in of the maps web services for the demo: place autocomplete, place details and
// geocoding (forward and reverse) over a few places of Puebla, and short map links that
// redirect to a full map address, as a shared link does.
//
//   GET /maps/api/place/autocomplete/json?input&location&radius&strictbounds&language&key
//   GET /maps/api/place/details/json?key&place_id
//   GET /maps/api/geocode/json?key&address            (an address, or "lat,lng")
//   GET /maps/l/<code>                                 302 to a map address (see LINKS)
//   GET /maps/place/..., /maps/@...                    the map page a link ends on
//
// Every web-service request needs a non-empty "key" (else REQUEST_DENIED, as the real
// service answers). The key is never written anywhere: the request log shows "***".

const { HttpError, redact } = require('./http_util');

const PLACES = [
  ['demo-angelopolis', 'Centro Comercial Angelópolis', 'Blvd. del Niño Poblano 2510', '', 'Reserva Territorial Atlixcáyotl', '72830', 19.0306, -98.2330],
  ['demo-zocalo', 'Zócalo de Puebla', 'Av. 16 de Septiembre', '2', 'Centro Histórico', '72000', 19.0433, -98.1983],
  ['demo-catedral', 'Catedral de Puebla', 'Av. 16 de Septiembre', '', 'Centro Histórico', '72000', 19.0427, -98.1985],
  ['demo-estrella', 'Estrella de Puebla', 'Vía Atlixcáyotl', '2501', 'Reserva Territorial Atlixcáyotl', '72820', 19.0253, -98.2398],
  ['demo-fuertes', 'Fuertes de Loreto y Guadalupe', 'Calz. de los Fuertes', '', 'Rincón del Bosque', '72290', 19.0566, -98.1874],
  ['demo-parian', 'Mercado El Parián', 'Calle 6 Norte', '400', 'Centro Histórico', '72000', 19.0449, -98.1929],
  ['demo-analco', 'Barrio de Analco', 'Calle 5 Oriente', '600', 'Barrio de Analco', '72500', 19.0405, -98.1915],
  ['demo-paz', 'Colonia La Paz', 'Av. Juárez', '2915', 'La Paz', '72160', 19.0533, -98.2231],
  ['demo-volcanes', 'Colonia Volcanes', 'Calle 14 Sur', '3102', 'Volcanes', '72410', 19.0322, -98.2011],
  ['demo-chulavista', 'Colonia Chula Vista', 'Calle 31 Poniente', '1109', 'Chula Vista', '72420', 19.0349, -98.2144],
  ['demo-huexotitla', 'Colonia Huexotitla', 'Calle 25 Poniente', '1508', 'Huexotitla', '72534', 19.0384, -98.2110],
  ['demo-animas', 'Plaza Las Ánimas', 'Blvd. Atlixco', '3308', 'Las Ánimas', '72400', 19.0448, -98.2358],
  ['demo-cu', 'Ciudad Universitaria BUAP', 'Av. San Claudio', '', 'Jardines de San Manuel', '72570', 19.0031, -98.2026],
  ['demo-hospital', 'Hospital Universitario de Puebla', 'Calle 13 Sur', '2901', 'Volcanes', '72410', 19.0337, -98.2044],
  ['demo-mercado5', 'Mercado 5 de Mayo', 'Calle 3 Norte', '1000', 'Centro', '72000', 19.0498, -98.2003],
  ['demo-laureles', 'Colonia Los Laureles', 'Calle Mangos', '8', 'Los Laureles', '72150', 19.0602, -98.2155],
].map(([id, name, route, number, colonia, zip, lat, lng]) => ({
  place_id: `ChIJ${id}`, name, route, number, colonia, zip, lat, lng,
}));

const LINKS = {
  // code: where it leads (a map address under this server)
  angelopolis: () => `/maps/place/${encodeURIComponent('Centro Comercial Angelópolis').replace(/%20/g, '+')}/@19.0306,-98.2330,17z/data=!3m1!4b1`,
  coordenadas: () => '/maps/@19.0512,-98.2101,16z',
  lugar: () => '/maps/@19.0566,-98.1874,15z/data=!4m6!3m5!1sChIJdemo-fuertes!8m2',
  cadena: () => '/maps/l/angelopolis',
  lejos: () => '/maps/@48.8584,2.2945,15z',
};

const CITY = { locality: 'Puebla', state: 'Puebla', country: 'México', zip: '72000' };
// The demo city: reverse geocoding answers inside this box only.
const BOX = { minLat: 18.90, maxLat: 19.20, minLng: -98.40, maxLng: -98.05 };

function fold(text) {
  return String(text).normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
}

function description(p) {
  const street = p.number ? `${p.route} ${p.number}` : p.route;
  return `${p.name}, ${street}, ${p.colonia}, ${CITY.locality}, Pue., ${CITY.country}`;
}

function formatted(p) {
  const street = p.number ? `${p.route} ${p.number}` : p.route;
  return `${street}, ${p.colonia}, ${p.zip} ${CITY.locality}, Pue., ${CITY.country}`;
}

function distanceKm(lat1, lng1, lat2, lng2) {
  const r = (d) => (d * Math.PI) / 180;
  const a = Math.sin(r(lat2 - lat1) / 2) ** 2 + Math.cos(r(lat1)) * Math.cos(r(lat2)) * Math.sin(r(lng2 - lng1) / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(a));
}

function components(p) {
  const list = [];
  if (p.number) list.push({ long_name: p.number, short_name: p.number, types: ['street_number'] });
  list.push({ long_name: p.route, short_name: p.route, types: ['route'] });
  list.push({ long_name: p.colonia, short_name: p.colonia, types: ['political', 'sublocality', 'sublocality_level_1'] });
  list.push({ long_name: CITY.locality, short_name: CITY.locality, types: ['locality', 'political'] });
  list.push({ long_name: CITY.state, short_name: 'Pue.', types: ['administrative_area_level_1', 'political'] });
  list.push({ long_name: CITY.country, short_name: 'MX', types: ['country', 'political'] });
  list.push({ long_name: p.zip, short_name: p.zip, types: ['postal_code'] });
  return list;
}

function geocodeResult(p) {
  return {
    address_components: components(p),
    formatted_address: formatted(p),
    geometry: { location: { lat: p.lat, lng: p.lng }, location_type: 'ROOFTOP' },
    place_id: p.place_id,
    types: ['street_address'],
  };
}

// A plausible address for any point of the demo city: the nearest known place lends its
// neighbourhood; the street and number follow the point.
function addressAt(lat, lng) {
  let nearest = PLACES[0];
  for (const p of PLACES) if (distanceKm(lat, lng, p.lat, p.lng) < distanceKm(lat, lng, nearest.lat, nearest.lng)) nearest = p;
  if (distanceKm(lat, lng, nearest.lat, nearest.lng) < 0.05) return nearest;
  const street = Math.abs(Math.round((lat - 19.0) * 500)) % 40 + 1;
  const number = String(100 + (Math.abs(Math.round(lng * 100000)) % 39) * 100);
  return {
    place_id: `ChIJdemo-${lat.toFixed(5)},${lng.toFixed(5)}`, name: '', route: `Calle ${street} Poniente`, number,
    colonia: nearest.colonia, zip: nearest.zip, lat, lng,
  };
}

class MapsService {
  constructor(record) {
    this.record = record || (() => {});
  }

  // Answers { status, json } or { status, type, data, headers } for a maps path, or null when
  // it is not one; a wrong method or an unknown path throws the server's HttpError.
  handle(method, url, base) {
    const path = url.pathname;
    if (!path.startsWith('/maps/')) return null;
    if (method !== 'GET' && method !== 'HEAD') throw new HttpError(405, 'Método no permitido');
    const q = Object.fromEntries(url.searchParams.entries());
    if (path.startsWith('/maps/api/')) {
      this.record({ method, path, query: redact(q, ['key']) });
      if (!q.key) return { status: 200, json: { status: 'REQUEST_DENIED', error_message: 'The provided API key is invalid.', results: [], predictions: [] } };
      if (path === '/maps/api/place/autocomplete/json') return { status: 200, json: this.autocomplete(q) };
      if (path === '/maps/api/place/details/json') return { status: 200, json: this.details(q) };
      if (path === '/maps/api/geocode/json') return { status: 200, json: this.geocode(q) };
      throw new HttpError(404, 'Ruta no encontrada');
    }
    const link = /^\/maps\/l\/([a-z]+)$/.exec(path);
    if (link) {
      const to = LINKS[link[1]];
      if (!to) return { status: 404, type: 'text/plain; charset=utf-8', data: 'Enlace desconocido' };
      return { status: 302, type: 'text/plain; charset=utf-8', data: '', headers: { Location: base + to() } };
    }
    if (path.startsWith('/maps/place/') || path.startsWith('/maps/@')) {
      return { status: 200, type: 'text/html; charset=utf-8', data: '<!doctype html><title>Mapa</title><p>Mapa de demostración</p>' };
    }
    throw new HttpError(404, 'Ruta no encontrada');
  }

  autocomplete(q) {
    const input = fold(q.input || '').trim();
    const [lat, lng] = String(q.location || '').split(',').map(Number);
    if (!input) return { predictions: [], status: 'INVALID_REQUEST' };
    const radiusKm = Number(q.radius || 0) / 1000;
    const strict = q.strictbounds === 'true';
    if (strict && (!Number.isFinite(lat) || !Number.isFinite(lng) || !(radiusKm > 0))) return { predictions: [], status: 'INVALID_REQUEST' };
    const words = input.split(/\s+/);
    const found = PLACES.filter((p) => {
      const text = fold(description(p));
      if (!words.every((w) => text.includes(w))) return false;
      return !strict || distanceKm(lat, lng, p.lat, p.lng) <= radiusKm;
    }).slice(0, 5);
    return {
      predictions: found.map((p) => ({
        description: description(p),
        place_id: p.place_id,
        structured_formatting: { main_text: p.name, secondary_text: description(p).slice(p.name.length + 2) },
        types: ['establishment', 'point_of_interest'],
      })),
      status: found.length ? 'OK' : 'ZERO_RESULTS',
    };
  }

  details(q) {
    const p = PLACES.find((x) => x.place_id === q.place_id);
    if (!p) return { status: 'NOT_FOUND' };
    return {
      result: { place_id: p.place_id, name: p.name, formatted_address: formatted(p), geometry: { location: { lat: p.lat, lng: p.lng } } },
      status: 'OK',
    };
  }

  geocode(q) {
    const address = String(q.address || '').trim();
    const coords = /^(-?\d+(?:\.\d+)?),(-?\d+(?:\.\d+)?)$/.exec(address);
    if (coords) {
      const lat = Number(coords[1]);
      const lng = Number(coords[2]);
      if (lat < BOX.minLat || lat > BOX.maxLat || lng < BOX.minLng || lng > BOX.maxLng) return { results: [], status: 'ZERO_RESULTS' };
      return { results: [geocodeResult(addressAt(lat, lng))], status: 'OK' };
    }
    const text = fold(address);
    if (!text) return { results: [], status: 'INVALID_REQUEST' };
    const p = PLACES.find((x) => fold(x.name) === text) || PLACES.find((x) => fold(description(x)).includes(text));
    if (!p) return { results: [], status: 'ZERO_RESULTS' };
    return { results: [geocodeResult(p)], status: 'OK' };
  }
}

module.exports = { MapsService, PLACES, LINKS };

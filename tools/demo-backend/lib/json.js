'use strict';

// JSON.stringify writes 35.0 as 35, but some readers of the app accept a
// coordinate only when it is written with a fraction. Wrap such a number in
// Dec and write the reply with stringify() below.
class Dec {
  constructor(value) {
    this.value = Number(value);
  }
}

function dec(value) {
  return new Dec(value);
}

function decText(n) {
  if (!Number.isFinite(n)) return 'null';
  const s = String(n);
  if (Number.isInteger(n) && !/[eE]/.test(s)) return s + '.0';
  return s;
}

function stringify(value) {
  if (value instanceof Dec) return decText(value.value);
  if (value === null || value === undefined) return 'null';
  if (Array.isArray(value)) return '[' + value.map((v) => stringify(v === undefined ? null : v)).join(',') + ']';
  switch (typeof value) {
    case 'number':
      return Number.isFinite(value) ? String(value) : 'null';
    case 'boolean':
      return value ? 'true' : 'false';
    case 'string':
      return JSON.stringify(value);
    case 'object': {
      const parts = [];
      for (const [k, v] of Object.entries(value)) {
        if (v === undefined) continue;
        parts.push(JSON.stringify(k) + ':' + stringify(v));
      }
      return '{' + parts.join(',') + '}';
    }
    default:
      return 'null';
  }
}

module.exports = { Dec, dec, stringify };

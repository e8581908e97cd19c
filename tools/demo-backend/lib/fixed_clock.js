'use strict';

// DEMO_NOW (a date, e.g. 2025-06-10T15:00:00Z) stops the stand-in's clock at that instant: the
// demo data, made relative to now, and every date it answers are then the same on every run,
// which pictures of the pages compared with earlier ones need. Loaded before anything else.

function fixClock(text) {
  if (text === undefined || text === '') return;
  const fixed = Date.parse(text);
  if (Number.isNaN(fixed)) throw new Error(`DEMO_NOW no es una fecha: ${text}`);
  const RealDate = Date;
  class FixedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(fixed);
      else super(...args);
    }
    static now() { return fixed; }
  }
  global.Date = FixedDate;
}

module.exports = { fixClock };

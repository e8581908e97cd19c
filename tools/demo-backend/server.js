#!/usr/bin/env node
'use strict';

// Local stand-in of the platform's backend for the demo and the end-to-end tests.
//   node tools/demo-backend/server.js [--port N] [--host 127.0.0.1] [--windows-version V] [--downloads DIR] [--verbose]
// DEMO_NOW=<date> stops its clock at that instant (pictures of pages that must match earlier ones).

try {
  require('./lib/fixed_clock').fixClock(process.env.DEMO_NOW);
} catch (err) {
  process.stderr.write(`demo-backend: ${err.message}\n`);
  process.exit(2);
}
const { createDemoBackend } = require('./lib/app');

const USAGE = 'uso: node server.js [--port N] [--host 127.0.0.1] [--windows-version V] [--downloads DIR] [--verbose]';

function parseArgs(argv) {
  const opts = {
    port: process.env.DEMO_PORT !== undefined && process.env.DEMO_PORT !== '' ? process.env.DEMO_PORT : '1338',
    host: '127.0.0.1',
    windowsVersion: undefined,
    downloads: process.env.DEMO_DOWNLOADS_DIR || undefined,
    verbose: process.env.DEMO_VERBOSE === '1',
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const [flag, inline] = arg.startsWith('--') && arg.includes('=') ? [arg.slice(0, arg.indexOf('=')), arg.slice(arg.indexOf('=') + 1)] : [arg, undefined];
    const value = () => {
      if (inline !== undefined) return inline;
      if (i + 1 >= argv.length) throw new Error(`falta el valor de ${flag}`);
      return argv[++i];
    };
    switch (flag) {
      case '--port': opts.port = value(); break;
      case '--host': opts.host = value(); break;
      case '--windows-version': opts.windowsVersion = value(); break;
      case '--downloads': opts.downloads = value(); break;
      case '--verbose': opts.verbose = true; break;
      case '--help': case '-h': process.stdout.write(USAGE + '\n'); process.exit(0); break;
      default: throw new Error(`opción desconocida ${arg}`);
    }
  }
  if (!/^\d{1,5}$/.test(String(opts.port)) || Number(opts.port) > 65535) throw new Error(`puerto no válido: ${opts.port}`);
  opts.port = Number(opts.port);
  // Loopback only: this server has no authentication of its own.
  if (!/^127(\.\d{1,3}){3}$/.test(opts.host) && opts.host !== '::1' && opts.host !== 'localhost') {
    throw new Error(`solo se escucha en una dirección local (127.0.0.1), no en ${opts.host}`);
  }
  if (opts.host === 'localhost') opts.host = '127.0.0.1';
  if (opts.windowsVersion !== undefined && !/^[0-9A-Za-z.+-]{1,40}$/.test(opts.windowsVersion)) {
    throw new Error(`versión no válida: ${opts.windowsVersion}`);
  }
  return opts;
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv.slice(2));
  } catch (err) {
    process.stderr.write(`demo-backend: ${err.message}\n${USAGE}\n`);
    process.exit(2);
  }
  const backend = createDemoBackend({
    windowsVersion: opts.windowsVersion,
    downloads: opts.downloads,
    verbose: opts.verbose,
    password: process.env.DEMO_PASSWORD || undefined,
  });
  let address;
  try {
    address = await backend.listen(opts.port, opts.host);
  } catch (err) {
    process.stderr.write(`demo-backend: no se pudo escuchar en ${opts.host}:${opts.port}: ${err.message}\n`);
    process.exit(1);
  }
  const shown = address.family === 'IPv6' || address.family === 6 ? `[${address.address}]` : address.address;
  process.stdout.write(`demo-backend listening on http://${shown}:${address.port}\n`);

  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    const timer = setTimeout(() => process.exit(0), 2000);
    timer.unref();
    backend.close().then(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  process.on('unhandledRejection', (err) => {
    process.stderr.write(`demo-backend: error no esperado: ${err && err.stack ? err.stack : err}\n`);
  });
  process.on('uncaughtException', (err) => {
    process.stderr.write(`demo-backend: error no esperado: ${err && err.stack ? err.stack : err}\n`);
  });
}

main();

// A real socket.io 2.5.1 server for the channel's tests and benchmark.
//
//   node sio_server.js [--port N] [--ping-interval ms] [--ping-timeout ms]
//
// Prints "listening <port>" once ready. Reads one JSON command per line on stdin:
//   {"emit": "57-newOrder", "args": [{"data": {...}}]}   -> "emitted"
//   {"stamp": "57-newOrder", "order_id": n}   emits {"data": {"order_id": n, "t_us": now}}, now
//                                             on the monotonic clock, in microseconds
//   {"restart": true}   closes the server and listens again on the same port -> "listening <port>"
//   {"kick": true, "close": bool}   disconnects every client's namespace ("41"), with close
//                                   also its connection -> "kicked <n>"
//   {"clients": true}   -> "clients <n>"
// and reports "connection" and "disconnect <reason>" as clients come and go. SIGTERM stops it
// as the stand-in backend stops: every client is disconnected, then the process ends with 0.
'use strict';
const path = require('path');
const http = require('http');
const readline = require('readline');

const modules = path.resolve(__dirname, '../../tools/demo-backend/node_modules');
const createIo = require(path.join(modules, 'socket.io'));

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
}
const options = {
  pingInterval: arg('--ping-interval', 25000),
  pingTimeout: arg('--ping-timeout', 20000),
  serveClient: false,
};
let port = arg('--port', 0);
let server = null;
let io = null;

function say(line) { process.stdout.write(line + '\n'); }

function start() {
  server = http.createServer();
  io = createIo(server, options);
  io.on('connection', (socket) => {
    say('connection');
    socket.on('disconnect', (reason) => say('disconnect ' + reason));
  });
  server.listen(port, '127.0.0.1', () => {
    port = server.address().port;
    say('listening ' + port);
  });
}

// The monotonic clock, which the benchmark's process reads too.
function nowMicros() { return Number(process.hrtime.bigint() / 1000n); }

const input = readline.createInterface({ input: process.stdin });
input.on('line', (line) => {
  let cmd;
  try { cmd = JSON.parse(line); } catch (e) { say('bad ' + line); return; }
  if (cmd.emit) {
    io.emit(cmd.emit, ...(cmd.args || []));
    say('emitted');
  } else if (cmd.stamp) {
    io.emit(cmd.stamp, { data: { order_id: cmd.order_id, t_us: nowMicros() } });
  } else if (cmd.restart) {
    io.close(() => start());
  } else if (cmd.kick) {
    const sockets = Object.values(io.sockets.sockets);
    for (const socket of sockets) socket.disconnect(Boolean(cmd.close));
    say('kicked ' + sockets.length);
  } else if (cmd.clients) {
    say('clients ' + Object.keys(io.sockets.sockets).length);
  }
});
input.on('close', () => process.exit(0));
process.on('SIGTERM', () => {
  for (const socket of Object.values(io.sockets.sockets)) socket.disconnect(true);
  io.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 2000).unref();
});

start();

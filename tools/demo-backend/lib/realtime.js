'use strict';

// The real-time channel: Socket.IO 2 on the same HTTP server, namespace "/".
// Events are broadcast; each restaurant's app listens to its own names
// ("57-newOrder", "57-assignedOrder", "57-closeOrder").

const socketIo = require('socket.io');

const EVENTS = ['newOrder', 'assignedOrder', 'closeOrder'];

function attachRealtime(server, log) {
  const io = socketIo(server, { path: '/socket.io', serveClient: false, cookie: false });
  io.on('connection', (socket) => {
    log(`socket conectado ${socket.id}`);
    socket.on('disconnect', (reason) => log(`socket desconectado ${socket.id} (${reason})`));
    socket.on('error', () => {});
  });
  return {
    io,
    emit(restaurantId, event, payload) {
      const name = `${restaurantId}-${event}`;
      io.emit(name, payload);
      log(`emitido ${name}`);
      return name;
    },
    clientCount() {
      return Object.keys(io.sockets.sockets).length;
    },
    disconnectAll() {
      for (const s of Object.values(io.sockets.sockets)) s.disconnect(true);
    },
  };
}

module.exports = { attachRealtime, EVENTS };

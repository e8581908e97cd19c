'use strict';

const { spawn } = require('child_process');
const path = require('path');
const ioClient = require('socket.io-client');

const SERVER = path.join(__dirname, '..', 'server.js');

// How long a server may take to start before it counts as never starting: a guard far past
// any start on a busy machine, not a timing.
const START_GUARD_MS = 120000;

// Starts the server on a free port and resolves once its start line is out.
function startServer(args = [], env = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [SERVER, '--port', '0', ...args],
      { stdio: ['ignore', 'pipe', 'pipe'], env: Object.assign({}, process.env, env) });
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`no start line; stderr: ${err}`));
    }, START_GUARD_MS);
    child.stderr.on('data', (d) => { err += d; });
    child.stdout.on('data', (d) => {
      out += d;
      const nl = out.indexOf('\n');
      if (nl >= 0 && !child.startLine) {
        child.startLine = out.slice(0, nl);
        clearTimeout(timer);
        const m = /^demo-backend listening on (http:\/\/127\.0\.0\.1:(\d+))$/.exec(child.startLine);
        if (!m) {
          child.kill('SIGKILL');
          reject(new Error(`unexpected start line: ${JSON.stringify(child.startLine)}`));
          return;
        }
        resolve({ child, url: m[1], port: Number(m[2]), stdout: () => out, stderr: () => err });
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      if (!child.startLine) reject(new Error(`server exited with ${code}; stderr: ${err}`));
    });
  });
}

function stopServer(server) {
  return new Promise((resolve) => {
    if (!server) {  // it never started: its test already failed for that
      resolve(null);
      return;
    }
    if (server.child.exitCode !== null || server.child.signalCode !== null) {
      resolve(server.child.exitCode);
      return;
    }
    server.child.once('exit', (code) => resolve(code));
    server.child.kill('SIGTERM');
  });
}

// Runs the server with `args` to its end and answers its exit status and output. Asynchronously:
// a test that blocked its event loop meanwhile would find the connections it keeps alive to
// another server closed under it.
function runServer(args, env = {}) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [SERVER, ...args],
      { stdio: ['ignore', 'pipe', 'pipe'], env: Object.assign({}, process.env, env) });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => { stdout += d; });
    child.stderr.on('data', (d) => { stderr += d; });
    const timer = setTimeout(() => child.kill('SIGKILL'), START_GUARD_MS);
    child.on('close', (status) => {
      clearTimeout(timer);
      resolve({ status, stdout, stderr });
    });
  });
}

// POSTs a JSON body (an object, or raw text) and answers status, raw text and parsed JSON.
async function post(server, path, body, headers = {}) {
  const res = await fetch(server.url + path, {
    method: 'POST',
    headers: Object.assign({ 'Content-Type': 'application/json' }, headers),
    body: typeof body === 'string' ? body : JSON.stringify(body),
  });
  const text = await res.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch (_) { /* not JSON */ }
  return { status: res.status, text, json, headers: res.headers };
}

// The requests the server has logged so far, oldest first.
async function requestLog(server) {
  return (await fetch(server.url + '/demo/requests')).json();
}

// A Socket.IO client over WebSocket only, as the application connects.
function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = ioClient(url, { transports: ['websocket'], forceNew: true, reconnection: false });
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', reject);
  });
}

// The payload of the next event of that name, or a rejection after ms.
function nextEvent(socket, name, ms = 5000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${name} within ${ms} ms`)), ms);
    socket.once(name, (payload) => {
      clearTimeout(timer);
      resolve(payload);
    });
  });
}

module.exports = { startServer, stopServer, runServer, post, requestLog, connect, nextEvent };

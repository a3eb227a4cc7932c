// Loopback HTTPS server for the update tests.
// Usage: node https_test_server.mjs <cert.pem> <key.pem> <root folder>
// Prints "PORT <n>" once listening on 127.0.0.1, and exits when its standard input
// closes, so it never outlives the test that started it.
//   /status/<code>          answers that status with an empty body
//   /redirect/<n>/<path>    redirects n times, then to /<path>
//   /to-http/<path>         redirects to http:// on the same port, then /<path>
//   /chunked/<path>         serves the file without a Content-Length
//   /delay/<ms>/<path>      waits, then redirects to /<path>
//   /<path>                 serves the file under the root folder, else 404
// Every request is appended to <root>/requests.log as one JSON line.
import { appendFileSync, readFileSync, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:https';
import { join, resolve, sep } from 'node:path';

const [cert, key, root] = process.argv.slice(2);
const rootDir = resolve(root);

function fileFor(path) {
  const file = resolve(join(rootDir, decodeURIComponent(path)));
  if (!file.startsWith(rootDir + sep) || !existsSync(file) || !statSync(file).isFile()) return null;
  return file;
}

const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (req, res) => {
  appendFileSync(join(rootDir, 'requests.log'), JSON.stringify({ url: req.url, headers: req.headers }) + '\n');
  const url = new URL(req.url, 'https://127.0.0.1');
  const path = url.pathname;
  let match;
  if ((match = path.match(/^\/status\/(\d+)$/))) {
    res.writeHead(Number(match[1]));
    return res.end();
  }
  if ((match = path.match(/^\/redirect\/(\d+)\/(.*)$/))) {
    const left = Number(match[1]);
    res.writeHead(302, { Location: left > 1 ? `/redirect/${left - 1}/${match[2]}` : `/${match[2]}` });
    return res.end();
  }
  if ((match = path.match(/^\/to-http\/(.*)$/))) {
    res.writeHead(302, { Location: `http://127.0.0.1:${server.address().port}/${match[1]}` });
    return res.end();
  }
  if ((match = path.match(/^\/delay\/(\d+)\/(.*)$/))) {
    const timer = setTimeout(() => {
      res.writeHead(302, { Location: `/${match[2]}` });
      res.end();
    }, Number(match[1]));
    res.on('close', () => clearTimeout(timer));
    return;
  }
  const chunked = path.startsWith('/chunked/');
  const file = fileFor(chunked ? path.slice('/chunked'.length) : path);
  if (!file) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    return res.end('not found');
  }
  const body = readFileSync(file);
  const type = file.endsWith('.json') ? 'application/json' : 'application/octet-stream';
  if (chunked) {
    res.writeHead(200, { 'Content-Type': type });
    const half = Math.floor(body.length / 2);
    res.write(body.subarray(0, half));
    return res.end(body.subarray(half));
  }
  res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
  res.end(body);
});

server.listen(0, '127.0.0.1', () => {
  process.stdout.write(`PORT ${server.address().port}\n`);
});
process.stdin.on('end', () => process.exit(0));
process.stdin.on('close', () => process.exit(0));
process.stdin.resume();

// The built site served on 127.0.0.1 for the page's benchmarks, noting each file asked for
// (its gzip size is what a visit costs).
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

export const gzipSize = (site, name) =>
  gzipSync(readFileSync(join(site, name)), { level: 9 }).length;

// { origin, asked (the files asked for, in order), close() }
export async function serveSite(site) {
  const asked = [];
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const name = path === '/' ? 'index.html' : path.slice(1);
    asked.push(name);
    try {
      const body = readFileSync(join(site, name));
      response.writeHead(200, {
        'content-type': kTypes[extname(name)] ?? 'application/octet-stream',
      });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    asked,
    close: () => server.close(),
  };
}

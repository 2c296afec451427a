// The web page's costs in Debian's headless chromium: bytes sent (gzip), navigation to the
// first drawn frame, the main thread's time per tick with its frame, and the JS heap while
// running. Aims: 100 kB, 150 ms, 0.5 ms median and 2 ms p99, a flat heap.
//   node bench/web_page.mjs SITE [seconds]
import { readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { gzipSize, serveSite } from './site_server.mjs';

// The browser driver the page's tests install (tests/web, npm ci).
const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))(
  'playwright-core',
);

const site = resolve(process.argv[2] ?? 'build-web/site');
const seconds = Number(process.argv[3] ?? 60);
const gzip = (name) => gzipSize(site, name);
let gzipBytes = 0;
for (const name of readdirSync(site)) gzipBytes += gzip(name);

// What a visit asks for, file by file.
const served = await serveSite(site);
const { origin } = served;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader', '--enable-precise-memory-info'],
});

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) =>
  [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

// The first frame: ?ticks=1 draws at load; five fresh loads, the median.
const firsts = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${origin}/index.html?ticks=1`);
  await page.waitForSelector('html[data-ready="true"]');
  firsts.push(
    await page.evaluate(() => performance.getEntriesByName('trimbol-first-frame')[0].startTime),
  );
  await context.close();
}
console.log(`first frame: ${median(firsts).toFixed(1)} ms after navigation, median of 5 (aim 150)`);
let visitBytes = 0;
for (const name of new Set(served.asked)) visitBytes += gzip(name);
console.log(
  `a visit: ${(visitBytes / 1000).toFixed(1)} kB gzip (${[...new Set(served.asked)].sort().join(', ')}) (aim 100); ` +
    `the site with its install icons: ${(gzipBytes / 1000).toFixed(1)} kB`,
);

// Running: work per tick and the heap, sampled every few seconds.
const context = await browser.newContext();
const page = await context.newPage();
await page.goto(`${origin}/index.html`);
await page.waitForSelector('html[data-ready="true"]');
await page.click('#BitBtn2');
const heap = [];
const samples = Math.max(2, Math.round(seconds / 5));
for (let i = 0; i <= samples; ++i) {
  if (i > 0) await page.waitForTimeout((seconds * 1000) / samples);
  heap.push(await page.evaluate(() => performance.memory.usedJSHeapSize));
}
const work = await page.evaluate(() => window.trimbolPage.workTimes());
console.log(
  `tick with its frame: ${median(work).toFixed(3)} ms median, ${percentile(work, 0.99).toFixed(3)} ms p99 ` +
    `of the last ${work.length} frames (aims 0.5, 2)`,
);
console.log(
  `JS heap over ${seconds} s: ${heap.map((h) => (h / 1e6).toFixed(2)).join(' ')} MB ` +
    `(first ${(heap[0] / 1e6).toFixed(2)}, last ${(heap.at(-1) / 1e6).toFixed(2)})`,
);
await browser.close();
served.close();

// The page's analysis in Debian's headless chromium: what it weighs and when it loads, how
// soon a revolution's table and charts follow a change, the CSV of 100,000 and 1,000,000 ticks, a
// revolution's GIF at 737x649 with the longest main-thread task meanwhile, and the memory
// after opening and closing the analysis 20 times and making 10 GIFs.
// Aims: table and charts 50 ms, CSV of 100,000 ticks 0.5 s (1.5 s with the derivatives), GIF
// 3 s, longest task 50 ms, flat memory.
//   node bench/web_analysis.mjs SITE
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { gzipSize, serveSite } from './site_server.mjs';

const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))(
  'playwright-core',
);
const site = resolve(process.argv[2] ?? 'build-web/site');
const gzip = (name) => gzipSize(site, name);
const served = await serveSite(site);
const { origin, asked } = served;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: [
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--enable-precise-memory-info',
    '--js-flags=--expose-gc',
  ],
});
const page = await browser.newPage();
await page.goto(`${origin}/index.html`);
await page.waitForSelector('html[data-ready="true"]');
const windowFiles = [...new Set(asked)];
await page.click('#Analysis > summary');
await page.waitForSelector('#TableView .tableRow');
const analysisFiles = [...new Set(asked)].filter((name) => !windowFiles.includes(name));
const kB = (names) => (names.reduce((sum, name) => sum + gzip(name), 0) / 1000).toFixed(1);
console.log(
  `the window loads ${kB(windowFiles)} kB gzip (${windowFiles.join(', ')}); opening the analysis adds ` +
    `${kB(analysisFiles)} kB (${analysisFiles.join(', ')})`,
);

// A change: a field typed; the time from the input to the tab's content, table then charts.
const afterChange = async (tab) => {
  await page.click(tab);
  const times = [];
  for (let i = 0; i < 10; ++i) {
    await page.evaluate(() => performance.clearMeasures('trimbol-analysis'));
    await page.fill('#SpinEdit18', String(1 + (i % 2)));
    await page.waitForFunction(() => performance.getEntriesByName('trimbol-analysis').length > 0);
    times.push(
      await page.evaluate(() => performance.getEntriesByName('trimbol-analysis')[0].duration),
    );
  }
  return times.sort((a, b) => a - b)[5];
};
console.log(
  `a revolution's table after a change: ${(await afterChange('#TableTab')).toFixed(1)} ms (median of 10; aim 50)`,
);
console.log(
  `a revolution's charts after a change: ${(await afterChange('#ChartTab')).toFixed(1)} ms (median of 10; aim 50)`,
);

// The CSV: as a script asks for it, and as the button writes a million ticks (353 MB) to the
// file it hands the browser, with the longest main-thread task meanwhile.
for (const derivatives of [false, true]) {
  const csv = await page.evaluate(async (d) => {
    const start = performance.now();
    const text = await window.trimbolPage.csv({ ticks: 100000, derivatives: d });
    return { ms: performance.now() - start, bytes: text.length };
  }, derivatives);
  console.log(
    `CSV of 100,000 ticks${derivatives ? ' with derivatives' : ''}: ${csv.ms.toFixed(0)} ms, ` +
      `${csv.bytes} bytes (aim ${derivatives ? 1500 : 500} ms)`,
  );
}
// Held in memory, as in a browser without File System Access (headless chromium's file picker
// would wait for a user).
await page.evaluate(() => delete window.showSaveFilePicker);
await page.click('#TableTab');
await page.fill('#AnalysisTicks', '1000000');
const written = await page.evaluate(async () => {
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask' });
  const start = performance.now();
  document.getElementById('DownloadCsv').click();
  await new Promise((done) => {
    const wait = () =>
      document.getElementById('DownloadCsv').disabled ? setTimeout(wait, 10) : done();
    wait();
  });
  const ms = performance.now() - start;
  observer.disconnect();
  return { ms, longest, notice: document.getElementById('AnalysisNotice').textContent };
});
console.log(
  `the CSV button with 1,000,000 ticks: ${written.ms.toFixed(0)} ms, the longest main-thread ` +
    `task ${written.longest.toFixed(0)} ms (aim 50): ${written.notice}`,
);
await page.fill('#AnalysisTicks', '360');

await page.click('#BitBtn2');
const gif = await page.evaluate(async () => {
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask' });
  const ticksBefore = window.trimbolPage.workTimes().length;
  const start = performance.now();
  const bytes = await window.trimbolPage.gif({});
  const ms = performance.now() - start;
  await new Promise((done) => setTimeout(done, 100));
  observer.disconnect();
  return {
    ms,
    bytes: bytes.length,
    longest,
    ticked: window.trimbolPage.workTimes().length - ticksBefore,
  };
});
console.log(
  `a revolution's GIF at 737x649: ${gif.ms.toFixed(0)} ms, ${gif.bytes} bytes; the crank drew ` +
    `${gif.ticked} frames meanwhile (${((gif.ticked / gif.ms) * 1000).toFixed(1)} a second); ` +
    `longest main-thread task ${gif.longest.toFixed(0)} ms (aims 3000 and 50)`,
);
await page.click('#BitBtn2');

const memory = async () =>
  page.evaluate(async () => {
    window.gc?.();
    return {
      heap: performance.memory.usedJSHeapSize,
      module: await window.trimbolPage.analysisMemory(),
    };
  });
const before = await memory();
// Each opening shows the selected tab afresh (the table was the last shown).
await page.click('#TableTab');
for (let i = 0; i < 20; ++i) {
  await page.click('#Analysis > summary');
  await page.click('#Analysis > summary');
  await page.waitForSelector('#TableView .tableRow >> nth=0');
}
for (let i = 0; i < 10; ++i) await page.evaluate(() => window.trimbolPage.gif({}));
const after = await memory();
console.log(
  `after 20 openings and 10 GIFs: JS heap ${(before.heap / 1e6).toFixed(1)} -> ${(after.heap / 1e6).toFixed(1)} MB, ` +
    `analysis module ${(before.module / 1e6).toFixed(1)} -> ${(after.module / 1e6).toFixed(1)} MB`,
);
await browser.close();
served.close();

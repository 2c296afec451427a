// The position bar's cost: a drag of its slider over the whole revolution, a step a frame,
// with the analysis's table open and following, in Chromium (also at a phone's 4x CPU
// slowdown), Firefox and WebKit. Each move's main-thread work (the model, the texts, the
// draw, the bar and the table) and, in Chromium, the longest task. Aims: 16 ms a frame, no
// task over 50 ms. Firefox and WebKit draw WebGL only in a window: run under a display.
//   node bench/position_bar.mjs SITE [engines, default chromium,firefox,webkit]
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { serveSite } from './site_server.mjs';
import { engines } from '../tests/web/engines.mjs';

const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))(
  'playwright-core',
);
const site = resolve(process.argv[2] ?? 'build-web/site');
const wanted = (process.argv[3] ?? 'chromium,firefox,webkit').split(',');
const kRevolution = 360;

// In the page: the table open, then the slider through every step of the revolution, one
// input a frame; each move's work [ms], and the longest task where the browser reports tasks.
async function dragOver(steps) {
  document.getElementById('Analysis').open = true;
  await new Promise((done) => {
    const wait = () =>
      document.querySelector('#TableView .tableRow') ? done() : setTimeout(wait, 50);
    wait();
  });
  // Only tasks over 50 ms are reported: none is null; undefined where none is reported.
  let longest = null;
  const observer =
    'PerformanceObserver' in window && PerformanceObserver.supportedEntryTypes?.includes('longtask')
      ? new PerformanceObserver((list) => {
          for (const e of list.getEntries()) longest = Math.max(longest ?? 0, e.duration);
        })
      : null;
  observer?.observe({ type: 'longtask' });
  const slider = document.getElementById('PositionSlider');
  const before = window.trimbolPage.moveTimes().length;
  for (let v = 0; v <= steps; ++v) {
    slider.value = String(v);
    slider.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((done) => requestAnimationFrame(done));
  }
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  observer?.disconnect();
  return {
    moves: window.trimbolPage.moveTimes().slice(before),
    longest: observer ? longest : undefined,
  };
}

const report = (label, { moves, longest }) => {
  const sorted = [...moves].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  console.log(
    `${label}: ${moves.length} moves, ${median.toFixed(2)} ms median, ${sorted.at(-1).toFixed(2)} ms ` +
      `longest (aim 16)${longest === undefined ? '' : `; ${longest === null ? 'no task over 50 ms' : `longest task ${longest.toFixed(0)} ms (aim 50)`}`}`,
  );
};

const served = await serveSite(site);
const url = `${served.origin}/index.html?lang=ru`;
for (const name of wanted) {
  if (name === 'chromium') {
    const browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--enable-unsafe-swiftshader'],
    });
    for (const rate of [1, 4]) {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitForSelector('html[data-ready="true"]');
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      report(`chromium, CPU ${rate}x`, await page.evaluate(dragOver, kRevolution));
      await page.close();
    }
    await browser.close();
  } else {
    const engine = await engines[name]();
    const page = await engine.open(url);
    report(name, await page.evaluate(dragOver, kRevolution));
    await page.close();
    await engine.close();
  }
}
served.close();

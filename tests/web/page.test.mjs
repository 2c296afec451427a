// The web page in Debian's chromium: the same texts as trimbol-table, the same frames as
// trimbol-render, the window's field rule, button, pace, separator, sharpness, and that it
// runs from disk and on a phone-sized touch screen, with no error in the console.
// Environment: TRIMBOL_SITE (the built site), TRIMBOL_TABLE and TRIMBOL_RENDER (the programs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import {
  designProgram,
  inRussian,
  kFieldIds,
  kLabelIds,
  kValueNames,
  kOptions,
  lineRuns as lineRunsInPage,
  plotProgram,
  renderProgram,
  screenFit,
  serveSite,
  site,
  tableProgram,
  tableTexts,
  unmatchedGifFrames,
  unmatchedPixels as unmatchedInPage,
  windowDesign,
} from './harness.mjs';

let served;
let origin;
let work;
let browser;

before(async () => {
  served = await serveSite();
  ({ origin, work } = served);
  browser = await chromium.launch({
    executablePath: process.env.TRIMBOL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
});

after(async () => {
  await browser?.close();
  served?.close();
});

// A page in a fresh context; every console error or page error fails the test that opened it.
async function open(url, options = {}, initScript = undefined) {
  const context = await browser.newContext({ locale: 'en-US', ...options });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(inRussian(url.startsWith('file:') ? url : origin + url));
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  const close = async () => {
    await context.close();
    assert.deepEqual(errors, [], 'the console stays free of errors');
  };
  return { page, close };
}

const labels = (page) => Promise.all(kLabelIds.map((id) => page.textContent(`#${id}`)));
// Two frames on: what an input scheduled for the next frame has been done.
const settled = (page) =>
  page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
const caption = (page) => page.textContent('#BitBtn2');

// A real paste through the clipboard: what is pasted stands as it is.
async function pasteInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+V');
}

async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

describe('the model on the page', () => {
  test("the labels after N ticks are the table's texts for the start values", async () => {
    for (const ticks of [1, 2, 100, 359, 360, 361, 400]) {
      const { page, close } = await open(`/index.html?ticks=${ticks}`);
      assert.deepEqual(await labels(page), tableTexts([], ticks, '.'), `${ticks} ticks`);
      await close();
    }
  });

  test("typed parameters give the table's texts, digit for digit, for 20 random sets", async () => {
    let seed = 20261224;
    const next = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const { page, close } = await open('/index.html');
    for (let set = 0; set < 20; ++set) {
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      const values = kFieldIds.map((_, i) => String(i < 4 ? 1 + next(20) : next(21) - 10));
      for (let i = 0; i < kFieldIds.length; ++i) await typeInto(page, kFieldIds[i], values[i]);
      const ticks = 1 + next(400);
      await page.evaluate((n) => window.trimbolPage.runTicks(n), ticks);
      const args = kOptions.flatMap((option, i) => [`${option}=${values[i]}`]);
      assert.deepEqual(
        await labels(page),
        tableTexts(args, ticks, '.'),
        `${args.join(' ')} ${ticks}`,
      );
    }
    await close();
  });
});

const unmatchedPixels = (page, pictureUrl) => page.evaluate(unmatchedInPage, pictureUrl);

describe('the panel', () => {
  test("the canvas after N ticks is trimbol-render's frame, each lit pixel within 1 px", async () => {
    for (const ticks of [1, 100, 360]) {
      const picture = join(work, `frame-${ticks}.png`);
      execFileSync(renderProgram, ['--ticks', String(ticks), '--output', picture]);
      const { page, close } = await open(`/index.html?ticks=${ticks}`);
      const result = await unmatchedPixels(page, `/work/frame-${ticks}.png`);
      assert.deepEqual(result.sizes, [737, 649, 737, 649]);
      assert.equal(result.pageToPicture, 0, `${ticks} ticks: page pixels without a match`);
      assert.equal(result.pictureToPage, 0, `${ticks} ticks: picture pixels without a match`);
      await close();
    }
  });

  test('at devicePixelRatio 2 the canvas has 1474x1298 pixels and lines are 2 pixels wide', async () => {
    const { page, close } = await open('/index.html?ticks=10', { deviceScaleFactor: 2 });
    const result = await page.evaluate(() => {
      const canvas = document.getElementById('Panel1');
      const c = Object.assign(document.createElement('canvas'), {
        width: canvas.width,
        height: canvas.height,
      });
      const g = c.getContext('2d');
      g.drawImage(canvas, 0, 0);
      // The run of lit pixels down a column through the horizontal axis, away from the links.
      const x = 20;
      const column = g.getImageData(x, 0, 1, canvas.height).data;
      const runs = [];
      let run = 0;
      for (let y = 0; y < canvas.height; ++y) {
        const lit = column[4 * y] + column[4 * y + 1] + column[4 * y + 2] > 0;
        if (lit) ++run;
        else if (run > 0) {
          runs.push(run);
          run = 0;
        }
      }
      return { width: canvas.width, height: canvas.height, runs };
    });
    assert.equal(result.width, 1474);
    assert.equal(result.height, 1298);
    assert.ok(result.runs.length > 10, 'the grid crosses the column');
    for (const run of result.runs) assert.equal(run, 2, `runs ${result.runs}`);
    await close();
  });
});

describe('the controls', () => {
  test('typed keys follow the field rule; Up and Down step with 32-bit wrap', async () => {
    const { page, close } = await open('/index.html');
    const field = '#SpinEdit18';
    await page.click(field);
    await page.keyboard.press('End');
    for (const key of ['a', 'x', '$', ' ', ',']) await page.keyboard.press(key);
    assert.equal(await page.inputValue(field), '1', 'letters and other keys are refused');
    await page.keyboard.press('.');
    assert.equal(await page.inputValue(field), '1.', 'the separator is taken');
    await page.keyboard.press('Enter');
    assert.equal(await page.inputValue(field), '1.');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.inputValue(field), '1', '"1." reads as 0, one step up is 1');
    await typeInto(page, 'SpinEdit18', '2147483647');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.inputValue(field), '-2147483648');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.inputValue(field), '2147483647');
    await page.mouse.wheel(0, 200);
    assert.equal(await page.inputValue(field), '2147483647', 'the wheel does not step');
    await close();
  });

  test('an edit restarts the revolution at the next tick', async () => {
    const { page, close } = await open('/index.html?ticks=5');
    assert.equal(await page.evaluate(() => window.trimbolPage.step()), 5);
    await typeInto(page, 'SpinEdit19', '5');
    await page.evaluate(() => window.trimbolPage.runTicks(1));
    assert.equal(await page.evaluate(() => window.trimbolPage.step()), 1);
    await close();
  });

  test('the button starts, stops and continues; labels appear at the first start', async () => {
    const { page, close } = await open('/index.html');
    for (const id of kLabelIds) {
      assert.equal(await page.$eval(`#${id}`, (e) => getComputedStyle(e).visibility), 'hidden');
    }
    assert.equal(await caption(page), 'Запустить');
    // Until the first tick the panel shows the window's colour, not a black canvas.
    assert.equal(await page.$eval('#Panel1', (e) => getComputedStyle(e).visibility), 'hidden');
    await page.click('#BitBtn2');
    assert.equal(await caption(page), 'Остановить работу');
    await page.waitForFunction(
      () => getComputedStyle(document.getElementById('Panel1')).visibility === 'visible',
    );
    for (const id of kLabelIds) {
      assert.equal(await page.$eval(`#${id}`, (e) => getComputedStyle(e).visibility), 'visible');
    }
    await page.waitForFunction(() => window.trimbolPage.step() > 5);
    await page.click('#BitBtn2');
    assert.equal(await caption(page), 'Запустить');
    const stopped = await page.evaluate(() => window.trimbolPage.step());
    const texts = await labels(page);
    await page.waitForTimeout(300);
    assert.equal(
      await page.evaluate(() => window.trimbolPage.step()),
      stopped,
      'stopping keeps the step',
    );
    assert.deepEqual(await labels(page), texts, 'and the values');
    await page.click('#BitBtn2');
    await page.waitForFunction((s) => window.trimbolPage.step() > s + 3, stopped);
    await close();
  });

  for (const hertz of [60, 120, 144]) {
    test(`the pace is 62.5 ticks a second with a display of ${hertz} Hz`, async () => {
      await pace(hertz);
    });
  }

  test('a text that is not an integer stays as typed and counts as 0', async () => {
    const { page, close } = await open('/index.html');
    await pasteInto(page, 'SpinEdit22', 'abc'); // typing would refuse the letters
    await page.evaluate(() => window.trimbolPage.runTicks(30));
    assert.equal(await page.inputValue('#SpinEdit22'), 'abc');
    assert.deepEqual(await labels(page), tableTexts(['--a1=abc'], 30, '.'));
    assert.notDeepEqual(tableTexts(['--a1=abc'], 30, '.'), tableTexts([], 30, '.'));
    await close();
  });
});

// Ticks a second over 3 s of running; headless chromium draws at 60 Hz, other displays' rates
// are given by frames at that rate in place of the browser's own.
async function pace(hertz) {
  const frames =
    hertz === 60
      ? undefined
      : `(() => {
    window.requestAnimationFrame = (callback) =>
      setTimeout(() => callback(performance.now()), 1000 / ${hertz});
  })()`;
  const { page, close } = await open('/index.html', {}, frames);
  await page.click('#BitBtn2');
  await page.waitForTimeout(500);
  const rate = await page.evaluate(async () => {
    // Steps wrap at 360: count them frame by frame.
    const start = performance.now();
    let ticks = 0;
    let frameCount = 0;
    let last = window.trimbolPage.step();
    while (performance.now() - start < 3000) {
      await new Promise((done) => requestAnimationFrame(done));
      ++frameCount;
      const now = window.trimbolPage.step();
      ticks += (now - last + 360) % 360;
      last = now;
    }
    const seconds = (performance.now() - start) / 1000;
    return { ticks: ticks / seconds, frames: frameCount / seconds };
  });
  assert.ok(Math.abs(rate.frames / hertz - 1) < 0.2, `the display ran at ${rate.frames} Hz`);
  assert.ok(Math.abs(rate.ticks / 62.5 - 1) < 0.03, `${rate.ticks} ticks a second at ${hertz} Hz`);
  await close();
}

describe('the controls, continued', () => {
  test('a tab back from the background applies a few ticks, not a burst', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#BitBtn2');
    await page.waitForFunction(() => window.trimbolPage.step() > 3);
    const applied = await page.evaluate(async () => {
      const before = window.trimbolPage.step();
      // A second without frames, as a hidden tab has: 62 ticks fall due.
      const until = performance.now() + 1000;
      while (performance.now() < until) {
        /* the main thread is busy */
      }
      await new Promise((done) => requestAnimationFrame(done));
      return (window.trimbolPage.step() - before + 360) % 360;
    });
    assert.ok(applied >= 1 && applied <= 5, `${applied} ticks in the first frame back`);
    await close();
  });

  test('Выход stops the crank and, where the page stays open, says the work has ended', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#BitBtn2');
    await page.waitForFunction(() => window.trimbolPage.step() > 3);
    await page.click('#N1');
    assert.equal(await page.evaluate(() => window.trimbolPage.running()), false);
    assert.equal(await page.isVisible('#Ended'), true);
    assert.equal(await page.isVisible('#Form1'), false);
    await Promise.all([page.waitForNavigation(), page.click('#StartAgain')]);
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await caption(page), 'Запустить');
    await close();
  });

  test('the separator follows the language: comma for Russian, point for English', async () => {
    for (const [locale, separator] of [
      ['ru-RU', ','],
      ['en-US', '.'],
    ]) {
      const { page, close } = await open('/index.html?ticks=3', { locale });
      const texts = await labels(page);
      assert.deepEqual(texts, tableTexts([], 3, separator), locale);
      await page.click('#SpinEdit18');
      await page.keyboard.press('End');
      await page.keyboard.press(separator);
      assert.equal(await page.inputValue('#SpinEdit18'), `1${separator}`);
      await close();
    }
  });

  test("every number the page shows and writes takes the reader's decimal mark and grouping", async () => {
    for (const [locale, lang, separator, format] of [
      ['de-DE', 'ru', ',', '1'],
      ['ru-RU', 'en', ',', '1'],
      ['en-US', 'ru', '.', '0'],
    ]) {
      const { page, close } = await open(`/index.html?ticks=3&lang=${lang}`, { locale });
      assert.deepEqual(await labels(page), tableTexts([], 3, separator), locale);
      await page.click('#Analysis > summary');
      await page.waitForSelector('#TableView .tableRow');
      const row = await page.$eval('#TableView .tableRow', (r) =>
        [...r.children].map((cell) => cell.textContent),
      );
      const table = execFileSync(tableProgram, ['--ticks', '1'], { encoding: 'utf8' }).split('\n');
      assert.deepEqual(
        row,
        table[1].split(',').map((cell) => cell.replace('.', separator)),
        `${locale}: the table`,
      );
      assert.equal(await page.inputValue('#CsvFormat'), format, `${locale}: the CSV's format`);
      await page.click('#SummaryTab');
      await page.waitForSelector('#SummaryTable tbody tr');
      const figures = await page.$$eval('#SummaryTable td.number', (cells) =>
        cells.map((cell) => cell.textContent).filter((text) => /^[-+]?\d/.test(text)),
      );
      assert.ok(figures.length > 5, `${locale}: the summary's figures`);
      for (const figure of figures) {
        assert.ok(!figure.includes(separator === ',' ? '.' : ','), `${locale}: ${figure}`);
      }
      assert.ok(
        figures.some((f) => f.includes(separator)),
        `${locale}: ${figures}`,
      );
      await page.click('#TableTab');
      await page.fill('#AnalysisTicks', '400');
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.click('#DownloadCsv'),
      ]);
      const bytes = readFileSync(await download.path()).length;
      await page.waitForFunction(
        (size) => document.getElementById('AnalysisNotice').textContent.includes(size),
        new Intl.NumberFormat(locale).format(bytes),
      );
      await close();
    }
  });
});

describe('anywhere', () => {
  test('the page opened from disk runs, its analysis too (the GIF without a worker)', async () => {
    const { page, close } = await open(`file://${join(site, 'index.html')}?ticks=360`);
    assert.deepEqual(await labels(page), tableTexts([], 360, '.'));
    const gif = await page.evaluate(async () => {
      const bytes = await window.trimbolPage.gif({ width: 120, height: 90 });
      return [String.fromCharCode(...bytes.slice(0, 6)), bytes[6], bytes[8]];
    });
    assert.deepEqual(gif, ['GIF89a', 120, 90]);
    execFileSync(renderProgram, ['--ticks', '5', '--output', join(work, 'disk.svg')]);
    assert.equal(
      await page.evaluate(() => window.trimbolPage.svg({ ticks: 5 })),
      readFileSync(join(work, 'disk.svg'), 'utf8'),
    );
    await close();
  });

  test('on a 390x844 touch screen the page fits the width and a tap starts the crank', async () => {
    const { page, close } = await open('/index.html', {
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    });
    const box = await page.$eval('#Form1', (e) => e.getBoundingClientRect().width);
    assert.ok(box <= 390 + 0.5, `the window is ${box} px wide`);
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(scroll <= 390, `the page scrolls to ${scroll} px`);
    await page.tap('#BitBtn2');
    assert.equal(await caption(page), 'Остановить работу');
    await page.waitForFunction(() => window.trimbolPage.step() > 3);
    // The step buttons and the menu by touch too.
    await page.tap('#SpinEdit18 + .plus');
    assert.equal(await page.inputValue('#SpinEdit18'), '2');
    assert.equal(await page.isVisible('#N3'), false);
    await page.tap('#N2');
    assert.equal(await page.isVisible('#N3'), true);
    await close();
  });

  test('on a 390x844 touch screen the analysis fits the width, and a touch reads the chart', async () => {
    const { page, close } = await open('/index.html', {
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    });
    await page.tap('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    for (const tab of ['#TableTab', '#ChartTab', '#SummaryTab', '#PicturesTab']) {
      await page.tap(tab);
      await page.waitForTimeout(100);
      const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(scroll <= 390, `${tab}: the page scrolls to ${scroll} px`);
      const small = await page.$$eval(
        '#AnalysisBody button:not([hidden]), #AnalysisBody select, #LanguageChoice select, #Licence a',
        (targets) =>
          targets
            .filter((b) => b.offsetParent !== null && b.getBoundingClientRect().height < 44)
            .map((b) => b.id || b.textContent),
      );
      assert.deepEqual(small, [], `${tab}: buttons, choices and links large enough to touch`);
      // A check box with its caption: a target as tall as a button.
      const boxes = await page.$$eval('#AnalysisBody input[type="checkbox"]', (inputs) =>
        inputs
          .filter((input) => input.offsetParent !== null)
          .map((input) => {
            const label = input.labels[0].getBoundingClientRect();
            const own = input.getBoundingClientRect();
            return [input.id, Math.max(label.height, own.height), own.width];
          }),
      );
      for (const [id, height, width] of boxes) {
        assert.ok(height >= 44 && width >= 24, `${tab}: ${id} is ${width} wide, ${height} tall`);
      }
      // No number broken across lines, in the summary or the window's values.
      const broken = await page.$$eval('#SummaryTable td.number, #Form1 output', (cells) =>
        cells
          .filter((cell) => {
            const range = document.createRange();
            range.selectNodeContents(cell);
            return cell.offsetParent !== null && range.getClientRects().length > 1;
          })
          .map((cell) => cell.textContent),
      );
      assert.deepEqual(broken, [], `${tab}: numbers on one line`);
    }
    await page.tap('#ChartTab');
    await page.waitForSelector('#ChartView svg');
    await page.locator('#ChartView svg').scrollIntoViewIfNeeded();
    const box = await page.locator('#ChartView svg').boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, Math.max(box.y, 0) + 40);
    assert.match(await page.textContent('#ChartReadout'), /^такт \d+\nFi, рад: /);
    await close();
  });

  test('once served, the page opens again offline, from its service worker', async () => {
    const { page, close } = await open('/index.html');
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json(),
    );
    assert.equal(manifest.name, 'Тримбол');
    for (const icon of manifest.icons) {
      const status = await page.evaluate(async (src) => (await fetch(src)).status, icon.src);
      assert.equal(status, 200, icon.src);
    }
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload(); // now under the worker, which keeps what it fetches
    await page.waitForSelector('html[data-ready="true"]');
    await page.context().setOffline(true);
    await page.goto(inRussian(`${origin}/index.html?ticks=360`));
    await page.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await labels(page), tableTexts([], 360, '.'));
    await page.context().setOffline(false);
    await close();
  });

  // A first visit to a server that lets nothing be kept, in a fresh browser, its worker in charge.
  async function firstVisit() {
    const strict = await serveSite({ headers: { 'cache-control': 'no-store' } });
    const context = await browser.newContext({ locale: 'en-US' });
    const page = await context.newPage();
    await page.goto(inRussian(`${strict.origin}/index.html`));
    await page.waitForSelector('html[data-ready="true"]');
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (navigator.serviceWorker.controller) return true;
      return Promise.race([
        new Promise((done) =>
          navigator.serviceWorker.addEventListener('controllerchange', () => done(true), {
            once: true,
          }),
        ),
        new Promise((done) => setTimeout(() => done(false), 5000)),
      ]);
    });
    assert.ok(controlled, "the worker takes the first visit's page, so that it keeps what loads");
    return {
      page,
      context,
      origin: strict.origin,
      close: async () => {
        await context.close();
        strict.close();
      },
    };
  }

  test('after one visit online, the window and the analysis open offline, whatever the cache headers', async () => {
    const { page, context, origin: strict, close } = await firstVisit();
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableTab');
    await context.setOffline(true);
    await page.goto(inRussian(`${strict}/index.html?ticks=360`));
    await page.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await labels(page), tableTexts([], 360, '.'));
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableTab');
    assert.ok(await page.isHidden('#AnalysisLoadNotice'));
    await close();
  });

  test('the analysis offline before its first load says there is no network, and loads when it is back', async () => {
    const { page, context, close } = await firstVisit();
    await context.setOffline(true);
    await page.click('#Analysis > summary');
    await page.waitForSelector('#AnalysisLoadNotice:not([hidden])');
    assert.equal(
      await page.textContent('#AnalysisLoadNotice span'),
      'Нет сети: анализ загрузится, когда она появится.',
    );
    assert.ok(await page.isHidden('#Notice'), "the window's own notice stays for the window");
    await context.setOffline(false);
    await page.waitForSelector('#TableTab');
    assert.ok(await page.isHidden('#AnalysisLoadNotice'), 'the notice goes when a load works');
    await close();
  });

  test("fields carry their captions as accessible names, and Tab walks the window's order", async () => {
    const { page, close } = await open('/index.html');
    assert.equal(await page.getByRole('textbox', { name: 'L1=' }).getAttribute('id'), 'SpinEdit18');
    assert.equal(await page.getByRole('textbox', { name: 'b2=' }).getAttribute('id'), 'SpinEdit25');
    await page.focus('#Panel1');
    const order = [];
    for (let i = 0; i < 9; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, [...kFieldIds, 'BitBtn2']);
    await close();
  });
});

describe("the README's figures", () => {
  // What a first visit and then the analysis ask for, in gzip's bytes, as bench/web_page.mjs
  // measures them; the README's "about N kB" within 5 %.
  test('the weights the README gives are what the page loads', async () => {
    const fresh = await serveSite();
    const context = await browser.newContext({ locale: 'en-US' });
    try {
      const page = await context.newPage();
      await page.goto(`${fresh.origin}/index.html`);
      await page.waitForSelector('html[data-ready="true"]');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForLoadState('networkidle');
      const weight = (paths) =>
        [...new Set(paths)].reduce(
          (sum, path) =>
            sum +
            gzipSync(readFileSync(join(site, path.slice(1) || 'index.html')), { level: 9 }).length,
          0,
        ) / 1000;
      const visit = weight(fresh.asked);
      const before = fresh.asked.length;
      await page.click('#Analysis > summary');
      await page.waitForSelector('#TableView .tableRow');
      await page.waitForLoadState('networkidle');
      const analysis = weight(
        fresh.asked.slice(before).filter((p) => !fresh.asked.slice(0, before).includes(p)),
      );
      // Each emscripten's figures: the modules' sizes are its.
      const readme = readFileSync('README.md', 'utf8').replace(/\s+/g, ' ');
      const [, window12, analysis12, release12, window13, analysis13, release13] = readme.match(
        /the window loads about (\d+) kB gzip.*?the analysis below adds about (\d+) kB when it is first opened, as Debian 12's emscripten ([\d.]+) makes them, and (\d+) and (\d+) kB as Debian 13's ([\d.]+) does/,
      );
      const figures = {
        [release12]: [window12, analysis12],
        [release13]: [window13, analysis13],
      }[process.env.TRIMBOL_EMSCRIPTEN];
      assert.ok(
        figures,
        `the README gives figures for emscripten ${process.env.TRIMBOL_EMSCRIPTEN}`,
      );
      const near = (given, measured, what) =>
        assert.ok(
          Math.abs(Number(given) - measured) <= 0.05 * measured,
          `the README says ${what} is about ${given} kB; it is ${measured.toFixed(1)} kB`,
        );
      near(figures[0], visit, 'the first visit');
      near(figures[1], analysis, 'the analysis');
    } finally {
      await context.close();
      fresh.close();
    }
  });
});

describe('a browser without WebGL', () => {
  test('the panel says why it is empty; button, fields and values work on', async () => {
    const { page, close } = await open('/index.html', {}, () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type.startsWith('webgl') ? null : getContext.call(this, type, ...rest);
      };
    });
    assert.match(await page.textContent('#PanelNotice'), /WebGL/);
    await page.evaluate(() => window.trimbolPage.runTicks(45));
    assert.deepEqual(await labels(page), tableTexts([], 45, '.'));
    await page.click('#BitBtn2');
    assert.equal(await caption(page), 'Остановить работу');
    await close();
  });
});

describe("the window's design on the page", () => {
  // The design as the desktop build writes it: what the Qt window is built from.
  const design = JSON.parse(execFileSync(designProgram, { encoding: 'utf8' }));
  const rgb = (c) => `rgb(${c.join(', ')})`;
  // A text of the design (its key) in Russian, the language the suite's pages are in.
  const ru = (key) => design.texts.ru[key];

  test("the module hands out the desktop build's design, byte for byte", async () => {
    const { page, close } = await open('/index.html');
    const handed = await page.evaluate(() => window.trimbolPage.design());
    assert.deepEqual(JSON.parse(handed), design);
    await close();
  });

  test('every id, caption, place, font and colour of the design is on the page', async () => {
    const { page, close } = await open('/index.html');
    const shown = await page.evaluate(
      (ids) =>
        Object.fromEntries(
          ids.map((id) => {
            const e = document.getElementById(id);
            if (!e) return [id, null];
            const style = getComputedStyle(e);
            const title = e.querySelector('.boxCaption');
            const titleStyle = title ? getComputedStyle(title) : null;
            return [
              id,
              {
                text: e.tagName === 'INPUT' ? e.value : e.textContent,
                left: e.offsetLeft,
                top: e.offsetTop,
                parentLeft: e.parentElement.offsetLeft,
                width: e.offsetWidth,
                height: e.offsetHeight,
                font: [style.fontSize, style.fontWeight, style.fontStyle],
                colour: style.color,
                background: style.backgroundColor,
                title: title?.textContent,
                titleFont: titleStyle && [
                  titleStyle.fontSize,
                  titleStyle.fontWeight,
                  titleStyle.fontStyle,
                ],
                titleColour: titleStyle?.color,
                family: style.fontFamily,
              },
            ];
          }),
        ),
      [
        design.id,
        design.client.id,
        design.panel.id,
        design.lengthsBox.id,
        design.anglesBox.id,
        design.button.id,
        ...design.fields.flatMap((f) => [f.id, f.captionId]),
        ...design.values.flatMap((v) => [v.id, v.captionId]),
        ...design.menu.items.flatMap((i) => [i.id, ...(i.items ?? []).map((c) => c.id)]),
      ],
    );
    const font = (f) => [`${f.pixels}px`, f.bold ? '700' : '400', f.italic ? 'italic' : 'normal'];
    assert.equal(await page.title(), ru(design.title));
    assert.ok(shown[design.id].family.startsWith(`"${design.fontFamilies[0]}"`));
    assert.equal(shown[design.client.id].background, rgb(design.colours.moneyGreen));
    assert.deepEqual(
      [shown[design.client.id].width, shown[design.client.id].height],
      design.client.size,
    );
    const [px, py] = design.panel.rect;
    assert.deepEqual([shown[design.panel.id].left, shown[design.panel.id].top], [px, py]);
    for (const box of [design.lengthsBox, design.anglesBox]) {
      const s = shown[box.id];
      assert.deepEqual([s.left, s.top, s.width, s.height], box.rect, box.id);
      assert.equal(s.title, ru(box.caption));
      assert.deepEqual(s.titleFont, font(design.fonts.boxCaption));
      assert.equal(s.titleColour, rgb(design.colours.navy));
    }
    const button = shown[design.button.id];
    assert.deepEqual([button.left, button.top, button.width, button.height], design.button.rect);
    assert.equal(button.text, ru(design.button.start));
    assert.deepEqual(button.font, font(design.fonts.button));
    assert.equal(button.colour, rgb(design.colours.navy));
    for (const f of design.fields) {
      const caption = shown[f.captionId];
      assert.equal(caption.text, f.caption);
      assert.deepEqual([caption.left, caption.top], [f.captionX, f.captionY], f.captionId);
      assert.deepEqual(caption.font, font(design.fonts.caption));
      assert.equal(caption.colour, rgb(design.colours.black));
      const field = shown[f.id];
      assert.equal(field.text, String(f.value));
      assert.deepEqual([field.parentLeft, field.font], [f.x, font(design.fonts.field)], f.id);
    }
    for (const v of design.values) {
      assert.equal(shown[v.captionId].text, v.caption);
      assert.deepEqual([shown[v.captionId].left, shown[v.captionId].top], [v.captionX, v.y]);
      assert.equal(shown[v.id].text, v.text);
      assert.deepEqual([shown[v.id].left, shown[v.id].top], [v.x, v.y], v.id);
      assert.deepEqual(shown[v.id].font, font(design.fonts.value));
    }
    for (const item of design.menu.items) {
      assert.equal(shown[item.id].text, ru(item.caption));
      for (const child of item.items ?? []) assert.equal(shown[child.id].text, ru(child.caption));
    }
    await close();
  });

  test("the manifest and the page's colours are the design's", async () => {
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    const hex = `#${design.colours.moneyGreen.map((v) => v.toString(16).padStart(2, '0')).join('')}`;
    assert.equal(manifest.name, ru(design.applicationTitle));
    assert.equal(manifest.background_color, hex);
    assert.equal(manifest.theme_color, hex);
    const { page, close } = await open('/index.html');
    assert.equal(
      await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
      rgb(design.colours.moneyGreen),
    );
    await close();
  });
});

describe('the analysis', () => {
  test("csv() is trimbol-table's output byte for byte: plain, with derivatives, by time", async () => {
    const { page, close } = await open('/index.html');
    for (const args of [[], ['--L1=3', '--L2=2'], ['--L4=0', '--L3=0']]) {
      await reloadWithFields(page, args);
      for (const [options, extra] of [
        [{}, []],
        [{ derivatives: true }, ['--derivatives']],
        [{ rpm: 90 }, ['--rpm', '90']],
        [{ ticks: 2500, derivatives: true }, ['--ticks', '2500', '--derivatives']],
        [
          { rpm: 90, separator: ';', decimal: ',' },
          ['--rpm', '90', '--separator', ';', '--decimal', ','],
        ],
        [{ separator: '\t' }, ['--separator', 'tab']],
      ]) {
        const want = execFileSync(tableProgram, [...args, ...extra], {
          encoding: 'utf8',
          maxBuffer: 1 << 26,
        });
        const got = await page.evaluate((o) => window.trimbolPage.csv(o), options);
        assert.equal(got, want, `${args} ${extra}`);
      }
    }
    // Refused as trimbol-table refuses them; what a page cannot hold (1e9 ticks) too.
    const refused = await page.evaluate(() =>
      Promise.all(
        [
          { ticks: 'x' },
          { ticks: 1.5 },
          { ticks: -1 },
          { ticks: 1e10 },
          { ticks: 1e9 },
          { decimal: ',' },
          { separator: '|' },
          { separator: ';;' },
          { decimal: 0 },
        ].map((options) =>
          window.trimbolPage.csv(options).then(
            () => null,
            (error) => error.name,
          ),
        ),
      ),
    );
    assert.deepEqual(refused, Array(9).fill('RangeError'));
    await close();
  });

  test("summary() is trimbol-table --summary's text, by Fi and by time", async () => {
    const { page, close } = await open('/index.html');
    for (const args of [[], ['--L1=3', '--L2=2'], ['--L4=0', '--L3=0'], ['--L1=9', '--L2=1']]) {
      await reloadWithFields(page, args);
      for (const rpm of [0, 90]) {
        const options = rpm > 0 ? ['--rpm', String(rpm)] : [];
        const want = execFileSync(tableProgram, [...args, '--summary', ...options], {
          encoding: 'utf8',
        });
        assert.equal(
          await page.evaluate((r) => window.trimbolPage.summary({ rpm: r }), rpm),
          want,
          `${args} rpm ${rpm}`,
        );
      }
    }
    const refused = await page.evaluate(() =>
      window.trimbolPage.summary({ rpm: 1e101 }).then(
        () => null,
        (error) => error.name,
      ),
    );
    assert.equal(refused, 'RangeError');
    await close();
  });
});

// Fills the fields by the options trimbol-table takes ("--L1=3").
async function setFields(page, args) {
  for (const arg of args) {
    const [option, value] = arg.split('=');
    await typeInto(page, kFieldIds[kOptions.indexOf(option)], value);
  }
}
// A fresh page with those fields.
async function reloadWithFields(page, args) {
  await page.reload();
  await page.waitForSelector('html[data-ready="true"]');
  await setFields(page, args);
}
const optionArgs = (args) => args.flatMap((arg) => arg.split('='));

// A label's text or a table cell as the number it stands for: NaN for any NAN.
const numberOf = (t) =>
  ({ INF: Infinity, '-INF': -Infinity })[t] ?? (/NAN/.test(t) ? NaN : Number(t));

describe("the analysis's files and curves", () => {
  test("the chart's curves are the table's columns, values and derivatives, gaps and NaNs too, by Fi and by time", async () => {
    const { page, close } = await open('/index.html');
    for (const args of [[], ['--L1=3', '--L2=2'], ['--L1=9', '--L2=1']]) {
      await reloadWithFields(page, args);
      for (const rpm of [0, 60]) {
        const table = execFileSync(
          tableProgram,
          [
            ...optionArgs(args),
            '--ticks',
            '400',
            ...(rpm > 0 ? ['--rpm', String(rpm)] : ['--derivatives']),
          ],
          { encoding: 'utf8' },
        )
          .trim()
          .split('\n')
          .map((line) => line.split(','));
        const curves = await page.evaluate(
          (r) => window.trimbolPage.chart({ ticks: 400, derivatives: true, rpm: r }),
          rpm,
        );
        for (const name of kValueNames) {
          assert.ok(
            curves.some((c) => c.name.split(', ')[0] === name),
            `${name} has a curve`,
          );
        }
        assert.equal(curves.length - kValueNames.length, 8, 'four values with two derivatives');
        const by = rpm > 0 ? 't' : 'Fi';
        for (const curve of curves) {
          // The chart names a derivative as trimbol-plot does, the table with its variable.
          const [shortName, unit] = curve.name.split(', ');
          const name = shortName
            .replace(/^d2(.*)$/, `d2$1/d${by}2`)
            .replace(/^d([A-Z].*)$/, `d$1/d${by}`);
          const column = table[0].indexOf(name);
          assert.ok(column > 0, `${curve.name} is a column of the table`);
          if (rpm > 0 && name.startsWith('d')) assert.match(unit, /\/s(\^2)?$/, curve.name);
          assert.equal(curve.values.length, 400);
          curve.values.forEach((text, i) => {
            assert.ok(
              Object.is(numberOf(text), numberOf(table[i + 1][column])),
              `${args} rpm ${rpm} ${curve.name} at tick ${i + 1}: ${text} vs ${table[i + 1][column]}`,
            );
          });
        }
      }
    }
    await close();
  });

  test("svg() is trimbol-render's SVG; gif() has its frames, each lit pixel within 1 px", async () => {
    const { page, close } = await open('/index.html');
    for (const args of [[], ['--L1=3', '--L2=2']]) {
      await reloadWithFields(page, args);
      for (const [options, extra] of [
        [{}, []],
        [
          { ticks: 100, width: 400, height: 300, trace: true },
          ['--ticks', '100', '--size', '400x300', '--trace'],
        ],
        [
          { ticks: 100, style: 'slide', labels: true },
          ['--ticks', '100', '--style', 'slide', '--labels'],
        ],
        [
          { ticks: 50, width: 1200, height: 900, style: 'slide', lineWidth: 5, trace: true },
          [
            '--ticks',
            '50',
            '--size',
            '1200x900',
            '--style',
            'slide',
            '--line-width',
            '5',
            '--trace',
          ],
        ],
        [{ ticks: 7, labels: true }, ['--ticks', '7', '--labels']],
        [
          { ticks: 100, width: 1920, height: 1080, style: 'slide', labels: true, aspect: 'equal' },
          [
            '--ticks',
            '100',
            '--size',
            '1920x1080',
            '--style',
            'slide',
            '--labels',
            '--aspect',
            'equal',
          ],
        ],
      ]) {
        const file = join(work, 'page.svg');
        execFileSync(renderProgram, [...optionArgs(args), ...extra, '--output', file]);
        assert.equal(
          await page.evaluate((o) => window.trimbolPage.svg(o), options),
          readFileSync(file, 'utf8'),
          `${args} ${extra}`,
        );
      }
      for (const [options, extra] of [
        [{}, []],
        [{ width: 300, height: 200, trace: true }, ['--size', '300x200', '--trace']],
      ]) {
        const name = `page-${args.length}-${extra.length}.gif`;
        execFileSync(renderProgram, [...optionArgs(args), ...extra, '--output', join(work, name)]);
        const bytes = await page.evaluate(
          async (o) => Array.from(await window.trimbolPage.gif(o)),
          options,
        );
        const result = await page.evaluate(unmatchedGifFrames, [
          bytes,
          `/work/${name}`,
          [0, 1, 90, 180, 270, 359],
        ]);
        assert.deepEqual(result.frames, [360, 360], 'a revolution, a frame a tick');
        for (const [k, width, height, pageToPicture, pictureToPage] of result.unmatched) {
          assert.deepEqual([width, height], [options.width ?? 737, options.height ?? 649]);
          assert.equal(
            pageToPicture,
            0,
            `${args} ${extra} frame ${k}: page pixels without a match`,
          );
          assert.equal(
            pictureToPage,
            0,
            `${args} ${extra} frame ${k}: picture pixels without a match`,
          );
        }
      }
    }
    // A crank of 2^31 - 1: its line reaches every driver cut at the guard band, so the page's
    // WebGL and trimbol-render's OpenGL draw it alike (one driver left it out, another not).
    await reloadWithFields(page, ['--L1=2147483647']);
    execFileSync(
      renderProgram,
      ['--L1', '2147483647', '--size', '640x480', '--output', join(work, 'huge.gif')],
      { stdio: 'ignore' },
    );
    const huge = await page.evaluate(async () =>
      Array.from(await window.trimbolPage.gif({ width: 640, height: 480 })),
    );
    const hugeResult = await page.evaluate(unmatchedGifFrames, [
      huge,
      '/work/huge.gif',
      [0, 1, 45, 90, 180, 270, 359],
    ]);
    for (const [k, , , pageToPicture, pictureToPage] of hugeResult.unmatched) {
      assert.equal(pageToPicture, 0, `L1 = 2^31 - 1, frame ${k}: page pixels without a match`);
      assert.equal(pictureToPage, 0, `L1 = 2^31 - 1, frame ${k}: picture pixels without a match`);
    }
    // svg() and gif() take the same kinds of options, and refuse the same.
    const refused = await page.evaluate(async () => {
      const names = [];
      for (const made of ['svg', 'gif']) {
        for (const options of [
          { width: 0 },
          { width: 9000 },
          { height: 1.5 },
          { height: '100' },
          { trace: 'no' },
          { trace: 1 },
        ]) {
          try {
            await window.trimbolPage[made](options);
            names.push(null);
          } catch (error) {
            names.push(error.name);
          }
        }
      }
      return names;
    });
    const each = ['RangeError', 'RangeError', 'RangeError', 'RangeError', 'TypeError', 'TypeError'];
    assert.deepEqual(refused, [...each, ...each]);
    // The slide's options as trimbol-render takes them.
    const slide = await page.evaluate(async () =>
      Promise.all(
        [
          { style: 'print' },
          { lineWidth: 0 },
          { lineWidth: 65 },
          { labels: 'yes' },
          { aspect: 'square' },
        ].map(async (options) => {
          try {
            await window.trimbolPage.svg(options);
            return null;
          } catch (error) {
            return error.name;
          }
        }),
      ),
    );
    assert.deepEqual(slide, ['RangeError', 'RangeError', 'RangeError', 'TypeError', 'RangeError']);
    await close();
  });

  test('the crank keeps its pace while a GIF is made, and a stopped GIF leaves nothing', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#BitBtn2');
    const measured = await page.evaluate(async () => {
      const longest = { value: 0 };
      const observer = new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
          longest.value = Math.max(longest.value, entry.duration);
      });
      observer.observe({ type: 'longtask', buffered: false });
      // The steps counted as they go, so a wrap at 360 does not lose a revolution.
      let ticks = 0;
      let last = window.trimbolPage.step();
      const count = () => {
        const step = window.trimbolPage.step();
        ticks += (step - last + 360) % 360;
        last = step;
      };
      const sampler = setInterval(count, 100);
      const start = performance.now();
      const bytes = await window.trimbolPage.gif({});
      count();
      const seconds = (performance.now() - start) / 1000;
      clearInterval(sampler);
      observer.disconnect();
      return { bytes: bytes.length, seconds, ticks, longest: longest.value };
    });
    assert.ok(measured.bytes > 1000);
    assert.ok(
      measured.longest <= 50,
      `the longest main-thread task while the GIF was made: ${measured.longest} ms`,
    );
    const pace = measured.ticks / measured.seconds;
    assert.ok(
      pace >= 62.5 * 0.8 && pace <= 62.5 * 1.1,
      `${pace} ticks a second while the GIF was made`,
    );
    await page.click('#Analysis > summary');
    await page.click('#PicturesTab');
    await page.click('#MakeGif');
    await page.click('#StopGif');
    await page.waitForSelector('#StopGif', { state: 'hidden' });
    assert.match(await page.textContent('#AnalysisNotice'), /остановлен; файла нет/);
    await close();
  });
});

describe('the analysis on the page', () => {
  // The CSV button: the file's size said before it is written, then a progress bar and Стоп;
  // written to a file the user picks where the browser can (a stand-in for the browser's
  // picker records what is written), held in memory to hand over where it cannot, and refused
  // past what memory holds. A file stopped or failed is never left or reported as saved.
  const kPicker = `window.trimbolPicked = { chunks: [], events: [] };
    window.showSaveFilePicker = async (options) => {
      const picked = window.trimbolPicked;
      picked.events.push('picker:' + options.suggestedName);
      if (picked.cancel) throw new DOMException('cancelled', 'AbortError');
      return {
        createWritable: async () => ({
          write: async (data) => {
            if (picked.failAfter !== undefined && picked.chunks.length >= picked.failAfter)
              throw new DOMException('the disk is full', 'QuotaExceededError');
            picked.chunks.push(new Uint8Array(data));
          },
          close: async () => picked.events.push('close'),
          abort: async () => picked.events.push('abort'),
        }),
      };
    };`;
  const kNoPicker = 'delete window.showSaveFilePicker;';
  const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
  // Sets the ticks and the derivatives, clicks the button and gives back what the notice said
  // from the click to the end, the download (if any) and what the picker saw.
  const writeCsv = async (page, { ticks, derivatives = false, stop = false, picked = {} }) => {
    await page.fill('#AnalysisTicks', String(ticks));
    await page.setChecked('#AnalysisDerivatives', derivatives);
    await settled(page);
    await page.evaluate((p) => Object.assign(window.trimbolPicked ?? {}, p), picked);
    const downloaded = page.waitForEvent('download', { timeout: 60000 }).catch(() => null);
    const said = await page.evaluate(async (stopAtOnce) => {
      const notice = document.getElementById('AnalysisNotice');
      const texts = [];
      const observer = new MutationObserver(() => texts.push(notice.textContent));
      observer.observe(notice, { childList: true, characterData: true, subtree: true });
      document.getElementById('DownloadCsv').click();
      const shown = !document.getElementById('StopCsv').hidden;
      if (stopAtOnce) document.getElementById('StopCsv').click();
      await new Promise((done) => {
        const wait = () =>
          document.getElementById('DownloadCsv').disabled ? setTimeout(wait, 20) : done();
        wait();
      });
      await new Promise((done) => setTimeout(done, 50));
      observer.disconnect();
      return {
        texts,
        said: notice.textContent,
        shown,
        stopHidden: document.getElementById('StopCsv').hidden,
      };
    }, stop);
    const ended = await Promise.race([
      downloaded,
      new Promise((done) => setTimeout(() => done('none'), 1000)),
    ]);
    const file = ended && ended !== 'none' ? readFileSync(await ended.path()) : null;
    const picker = await page.evaluate(() => {
      const p = window.trimbolPicked;
      if (!p) return null;
      const bytes = p.chunks.reduce((n, c) => n + c.length, 0);
      const all = new Uint8Array(bytes);
      let at = 0;
      for (const c of p.chunks) {
        all.set(c, at);
        at += c.length;
      }
      const events = p.events;
      p.chunks = [];
      p.events = [];
      return crypto.subtle.digest('SHA-256', all).then((d) => ({
        bytes,
        events,
        sha: [...new Uint8Array(d)].map((b) => b.toString(16).padStart(2, '0')).join(''),
      }));
    });
    return { ...said, file, picker };
  };
  const table = (ticks, derivatives) =>
    execFileSync(
      tableProgram,
      ['--ticks', String(ticks), ...(derivatives ? ['--derivatives'] : [])],
      { maxBuffer: 1 << 30 },
    );
  // Counts in the reader's language (the browsers run in en-US), whatever the page's.
  const grouped = (n) => new Intl.NumberFormat('en-US').format(n);

  test("the CSV button, held in memory: the size first, the programs' bytes, Стоп, refused past memory", async () => {
    const { page, close } = await open('/index.html', {}, kNoPicker);
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    // A million ticks: thousands of revolutions past the first three, in pieces.
    const want = table(1000000, false);
    const written = await writeCsv(page, { ticks: 1000000 });
    assert.ok(written.shown, 'Стоп is shown while it writes');
    assert.ok(written.stopHidden, 'and hidden after');
    assert.equal(written.texts[0], `Записывается trimbol.csv: ${grouped(want.length)} байт.`);
    assert.match(
      written.said,
      new RegExp(`^Файл trimbol.csv \\(${grouped(want.length)} байт\\) передан`),
    );
    assert.equal(written.file.length, want.length);
    assert.equal(sha256(written.file), sha256(want));
    // Stopped: no file, and it says so.
    const stopped = await writeCsv(page, { ticks: 1000000, derivatives: true, stop: true });
    assert.equal(stopped.file, null);
    assert.equal(stopped.said, 'Запись CSV остановлена; файла нет.');
    // A billion ticks would be 353 GB: refused, with the exact size and the limit. Past the
    // third revolution each one adds the same bytes: the size from two short tables.
    const kept = 1080 + ((1e9 - 1080) % 360);
    const revolution = table(kept + 360, false).length - table(kept, false).length;
    const size = table(kept, false).length + ((1e9 - kept) / 360) * revolution;
    const refused = await writeCsv(page, { ticks: 1000000000 });
    assert.equal(refused.file, null);
    assert.equal(
      refused.said,
      `Файл trimbol.csv был бы ${grouped(size)} байт, а браузер держит такой файл в памяти, ` +
        `где есть место для ${grouped(2 ** 29)} байт. Уменьшите «Тактов» или откройте страницу ` +
        'в браузере, который пишет файл на диск по ходу (Chromium, Chrome, Edge).',
    );
    // The table shown is the table the fields give, after all that.
    await page.fill('#AnalysisTicks', '360');
    await page.setChecked('#AnalysisDerivatives', false);
    await page.waitForFunction(() => document.querySelectorAll('#TableView .tableRow').length > 0);
    await close();
  });

  test('the CSV button, to a picked file: written as it goes, stopped or failed leaves none', async () => {
    const { page, close } = await open('/index.html', {}, kPicker);
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    // A small file is handed to the browser as before; a big one goes to the picked file.
    const small = await writeCsv(page, { ticks: 400 });
    assert.deepEqual(small.picker.events, []);
    assert.equal(small.file.toString(), table(400, false).toString());
    const want = table(150000, true);
    const saved = await writeCsv(page, { ticks: 150000, derivatives: true });
    assert.equal(saved.file, null);
    assert.deepEqual(saved.picker.events, ['picker:trimbol.csv', 'close']);
    assert.equal(saved.picker.bytes, want.length);
    assert.equal(saved.picker.sha, sha256(want));
    assert.equal(saved.said, `Файл trimbol.csv (${grouped(want.length)} байт) сохранён.`);
    // Past what memory holds, written all the same; stopped, the file is thrown away.
    const stopped = await writeCsv(page, { ticks: 1000000000, stop: true });
    assert.deepEqual(stopped.picker.events, ['picker:trimbol.csv', 'abort']);
    assert.equal(stopped.said, 'Запись CSV остановлена; файла нет.');
    // The disk full after two pieces: thrown away, and said.
    const failed = await writeCsv(page, { ticks: 400000, picked: { failAfter: 2 } });
    assert.deepEqual(failed.picker.events, ['picker:trimbol.csv', 'abort']);
    assert.equal(failed.said, 'Файл trimbol.csv не записан: the disk is full');
    // The picker closed: nothing written, nothing said.
    const cancelled = await writeCsv(page, {
      ticks: 400000,
      picked: { failAfter: undefined, cancel: true },
    });
    assert.deepEqual(cancelled.picker.events, ['picker:trimbol.csv']);
    assert.deepEqual([...cancelled.texts, cancelled.said], ['']);
    await close();
  });

  test("the choices take what trimbol-table's --ticks and --rpm take, with one Russian message", async () => {
    const { page, close } = await open('/index.html?L1=2&L1=3');
    assert.equal(
      await page.inputValue('#SpinEdit18'),
      '3',
      'a name given twice takes its last value',
    );
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    const notice = () => page.textContent('#AnalysisNotice');
    for (const ticks of ['0x10', ' 360 ', '+5', '1e3', '1000000001']) {
      await page.fill('#AnalysisTicks', ticks);
      await settled(page);
      assert.equal(await notice(), 'Тактов: нужно целое число от 0 до 1000000000.', ticks);
    }
    await page.fill('#AnalysisTicks', '3');
    for (const rpm of ['1e-101', '5e-324', '1e101', '0', '-60', ' 60', '0x10', 'abc']) {
      await page.fill('#AnalysisRpm', rpm);
      await settled(page);
      assert.equal(
        await notice(),
        'Кривошип: нужно число об/мин от 1e-100 до 1e+100, или пусто.',
        rpm,
      );
    }
    // What the program takes is taken: the shown table is its table.
    for (const rpm of ['1e-100', '60', '1e100']) {
      await page.fill('#AnalysisRpm', rpm);
      const table = execFileSync(tableProgram, ['--L1', '3', '--ticks', '3', '--rpm', rpm], {
        encoding: 'utf8',
      }).split('\n');
      await settled(page);
      assert.equal(await notice(), '', rpm);
      assert.equal(await rowText(page, '#TableView .tableHead'), table[0], rpm);
      assert.equal(await rowText(page, '#TableView .tableRow'), table[1], rpm);
    }
    await close();
  });

  // The analysis of the fields an address gives, each tab against the programs.
  const openAnalysis = async () => {
    const opened = await open('/index.html?L1=3&L2=2&ticks=400');
    const { page } = opened;
    assert.equal(await page.inputValue('#SpinEdit18'), '3');
    assert.equal(await page.inputValue('#SpinEdit19'), '2');
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    assert.equal(await page.inputValue('#AnalysisTicks'), '400');
    return opened;
  };
  const fieldsTable = () =>
    execFileSync(tableProgram, ['--L1', '3', '--L2', '2', '--ticks', '400'], { encoding: 'utf8' })
      .trim()
      .split('\n');

  test('the table follows the fields: its rows, its CSV, a billion rows', async () => {
    const { page, close } = await openAnalysis();
    const table = fieldsTable();
    assert.equal(await rowText(page, '#TableView .tableHead'), table[0]);
    assert.equal(await rowText(page, '#TableView .tableRow'), table[1]);
    // Aligned: each column's cells, the header's too, of one width, numbers to the right.
    const columns = await page.$$eval('#TableView .tableHead, #TableView .tableRow', (rows) =>
      rows
        .filter((row) => !row.hidden)
        .map((row) => [...row.children].map((cell) => cell.getBoundingClientRect().left)),
    );
    assert.ok(columns.length > 10);
    for (const row of columns) assert.deepEqual(row, columns[0]);
    // The CSV to download: as a spreadsheet in the reader's language (en-US, though the page
    // is in Russian) reads it, by default.
    assert.equal(await page.inputValue('#CsvFormat'), '0');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#DownloadCsv'),
    ]);
    const downloaded = readFileSync(await download.path(), 'utf8');
    assert.equal(
      downloaded,
      execFileSync(tableProgram, ['--L1', '3', '--L2', '2', '--ticks', '400'], {
        encoding: 'utf8',
      }),
    );
    await page.$eval('#TableView', (view) => {
      view.scrollTop = view.scrollHeight;
    });
    await page.waitForFunction(
      (last) =>
        [...document.querySelectorAll('#TableView .tableRow')].some(
          (row) => !row.hidden && [...row.children].map((c) => c.textContent).join(',') === last,
        ),
      table[400],
    );
    // A billion rows: the last shown row is the billionth tick's.
    await page.fill('#AnalysisTicks', '1000000000');
    await page.waitForFunction(() => document.getElementById('TableView').scrollHeight > 1e6);
    await page.$eval('#TableView', (view) => {
      view.scrollTop = view.scrollHeight;
    });
    const repeat = 720 + ((1e9 - 721) % 360) + 1;
    const last = execFileSync(tableProgram, ['--L1', '3', '--L2', '2', '--ticks', String(repeat)], {
      encoding: 'utf8',
    })
      .trim()
      .split('\n')[repeat];
    await page.waitForFunction(
      (want) =>
        [...document.querySelectorAll('#TableView .tableRow')].some(
          (row) => !row.hidden && [...row.children].map((c) => c.textContent).join(',') === want,
        ),
      last,
    );
    await close();
  });

  test('the charts follow the fields: the cursor, the SVG, a zoom that a tab change keeps', async () => {
    const { page, close } = await openAnalysis();
    const table = fieldsTable();
    await page.click('#ChartTab');
    await page.waitForSelector('#ChartView svg');
    const box = await page.locator('#ChartView svg').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 3);
    const readout = await page.textContent('#ChartReadout');
    assert.match(readout, /^такт \d+\nFi, рад: /);
    const tick = Number(readout.split('\n')[0].split(' ')[1]);
    const cells = table[tick].split(',');
    assert.equal(
      readout.split('\n')[2],
      `Psi, рад: ${cells[table[0].split(',').indexOf('Psi')]}`,
      "the cursor reads the label's text",
    );
    // The chart downloaded is trimbol-plot's SVG of the same ticks at its size, byte for byte.
    const [chartDownload] = await Promise.all([
      page.waitForEvent('download'),
      page.click('#DownloadChartSvg'),
    ]);
    const chartSvg = readFileSync(await chartDownload.path(), 'utf8');
    const [, chartWidth, chartHeight] = chartSvg.match(/width="(\d+)" height="(\d+)"/);
    const plotted = join(work, 'page-chart.svg');
    execFileSync(plotProgram, [
      ...['--L1', '3', '--L2', '2', '--ticks', '400', '--title', ''],
      ...['--values', kValueNames.join(','), '--size', `${chartWidth}x${chartHeight}`],
      ...['--output', plotted],
    ]);
    assert.equal(chartSvg, readFileSync(plotted, 'utf8'));
    // A drag zooms on its interval.
    await page.mouse.move(box.x + box.width * 0.3, box.y + 40);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.6, box.y + 40, { steps: 5 });
    await page.mouse.up();
    const [from, to] = [
      Number(await page.inputValue('#ChartFrom')),
      Number(await page.inputValue('#ChartTo')),
    ];
    assert.ok(from > 1 && to < 400 && from < to, `zoomed on ${from}..${to}`);
    // A refused interval says why; the next one that is taken clears it.
    await page.fill('#ChartFrom', '300');
    await page.fill('#ChartTo', '200');
    await page.click('#ChartZoom');
    assert.match(await page.textContent('#AnalysisNotice'), /^Такты графика: /);
    await page.fill('#ChartFrom', String(from));
    await page.fill('#ChartTo', String(to));
    await page.click('#ChartZoom');
    assert.equal(await page.textContent('#AnalysisNotice'), '');

    await page.click('#SummaryTab');
    await page.waitForSelector('#SummaryTable tbody tr');
    // Back on the charts, the zoom is as it was left.
    await page.click('#ChartTab');
    await page.waitForTimeout(100);
    assert.deepEqual(
      [Number(await page.inputValue('#ChartFrom')), Number(await page.inputValue('#ChartTo'))],
      [from, to],
    );
    await close();
  });

  test('the summary follows the fields, figure for figure', async () => {
    const { page, close } = await openAnalysis();
    await page.click('#SummaryTab');
    await page.waitForSelector('#SummaryTable tbody tr');
    const summary = execFileSync(tableProgram, ['--L1', '3', '--L2', '2', '--summary'], {
      encoding: 'utf8',
    });
    const rows = await page.$$eval('#SummaryTable tbody tr', (trs) =>
      trs.map((tr) => [...tr.cells].map((td) => td.textContent)),
    );
    // Its figures are the program's, row for row (the names are the page's Russian ones;
    // the English page shows the program's own, tested below).
    const lines = summary.trim().split('\n');
    assert.equal(rows.length, lines.length);
    rows.forEach(([name, value], i) => {
      const figure = lines[i].split(' = ')[1];
      if (/^[-+]?\d/.test(figure))
        assert.equal(value, figure.split(' ')[0], `${name}: ${lines[i]}`);
    });
    await close();
  });

  test('the link carries the fields and the ticks, and opens the same again', async () => {
    const { page, close } = await openAnalysis();
    const link = await page.evaluate(() => window.trimbolPage.link());
    assert.match(link, /\?L1=3&L2=2&L3=4&L4=2&a1=3&b1=0&a2=2&b2=0&ticks=400$/);
    await close();
    const again = await open(link.slice(origin.length));
    assert.equal(await again.page.inputValue('#SpinEdit18'), '3');
    assert.deepEqual(await labels(again.page), tableTexts(['--L1', '3', '--L2', '2'], 400, '.'));
    await again.close();
  });

  test('a mechanism that is nowhere assembled: the charts and the summary say so', async () => {
    const { page, close } = await open('/index.html?L1=9&L2=1');
    await page.click('#Analysis > summary');
    await page.click('#ChartTab');
    await page.waitForSelector('#ChartView svg');
    assert.match(await page.textContent('#AnalysisNotice'), /График пуст/);
    assert.match(await page.textContent('#ChartView svg'), /нет значений/);
    await page.click('#SummaryTab');
    await page.waitForSelector('#SummaryTable tbody tr');
    assert.match(await page.textContent('#SummaryTable tbody'), /нигде/);
    await close();
  });

  test("a range between two steps, its steps' line and the derivatives' note are in Russian", async () => {
    const { page, close } = await open('/index.html?L1=2&L2=-7&L3=1&L4=1&a1=1&b1=5&a2=0&b2=-3');
    await page.click('#Analysis > summary');
    await page.click('#SummaryTab');
    await page.waitForSelector('#SummaryTable tbody tr');
    const text = await page.textContent('#SummaryTable tbody');
    assert.match(text, /ползун, диапазон 1: шагинет: диапазон лежит между двумя шагами/);
    assert.match(text, /ползун, диапазон 2: шаги: Fi от/);
    assert.match(text, /наибольшие производныепо шагам/);
    assert.doesNotMatch(text, /steps|range|largest/);
    await close();
  });

  test('parameters from the address go into the inputs only, never into the markup', async () => {
    const attack = '<img src=x onerror="window.hacked=1">';
    const { page, close } = await open(`/index.html?L1=${encodeURIComponent(attack)}&ticks=3`);
    assert.equal(await page.inputValue('#SpinEdit18'), attack);
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableView .tableRow');
    assert.equal(await page.evaluate(() => window.hacked), undefined);
    assert.equal(
      await page.$$eval(
        'img',
        (images) => images.filter((i) => i.getAttribute('src') === 'x').length,
      ),
      0,
    );
    assert.match(await page.evaluate(() => window.trimbolPage.link()), /L1=%3Cimg/);
    await close();
  });
});

describe('what breaks pages', () => {
  test('a paste of any length reads by the field rule, and the module goes on', async () => {
    const { page, close } = await open('/index.html');
    const cases = [
      [' '.repeat(1_400_000) + '3', '--L1=3'],
      ['0'.repeat(2_000_000) + '2', '--L1=2'],
      ['7'.repeat(1_310_725), '--L1=0'],
      ['$' + '0'.repeat(1_500_000) + 'F', '--L1=15'],
    ];
    for (const [text, option] of cases) {
      await pasteInto(page, 'SpinEdit18', text);
      assert.equal((await page.inputValue('#SpinEdit18')).length, text.length, 'the text stands');
      await page.evaluate(() => window.trimbolPage.runTicks(7));
      assert.deepEqual(await labels(page), tableTexts([option], 7, '.'), option);
      // The arrows step from what the text reads as.
      await page.focus('#SpinEdit18');
      await page.keyboard.press('ArrowUp');
      assert.equal(await page.inputValue('#SpinEdit18'), String(Number(option.slice(5)) + 1));
    }
    await close();
  });

  test('?ticks= is read as the table reads --ticks, and a large count does not freeze', async () => {
    // trimbol-table --ticks 99999999 ends at step 279; its rows repeat with each revolution
    // after the first, so its texts there are those of row 279 + 360.
    for (const [asked, step] of [
      ['99999999', 279],
      ['1000000000', 280],
      ['0', 0],
      ['360', 360],
    ]) {
      const { page, close } = await open(`/index.html?ticks=${asked}`);
      assert.equal(await page.evaluate(() => window.trimbolPage.step()), step, asked);
      assert.equal(await page.isVisible('#Notice'), false, asked);
      if (step > 0) assert.deepEqual(await labels(page), tableTexts([], step + 360, '.'), asked);
      await close();
    }
    for (const asked of [
      '1e9',
      '1e2',
      '360abc',
      '5.9',
      '-1',
      '1000000001',
      '',
      '0'.repeat(6000) + '1'.repeat(2000),
    ]) {
      const { page, close } = await open(`/index.html?ticks=${asked}`);
      assert.equal(await page.evaluate(() => window.trimbolPage.step()), 0, asked.slice(0, 20));
      assert.match(
        await page.textContent('#Notice'),
        /не принято: нужно целое число от 0 до 1000000000/,
      );
      await close();
    }
  });

  test('a language tag the browser refuses gives the point, and the page starts', async () => {
    const { page, close } = await open('/index.html?ticks=3', {}, () => {
      Object.defineProperty(Navigator.prototype, 'language', { get: () => 'C' });
    });
    assert.equal(await page.evaluate(() => window.trimbolPage.separator), '.');
    assert.deepEqual(await labels(page), tableTexts([], 3, '.'));
    await close();
  });

  test('text typed without key events passes the field rule', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#SpinEdit18');
    await page.keyboard.press('Control+A');
    // As an Android keyboard sends it: input events only, no keydown.
    await page.keyboard.insertText('1xé5１２');
    assert.equal(await page.inputValue('#SpinEdit18'), '15');
    // Through an input method's composition.
    const cdp = await page.context().newCDPSession(page);
    await page.keyboard.press('End');
    await cdp.send('Input.imeSetComposition', { text: '9ь', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '9ь' });
    assert.equal(await page.inputValue('#SpinEdit18'), '159');
    await page.evaluate(() => window.trimbolPage.runTicks(4));
    assert.deepEqual(await labels(page), tableTexts(['--L1=159'], 4, '.'));
    await close();
  });

  test('the service worker keeps each file once, whatever the address', async () => {
    const { page, close } = await open('/index.html');
    await page.evaluate(() => navigator.serviceWorker.ready);
    for (let i = 0; i < 12; ++i) {
      await page.goto(inRussian(`${origin}/index.html?ticks=${i}&x=${i}`));
      await page.waitForSelector('html[data-ready="true"]');
    }
    await page.goto(inRussian(`${origin}/`));
    await page.waitForSelector('html[data-ready="true"]');
    const keys = await page.evaluate(async () => {
      const names = await caches.keys();
      const all = [];
      for (const name of names) {
        for (const request of await (await caches.open(name)).keys())
          all.push(new URL(request.url).pathname);
      }
      return all.sort();
    });
    assert.deepEqual(
      keys,
      [
        '/LICENSE.txt',
        '/app.js',
        '/icon.svg',
        '/index.html',
        '/manifest.webmanifest',
        '/mechanism.svg',
        '/panel_gl.js',
        '/start_glyph.png',
        '/trimbol.js',
      ],
      "the window's files; the analysis's once opened",
    );
    await close();
  });

  test('the page explains the values in Russian, with the diagram', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#Model > summary');
    const text = await page.textContent('#Model');
    for (const words of ['Psi', 'Ksi', 'Lt', 'Tetta', 'U cos Psi + V sin Psi = K', 'шатун']) {
      assert.ok(text.includes(words), words);
    }
    const size = await page.$eval('#Model img', async (img) => {
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(size, [1000, 568]);
    await close();
  });

  test('the footer names the licence and links to its text', async () => {
    const { page, close } = await open('/index.html');
    assert.match(await page.textContent('#Licence'), /лицензия MIT/);
    const href = await page.getAttribute('#Licence a', 'href');
    const first = await page.evaluate(
      async (address) => (await (await fetch(address)).text()).split('\n')[0],
      href,
    );
    assert.equal(first, 'MIT License');
    await close();
  });
});

describe('the keyboard and screen readers', () => {
  test('the tabs are one tab stop; the arrows, Home and End go between them', async () => {
    const { page, close } = await open('/index.html');
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableTab');
    const state = () =>
      page.$$eval('[role="tab"]', (tabs) =>
        tabs.map((tab) => [
          tab.id,
          tab.tabIndex,
          tab.getAttribute('aria-selected'),
          document.getElementById(tab.getAttribute('aria-controls'))?.hidden,
        ]),
      );
    const selectedOf = async () => (await state()).find(([, , selected]) => selected === 'true');
    for (const [id, tabIndex, , hidden] of await state()) {
      assert.equal(tabIndex, id === 'TableTab' ? 0 : -1, id);
      assert.equal(hidden, id !== 'TableTab', `${id} controls its panel`);
    }
    await page.focus('#TableTab');
    for (const [key, want] of [
      ['ArrowRight', 'ChartTab'],
      ['ArrowRight', 'SummaryTab'],
      ['End', 'PicturesTab'],
      ['ArrowRight', 'TableTab'],
      ['ArrowLeft', 'PicturesTab'],
      ['Home', 'TableTab'],
    ]) {
      await page.keyboard.press(key);
      const [id, tabIndex, , hidden] = await selectedOf();
      assert.deepEqual([id, tabIndex, hidden], [want, 0, false], key);
      assert.equal(await page.evaluate(() => document.activeElement.id), want, key);
    }
    await close();
  });

  test("the chart's cursor moves by keys and its values are announced", async () => {
    const { page, close } = await open('/index.html');
    await page.click('#Analysis > summary');
    await page.click('#ChartTab');
    await page.waitForSelector('#ChartView svg');
    assert.equal(await page.getAttribute('#ChartReadout', 'aria-live'), 'polite');
    assert.match(await page.getAttribute('#ChartView', 'aria-label'), /стрелки/);
    await page.focus('#ChartView');
    const tickShown = async () => (await page.textContent('#ChartReadout')).split('\n')[0];
    for (const [key, want] of [
      ['ArrowRight', 'такт 1'],
      ['ArrowRight', 'такт 2'],
      ['PageDown', 'такт 12'],
      ['PageUp', 'такт 2'],
      ['ArrowLeft', 'такт 1'],
      ['ArrowLeft', 'такт 1'],
      ['End', 'такт 360'],
      ['Home', 'такт 1'],
    ]) {
      await page.keyboard.press(key);
      assert.equal(await tickShown(), want, key);
    }
    assert.ok(await page.isVisible('#ChartCursor'));
    await close();
  });

  test('the page has a main landmark headed by its title', async () => {
    for (const [lang, title] of [
      ['ru', 'Мой тримбол'],
      ['en', 'My Trimbol'],
    ]) {
      const { page, close } = await open(`/index.html?lang=${lang}`);
      assert.equal(await page.textContent('main h1'), title);
      assert.equal(await page.$$eval('main', (m) => m.length), 1);
      assert.ok(await page.$('main #Form1'));
      await close();
    }
  });

  test('each value is named by its caption, and the values are said only when they rest', async () => {
    const { page, close } = await open('/index.html?ticks=3');
    for (const [caption, id] of [
      ['Fi:', 'Label29'],
      ['Lt:', 'Label9'],
    ]) {
      assert.equal(await page.getByRole('status', { name: caption }).getAttribute('id'), id);
    }
    const texts = await labels(page);
    assert.equal(await page.getAttribute('#Label29', 'aria-live'), 'off');
    assert.equal(
      await page.textContent('#SpokenValues'),
      windowDesign.values.map((v, i) => `${v.caption} ${texts[i]}`).join(', '),
    );
    await page.click('#BitBtn2');
    await page.waitForFunction(() => window.trimbolPage.step() > 20);
    assert.equal(
      await page.textContent('#SpokenValues'),
      windowDesign.values.map((v, i) => `${v.caption} ${texts[i]}`).join(', '),
      'running, the live region keeps still',
    );
    await close();
  });

  test('F10 and Alt open the menu bar; arrows move, Enter opens Справка, Escape closes it', async () => {
    const { page, close } = await open('/index.html');
    await page.focus('#SpinEdit18');
    const active = () => page.evaluate(() => document.activeElement.id);
    await page.keyboard.press('F10');
    assert.equal(await active(), 'N1');
    await page.keyboard.press('ArrowRight');
    assert.equal(await active(), 'N2');
    await page.keyboard.press('Enter');
    assert.equal(await page.isVisible('#N3'), true);
    assert.equal(await active(), 'N3');
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#N3'), false);
    assert.equal(await active(), 'N2');
    await page.keyboard.press('ArrowDown');
    assert.equal(await active(), 'N3');
    await page.keyboard.press('ArrowRight');
    assert.equal(await active(), 'N4');
    await page.keyboard.press('Escape');
    assert.equal(await active(), 'SpinEdit18', 'Escape on the bar gives the focus back');
    await page.keyboard.press('Alt');
    assert.equal(await active(), 'N1');
    await page.keyboard.press('Enter'); // Выход
    assert.equal(await page.isVisible('#Ended'), true);
    await close();
  });
});

describe('English beside Russian', () => {
  // A page opened as a browser in a locale opens it, the address as it stands.
  async function openIn(locale, url) {
    const context = await browser.newContext({ locale });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(origin + url);
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
    return {
      page,
      close: async () => {
        await context.close();
        assert.deepEqual(errors, []);
      },
    };
  }
  const kCyrillic = /[\u0400-\u04FF]/;
  // What the page shows as text, but the language choice's own names.
  const shownText = (page) =>
    page.evaluate(() => {
      const choice = document.getElementById('LanguageChoice');
      const saved = choice.innerHTML;
      choice.querySelectorAll('option').forEach((o) => o.remove());
      const text = document.body.innerText;
      choice.innerHTML = saved;
      return text;
    });

  test('?lang=en: the window, the analysis and its chart in English, no Russian word', async () => {
    const { page, close } = await open('/index.html?lang=en&ticks=30');
    assert.equal(await page.title(), 'My Trimbol');
    assert.equal(await page.getAttribute('html', 'lang'), 'en');
    assert.equal(await caption(page), 'Start');
    await page.click('#BitBtn2');
    assert.equal(await caption(page), 'Stop');
    await page.click('#BitBtn2');
    await page.click('#Model > summary');
    await page.click('#Analysis > summary');
    await page.waitForSelector('#TableTab');
    for (const tab of ['#TableTab', '#ChartTab', '#SummaryTab', '#PicturesTab']) {
      await page.click(tab);
      await settled(page);
      const text = await shownText(page);
      assert.doesNotMatch(
        text,
        kCyrillic,
        `${tab}: ${text.match(/.{0,40}[\u0400-\u04FF]+.{0,40}/)}`,
      );
    }
    await page.click('#ChartTab');
    await settled(page);
    const chart = await page.evaluate(() => document.querySelector('#ChartView svg').outerHTML);
    assert.match(chart, />tick \(crank angle in degrees\)</);
    assert.match(await page.textContent('#Model'), /What the values are/);
    await close();
  });

  // zxx is ISO 639's code for no language: no table of languages will hold it.
  test("the browser's language chooses: English for en-US and zxx-DE, Russian for ru-RU", async () => {
    for (const [locale, title, button] of [
      ['en-US', 'My Trimbol', 'Start'],
      ['zxx-DE', 'My Trimbol', 'Start'],
      ['ru-RU', 'Мой тримбол', 'Запустить'],
    ]) {
      const { page, close } = await openIn(locale, '/index.html');
      assert.equal(await page.title(), title, locale);
      assert.equal(await caption(page), button, locale);
      await close();
    }
  });

  test('a choice on the page opens it in that language, and the next visit keeps it', async () => {
    const { page, close } = await openIn('ru-RU', '/index.html');
    assert.equal(await page.inputValue('#Language'), 'ru');
    await Promise.all([page.waitForNavigation(), page.selectOption('#Language', 'en')]);
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await caption(page), 'Start');
    assert.match(page.url(), /[?&]lang=en/);
    await page.goto(`${origin}/index.html`);
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await caption(page), 'Start', 'kept without ?lang=');
    await page.goto(`${origin}/index.html?lang=ru`);
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await caption(page), 'Запустить', '?lang= wins');
    await close();
  });

  // The summary's rows as shown: name, value and unit of each.
  const summaryRows = (page) =>
    page.$$eval('#SummaryTable tbody tr', (rows) =>
      rows.map((row) => [...row.children].map((cell) => cell.textContent)),
    );
  const kSummarySets = [
    '',
    '&L1=3&L2=2',
    '&L3=0&L4=0',
    '&L1=100',
    '&L1=1&L2=1&L3=1&L4=6&a1=4&b1=-4&a2=2&b2=-1',
  ];

  test('the summary in Russian names every figure and unit in Russian', async () => {
    for (const set of kSummarySets) {
      for (const rpm of ['', '60']) {
        const { page, close } = await open(`/index.html?lang=ru${set}`);
        await page.click('#Analysis > summary');
        await page.fill('#AnalysisRpm', rpm);
        await page.click('#SummaryTab');
        await settled(page);
        const rows = await summaryRows(page);
        assert.ok(rows.length >= 2, `${set} ${rpm}`);
        for (const [name, value, unit] of rows) {
          // What stays as the programs write it: the values' names, the parameters, numbers.
          const rest = [name, /^[-+]?(\d|NAN|INF)/.test(value) ? '' : value, unit]
            .join(' ')
            .replace(/\b(d2?)?(Fi|Psi|Ksi|Tetta|Lt)(\/d(Fi|t)2?)?\b/g, '')
            .replace(/\b[Lab][1-4]=/g, '');
          assert.doesNotMatch(
            rest,
            /[A-Za-z]{2,}/,
            `${set} rpm ${rpm}: ${name} | ${value} | ${unit}`,
          );
        }
        await close();
      }
    }
  });

  test("the summary in English is trimbol-table --summary's text", async () => {
    for (const set of kSummarySets) {
      const { page, close } = await open(`/index.html?lang=en${set}`);
      await page.click('#Analysis > summary');
      await page.click('#SummaryTab');
      await settled(page);
      const shown = (await summaryRows(page))
        .map(([name, value, unit]) => `${name} = ${value}${unit ? ` ${unit}` : ''}`)
        .join('\n');
      const text = await page.evaluate(() => window.trimbolPage.summary());
      assert.equal(`${shown}\n`, text, set);
      await close();
    }
  });

  test("?lang= of a language the page has not says so, and the browser's language follows", async () => {
    const { page, close } = await openIn('en-US', '/index.html?lang=ru&lang=zxx');
    const codes = windowDesign.languages.map((l) => l.code).join(', ');
    assert.equal(await page.textContent('#Notice'), `lang=zxx not taken: it must be ${codes}.`);
    assert.equal(await caption(page), 'Start');
    await close();
  });
});

// A shown table row as the CSV line it stands for: its cells, comma-separated.
const rowText = (page, selector) =>
  page.$eval(selector, (row) => [...row.children].map((cell) => cell.textContent).join(','));

const lineRuns = (page, x, y) => page.evaluate(lineRunsInPage, [x, y]);

describe('every screen', () => {
  // A column and a row near the panel's left and bottom edges cross every grid line and the
  // axes, away from the links.
  for (const [width, ratio] of [
    [960, 1],
    [900, 1],
    [600, 1],
    [1366, 1.25],
    [1366, 1.5],
    [1366, 2],
    [960, 1.25],
    [390, 3],
  ]) {
    test(`at ${width} px and ratio ${ratio} every grid line is there, all of one width`, async () => {
      const { page, close } = await open('/index.html?ticks=10', {
        viewport: { width, height: 800 },
        deviceScaleFactor: ratio,
      });
      const near = await lineRuns(page, 0.02, 0.98);
      const reference = await (async () => {
        const r = await open('/index.html?ticks=10', { viewport: { width: 1366, height: 800 } });
        const runs = await lineRuns(r.page, 0.02, 0.98);
        await r.close();
        return runs;
      })();
      assert.equal(near.down.length, reference.down.length, `lines down: ${near.down}`);
      assert.equal(near.across.length, reference.across.length, `lines across: ${near.across}`);
      for (const run of [...near.down, ...near.across]) {
        assert.equal(run, near.lineWidth, `runs ${near.down} / ${near.across}`);
      }
      assert.ok(near.lineWidth >= 1);
      await close();
    });
  }

  for (const [width, height] of [
    [320, 640],
    [390, 844],
    [768, 1024],
    [844, 390],
    [1024, 768],
  ]) {
    test(`a ${width}x${height} touch screen: nothing outside, no sideways scroll, large targets`, async () => {
      const { page, close } = await open('/index.html', {
        viewport: { width, height },
        deviceScaleFactor: 3,
        isMobile: true,
        hasTouch: true,
      });
      const measured = await page.evaluate(screenFit);
      assert.ok(measured.scroll <= measured.view, `scrolls sideways to ${measured.scroll}`);
      assert.deepEqual(measured.outside, []);
      assert.deepEqual(measured.small, []);
      assert.ok(measured.field >= 16, `field text ${measured.field} px`);
      assert.ok(measured.value >= 14, `values ${measured.value} px high`);
      const [panelWidth, panelHeight] = measured.panel;
      assert.ok(
        Math.abs(panelWidth / panelHeight - 737 / 649) < 0.01,
        'the panel keeps its proportions',
      );
      assert.equal(
        measured.canvas[0],
        Math.round(panelWidth * 3),
        'sharp: a canvas pixel a device pixel',
      );
      // The same ids, texts and pace: a tap starts the crank, + steps the field.
      await page.tap('#BitBtn2');
      await page.waitForFunction(() => window.trimbolPage.step() > 3);
      await page.tap('#SpinEdit19 + .plus');
      assert.equal(await page.inputValue('#SpinEdit19'), '5');
      await close();
    });
  }

  test('on a phone on its side (844x390) the panel, the button and the values are side by side in sight', async () => {
    const { page, close } = await open('/index.html?ticks=5', {
      viewport: { width: 844, height: 390 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    });
    await page.tap('#BitBtn2');
    await page.tap('#BitBtn2');
    const boxes = await page.evaluate(() => {
      const rect = (e) => e.getBoundingClientRect().toJSON();
      return {
        panel: rect(document.getElementById('Panel1')),
        button: rect(document.getElementById('BitBtn2')),
        values: [...document.querySelectorAll('#GroupBox4 output')].map(rect),
        height: window.innerHeight,
        width: document.documentElement.scrollWidth,
      };
    });
    assert.ok(boxes.width <= 844, `the page scrolls across to ${boxes.width}`);
    for (const [name, box] of [
      ['the panel', boxes.panel],
      ['the button', boxes.button],
      ...boxes.values.map((v, i) => [`value ${i}`, v]),
    ]) {
      assert.ok(
        box.top >= 0 && box.bottom <= boxes.height + 0.5,
        `${name} at ${box.top}–${box.bottom}`,
      );
      assert.ok(box.height > 0, name);
    }
    assert.ok(boxes.button.left >= boxes.panel.right, 'the button beside the panel');
    assert.ok(boxes.values[0].left >= boxes.panel.right, 'the values beside the panel');
    await close();
  });

  test('on a touch screen a tap on + steps once, a hold repeats, a swipe from it scrolls', async () => {
    const { page, close } = await open('/index.html', {
      viewport: { width: 390, height: 844 },
      isMobile: true,
      hasTouch: true,
    });
    const cdp = await page.context().newCDPSession(page);
    const plus = await page.$('#SpinEdit18 + .plus');
    await plus.scrollIntoViewIfNeeded();
    const box = await plus.boundingBox();
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    const touch = (type, points) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const value = async () => Number(await page.inputValue('#SpinEdit18'));
    await page.touchscreen.tap(x, y);
    assert.equal(await value(), 2, 'a tap steps once');
    // A swipe upwards that starts on the button: the page scrolls, the field keeps its value.
    const scrolled = await page.evaluate(() => window.scrollY);
    await touch('touchStart', [{ x, y }]);
    for (let i = 1; i <= 10; ++i) await touch('touchMove', [{ x, y: y - 30 * i }]);
    await touch('touchEnd', []);
    await page.waitForTimeout(600);
    assert.equal(await value(), 2, 'a swipe does not step');
    assert.ok((await page.evaluate(() => window.scrollY)) > scrolled, 'a swipe scrolls');
    // A hold without moving repeats.
    await plus.scrollIntoViewIfNeeded();
    const held = await plus.boundingBox();
    const at = { x: held.x + held.width / 2, y: held.y + held.height / 2 };
    await touch('touchStart', [at]);
    await page.waitForTimeout(1000);
    await touch('touchEnd', []);
    const after = await value();
    assert.ok(after >= 6 && after <= 20, `held a second, it stepped to ${after}`);
    await close();
  });

  test('a held + steps again and again, as a spin arrow does', async () => {
    const { page, close } = await open('/index.html', { viewport: { width: 390, height: 844 } });
    const plus = await page.$('#SpinEdit18 + .plus');
    const box = await plus.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForTimeout(1000);
    await page.mouse.up();
    const value = Number(await page.inputValue('#SpinEdit18'));
    assert.ok(value >= 8 && value <= 20, `held a second, it stepped to ${value}`);
    await page.waitForTimeout(300);
    assert.equal(Number(await page.inputValue('#SpinEdit18')), value, 'and stops when let go');
    await close();
  });

  test('at 1025 px the window is as designed, at a scale of exactly 1', async () => {
    const { page, close } = await open('/index.html', { viewport: { width: 1025, height: 800 } });
    const r = await page.evaluate(() => {
      const canvas = document.getElementById('Panel1');
      return {
        narrow: document.getElementById('Form1').classList.contains('narrow'),
        canvas: [canvas.width, canvas.height],
        left: canvas.getBoundingClientRect().left,
      };
    });
    assert.deepEqual(r, { narrow: false, canvas: [737, 649], left: 288 });
    await close();
  });
});

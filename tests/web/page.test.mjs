// The web page in Debian's chromium: the same texts as trimbol-table, the same frames as
// trimbol-render, the window's field rule, button, pace, separator, sharpness, and that it
// runs from disk and on a phone-sized touch screen, with no error in the console.
// Environment: TRIMBOL_SITE (the built site), TRIMBOL_TABLE and TRIMBOL_RENDER (the programs).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const site = resolve(process.env.TRIMBOL_SITE ?? 'build-web/site');
const tableProgram = process.env.TRIMBOL_TABLE ?? 'build/cli/trimbol-table';
const renderProgram = process.env.TRIMBOL_RENDER ?? 'build/cli/trimbol-render';
const designProgram = process.env.TRIMBOL_DESIGN ?? 'build/tests/form/trimbol-design';
const work = mkdtempSync(join(tmpdir(), 'trimbol-web-'));
const kLabelIds = ['Label29', 'Label31', 'Label34', 'Label36', 'Label9'];
const kFieldIds = ['SpinEdit18', 'SpinEdit19', 'SpinEdit20', 'SpinEdit21', 'SpinEdit22',
  'SpinEdit23', 'SpinEdit24', 'SpinEdit25'];
// The options of trimbol-table and trimbol-render, in the fields' order above.
const kOptions = ['--L1', '--L2', '--L3', '--L4', '--a1', '--b1', '--a2', '--b2'];
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

let server;
let origin;
let browser;

before(async () => {
  // The site, and under /work/ the pictures the programs draw for comparison.
  server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.startsWith('/work/') ? join(work, path.slice(6))
      : join(site, path === '/' ? 'index.html' : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.TRIMBOL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(work, { recursive: true, force: true });
});

// A page in a fresh context; every console error or page error fails the test that opened it.
async function open(url, options = {}, initScript = undefined) {
  const context = await browser.newContext({ locale: 'en-US', ...options });
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url.startsWith('file:') ? url : origin + url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  const close = async () => {
    await context.close();
    assert.deepEqual(errors, [], 'the console stays free of errors');
  };
  return { page, close };
}

// The table's label texts after `ticks` ticks, with the page's separator.
function tableTexts(args, ticks, separator) {
  const out = execFileSync(tableProgram, [...args, '--ticks', String(ticks)], { encoding: 'utf8' });
  const row = out.trim().split('\n')[ticks].split(',');
  return row.slice(1, 6).map((text) => text.replace('.', separator));
}

const labels = (page) => Promise.all(kLabelIds.map((id) => page.textContent(`#${id}`)));
const caption = (page) => page.textContent('#BitBtn2');

async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

describe('the model on the page', () => {
  test('the labels after N ticks are the table\'s texts for the start values', async () => {
    for (const ticks of [1, 2, 100, 359, 360, 361, 400]) {
      const { page, close } = await open(`/index.html?ticks=${ticks}`);
      assert.deepEqual(await labels(page), tableTexts([], ticks, '.'), `${ticks} ticks`);
      await close();
    }
  });

  test('typed parameters give the table\'s texts, digit for digit, for 20 random sets', async () => {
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
      assert.deepEqual(await labels(page), tableTexts(args, ticks, '.'), `${args.join(' ')} ${ticks}`);
    }
    await close();
  });
});

// Lit pixels of each picture with no pixel of the same colour within 1 px in the other.
async function unmatchedPixels(page, pictureUrl) {
  return page.evaluate(async (url) => {
    const canvas = document.getElementById('Panel1');
    const read = (source, w, h) => {
      const c = Object.assign(document.createElement('canvas'), { width: w, height: h });
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    const image = new Image();
    image.src = url;
    await image.decode();
    const w = image.width;
    const h = image.height;
    const a = read(canvas, w, h);
    const b = read(image, w, h);
    const count = (p, q) => {
      let missing = 0;
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < w; ++x) {
          const i = 4 * (y * w + x);
          if (p[i] === 0 && p[i + 1] === 0 && p[i + 2] === 0) continue;
          let found = false;
          for (let dy = -1; dy <= 1 && !found; ++dy) {
            for (let dx = -1; dx <= 1 && !found; ++dx) {
              const xx = x + dx;
              const yy = y + dy;
              if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
              const j = 4 * (yy * w + xx);
              found = q[j] === p[i] && q[j + 1] === p[i + 1] && q[j + 2] === p[i + 2];
            }
          }
          if (!found) ++missing;
        }
      }
      return missing;
    };
    return { sizes: [canvas.width, canvas.height, w, h], pageToPicture: count(a, b), pictureToPage: count(b, a) };
  }, pictureUrl);
}

describe('the panel', () => {
  test('the canvas after N ticks is trimbol-render\'s frame, each lit pixel within 1 px', async () => {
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
      const c = Object.assign(document.createElement('canvas'), { width: canvas.width, height: canvas.height });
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
        else if (run > 0) { runs.push(run); run = 0; }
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
    await page.waitForFunction(() => getComputedStyle(document.getElementById('Panel1')).visibility === 'visible');
    for (const id of kLabelIds) {
      assert.equal(await page.$eval(`#${id}`, (e) => getComputedStyle(e).visibility), 'visible');
    }
    await page.waitForFunction(() => window.trimbolPage.step() > 5);
    await page.click('#BitBtn2');
    assert.equal(await caption(page), 'Запустить');
    const stopped = await page.evaluate(() => window.trimbolPage.step());
    const texts = await labels(page);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.trimbolPage.step()), stopped, 'stopping keeps the step');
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
    await page.fill('#SpinEdit22', 'abc');  // as pasted: typing would refuse the letters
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
  const frames = hertz === 60 ? undefined : `(() => {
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
      while (performance.now() < until) { /* the main thread is busy */ }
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
    for (const [locale, separator] of [['ru-RU', ','], ['en-US', '.']]) {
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
});

describe('anywhere', () => {
  test('the page opened from disk runs', async () => {
    const { page, close } = await open(`file://${join(site, 'index.html')}?ticks=360`);
    assert.deepEqual(await labels(page), tableTexts([], 360, '.'));
    await close();
  });

  test('on a 390x844 touch screen the page fits the width and a tap starts the crank', async () => {
    const { page, close } = await open('/index.html', {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const box = await page.$eval('#Form1', (e) => e.getBoundingClientRect().width);
    assert.ok(box <= 390 + 0.5, `the window is ${box} px wide`);
    const scroll = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(scroll <= 390, `the page scrolls to ${scroll} px`);
    await page.tap('#BitBtn2');
    assert.equal(await caption(page), 'Остановить работу');
    await page.waitForFunction(() => window.trimbolPage.step() > 3);
    // The spin arrows and the menu by touch too.
    await page.tap('#SpinEdit18 + .arrows > button:first-child');
    assert.equal(await page.inputValue('#SpinEdit18'), '2');
    assert.equal(await page.isVisible('#N3'), false);
    await page.tap('#N2');
    assert.equal(await page.isVisible('#N3'), true);
    await close();
  });

  test('once served, the page opens again offline, from its service worker', async () => {
    const { page, close } = await open('/index.html');
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.equal(manifest.name, 'Тримбол');
    for (const icon of manifest.icons) {
      const status = await page.evaluate(async (src) => (await fetch(src)).status, icon.src);
      assert.equal(status, 200, icon.src);
    }
    assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();  // now under the worker, which keeps what it fetches
    await page.waitForSelector('html[data-ready="true"]');
    await page.context().setOffline(true);
    await page.goto(`${origin}/index.html?ticks=360`);
    await page.waitForSelector('html[data-ready="true"]');
    assert.deepEqual(await labels(page), tableTexts([], 360, '.'));
    await page.context().setOffline(false);
    await close();
  });

  test('fields carry their captions as accessible names, and Tab walks the window\'s order', async () => {
    const { page, close } = await open('/index.html');
    assert.equal(await page.getAttribute('#SpinEdit18', 'aria-label'), 'L1=');
    assert.equal(await page.getAttribute('#SpinEdit25', 'aria-label'), 'b2=');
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

describe('the window\'s design on the page', () => {
  // The design as the desktop build writes it: what the Qt window is built from.
  const design = JSON.parse(execFileSync(designProgram, { encoding: 'utf8' }));
  const rgb = (c) => `rgb(${c.join(', ')})`;

  test('the module hands out the desktop build\'s design, byte for byte', async () => {
    const { page, close } = await open('/index.html');
    const handed = await page.evaluate(() => window.trimbolPage.design());
    assert.deepEqual(JSON.parse(handed), design);
    await close();
  });

  test('every id, caption, place, font and colour of the design is on the page', async () => {
    const { page, close } = await open('/index.html');
    const shown = await page.evaluate((ids) => Object.fromEntries(ids.map((id) => {
      const e = document.getElementById(id);
      if (!e) return [id, null];
      const style = getComputedStyle(e);
      const title = e.querySelector('.boxCaption');
      const titleStyle = title ? getComputedStyle(title) : null;
      return [id, {
        text: e.tagName === 'INPUT' ? e.value : e.textContent, left: e.offsetLeft, top: e.offsetTop,
        parentLeft: e.parentElement.offsetLeft, width: e.offsetWidth, height: e.offsetHeight,
        font: [style.fontSize, style.fontWeight, style.fontStyle], colour: style.color,
        background: style.backgroundColor, title: title?.textContent,
        titleFont: titleStyle && [titleStyle.fontSize, titleStyle.fontWeight, titleStyle.fontStyle],
        titleColour: titleStyle?.color, family: style.fontFamily,
      }];
    })), [design.id, design.client.id, design.panel.id, design.lengthsBox.id, design.anglesBox.id,
      design.button.id, ...design.fields.flatMap((f) => [f.id, f.captionId]),
      ...design.values.flatMap((v) => [v.id, v.captionId]),
      ...design.menu.items.flatMap((i) => [i.id, ...(i.items ?? []).map((c) => c.id)])]);
    const font = (f) => [`${f.pixels}px`, f.bold ? '700' : '400', f.italic ? 'italic' : 'normal'];
    assert.equal(await page.title(), design.title);
    assert.ok(shown[design.id].family.startsWith(`"${design.fontFamilies[0]}"`));
    assert.equal(shown[design.client.id].background, rgb(design.colours.moneyGreen));
    assert.deepEqual([shown[design.client.id].width, shown[design.client.id].height], design.client.size);
    const [px, py] = design.panel.rect;
    assert.deepEqual([shown[design.panel.id].left, shown[design.panel.id].top], [px, py]);
    for (const box of [design.lengthsBox, design.anglesBox]) {
      const s = shown[box.id];
      assert.deepEqual([s.left, s.top, s.width, s.height], box.rect, box.id);
      assert.equal(s.title, box.caption);
      assert.deepEqual(s.titleFont, font(design.fonts.boxCaption));
      assert.equal(s.titleColour, rgb(design.colours.navy));
    }
    const button = shown[design.button.id];
    assert.deepEqual([button.left, button.top, button.width, button.height], design.button.rect);
    assert.equal(button.text, design.button.start);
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
      assert.equal(shown[item.id].text, item.caption);
      for (const child of item.items ?? []) assert.equal(shown[child.id].text, child.caption);
    }
    await close();
  });

  test('the manifest and the page\'s colours are the design\'s', async () => {
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    const hex = `#${design.colours.moneyGreen.map((v) => v.toString(16).padStart(2, '0')).join('')}`;
    assert.equal(manifest.name, design.applicationTitle);
    assert.equal(manifest.background_color, hex);
    assert.equal(manifest.theme_color, hex);
    const { page, close } = await open('/index.html');
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor),
      rgb(design.colours.moneyGreen));
    await close();
  });
});

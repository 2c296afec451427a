// The position bar in Chromium, Firefox and WebKit: a tick reached by +1, by −1, by a drag of
// the slider and by a typed angle shows trimbol-table's texts and trimbol-render's frame of
// that many ticks, which is what ?ticks=N shows; Start goes on from it; the bar's keys; the
// analysis's table row, chart cursor and summary links in step with it; the bar on a phone.
// Environment: as harness.mjs, and TRIMBOL_ENGINES (default "chromium,firefox,webkit").
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { engines } from './engines.mjs';
import {
  inRussian,
  kLabelIds,
  renderFrame,
  screenFit,
  serveSite,
  tableProgram,
  tableTexts,
  unmatchedPixels,
} from './harness.mjs';

const wanted = (process.env.TRIMBOL_ENGINES ?? 'chromium,firefox,webkit').split(',');

// The ticks: the first (its crank a point at O), the second, a quarter turn, a revolution's
// last and the next one's first, and one in the third revolution, where a slider that spanned
// the first revolution alone would land 720 ticks short.
const kTicks = [1, 2, 90, 360, 361, 1000];
const kRevolution = 360;
// The page is the Russian one: its angles take a decimal comma.
const russianDegrees = (x) => String(x).replace('.', ',');

const labels = (page) =>
  page.evaluate((ids) => ids.map((id) => document.getElementById(id).textContent), kLabelIds);
const position = (page) => page.evaluate(() => window.trimbolPage.position());
// Two frames on: what an input asked for the next frame has been done.
const settled = (page) =>
  page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
// A text typed into a bar's field (emptied first), then Enter.
const typeInto = async (page, selector, text) => {
  await page.click(selector);
  // The frames the bar still has to draw come first: one landing between the clearing and the
  // typing would write the tick it shows before the typed text.
  await page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
  );
  await page.evaluate((s) => {
    document.querySelector(s).value = '';
  }, selector);
  await page.type(selector, text);
  // WebKit's driver may type at a caret it kept from before the clearing: then the text
  // stands as typed, and Enter takes it as from the keyboard.
  if ((await page.evaluate((s) => document.querySelector(s).value, selector)) !== text) {
    await page.evaluate(
      ([s, typed]) => {
        const field = document.querySelector(s);
        field.value = typed;
        field.dispatchEvent(new Event('input', { bubbles: true }));
      },
      [selector, text],
    );
  }
  await page.press(selector, 'Enter');
};
// A drag of the slider, as the browser reports one: its value from one end of its
// revolution to n, some steps at a time and two moves in some frames.
const kDragStride = 9;
const drag = (page, [from, to]) =>
  page.evaluate(
    async ([a, b, stride]) => {
      const slider = document.getElementById('PositionSlider');
      const by = Math.sign(b - a) * stride;
      const values = [];
      for (let v = a; by !== 0 && Math.sign(b - v) === Math.sign(by); v += by) values.push(v);
      values.push(b);
      for (const [i, v] of values.entries()) {
        slider.value = String(v);
        slider.dispatchEvent(new Event('input', { bubbles: true }));
        if (i % 3 !== 1) await new Promise((done) => requestAnimationFrame(done));
      }
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    },
    [from, to, kDragStride],
  );

let served;
before(async () => {
  served = await serveSite();
});
after(() => served?.close());

for (const name of wanted) {
  describe(name, () => {
    let engine;
    before(async () => {
      engine = await engines[name]();
    });
    after(async () => engine?.close());
    const withPage = async (url, options, check) => {
      const page = await engine.open(inRussian(served.origin + url), options);
      try {
        await check(page);
        assert.deepEqual(await page.evaluate(() => window.trimbolErrors), [], 'no error');
      } finally {
        await page.close().catch(() => {});
      }
    };
    // The page's texts and frame are trimbol-table's and trimbol-render's after n ticks.
    // trimbol-render's frames, each made once.
    const frames = new Map();
    const frameOf = (n) => {
      if (!frames.has(n)) frames.set(n, renderFrame(served, [], n));
      return frames.get(n);
    };
    // The frame only where the panel has the window's size.
    const assertTicks = async (page, n, way, { frame = true } = {}) => {
      assert.equal(await position(page), n, `${way}: the bar's tick`);
      const separator = await page.evaluate(() => window.trimbolPage.separator);
      assert.deepEqual(await labels(page), tableTexts([], n, separator), `${way} ${n}: texts`);
      if (frame) {
        const pixels = await page.evaluate(unmatchedPixels, frameOf(n));
        assert.equal(pixels.pageToPicture + pixels.pictureToPage, 0, `${way} ${n}: frame`);
      }
      assert.equal(
        await page.evaluate(() => document.getElementById('PositionTick').value),
        String(n),
        `${way} ${n}: the tick shown`,
      );
    };

    test('each way to a tick shows what ?ticks=N shows, and Start goes on from it', async () => {
      await withPage('/index.html', {}, async (page) => {
        for (const n of kTicks) {
          await typeInto(page, '#PositionTick', String(n - 1));
          await page.click('#PositionForward');
          await assertTicks(page, n, '+1');
          await typeInto(page, '#PositionTick', String(n + 1));
          await page.click('#PositionBack');
          await assertTicks(page, n, '−1');
          // From the far end of the slider's revolution.
          const last = Math.ceil(n / kRevolution) * kRevolution;
          await typeInto(page, '#PositionTick', String(last));
          await drag(page, [last, n]);
          await assertTicks(page, n, 'a drag');
          // An angle 0.4° short of the tick's rounds to it, in the revolution the bar is on.
          const angle = ((n - 1) % kRevolution) + 1 - 0.4;
          await typeInto(page, '#PositionAngle', russianDegrees(angle));
          await assertTicks(page, n, `angle ${angle}`);
        }
        // Start runs the window's ticks on from there; Stop leaves the tick it reached.
        await typeInto(page, '#PositionTick', '359');
        await page.click('#BitBtn2');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = () =>
                window.trimbolPage.position() >= 363 ? done() : requestAnimationFrame(wait);
              wait();
            }),
        );
        await page.click('#BitBtn2');
        await assertTicks(page, await position(page), 'Start from 359');
      });
    });

    test("the slider's keys, Space's play backwards and an angle refused", async () => {
      await withPage('/index.html?ticks=400', {}, async (page) => {
        const keys = [
          ['ArrowRight', 401],
          ['ArrowLeft', 400],
          ['PageDown', 410],
          ['PageUp', 400],
          ['End', 720],
          ['Home', 361],
          ['ArrowLeft', 360],
          ['Home', 1],
        ];
        for (const [key, n] of keys) {
          await page.press('#PositionSlider', key);
          await settled(page);
          assert.equal(await position(page), n, key);
        }
        // Said as the chart's cursor is: the slider's value and a polite live region.
        assert.deepEqual(
          await page.evaluate(() => [
            document.getElementById('PositionSlider').getAttribute('aria-valuetext'),
            document.getElementById('PositionSaid').textContent,
            document.getElementById('PositionSaid').getAttribute('aria-live'),
          ]),
          ['такт 1, Fi 1°', 'такт 1, Fi 1°', 'polite'],
        );
        // Backwards at twice the pace from tick 30: it stops at tick 1 by itself.
        await typeInto(page, '#PositionTick', '30');
        await page.evaluate(() => {
          for (const [id, value] of [
            ['PositionSpeed', '2'],
            ['PositionDirection', 'backward'],
          ]) {
            const select = document.getElementById(id);
            select.value = value;
            select.dispatchEvent(new Event('change', { bubbles: true }));
          }
        });
        await page.press('#PositionSlider', ' ');
        assert.equal(await page.evaluate(() => window.trimbolPage.running()), true, 'plays');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = () =>
                window.trimbolPage.running() ? requestAnimationFrame(wait) : done();
              wait();
            }),
        );
        await assertTicks(page, 1, 'played back');
        await typeInto(page, '#PositionAngle', 'девяносто');
        assert.equal(await position(page), 1, 'a refused angle moves nothing');
        assert.match(
          await page.evaluate(() => document.getElementById('PositionNotice').textContent),
          /90,5/,
        );
      });
    });

    test("the table's row and the chart's cursor follow; a row, a point and a link move the window", async () => {
      // The summary's first crank angle, as trimbol-table --summary gives it.
      const summary = execFileSync(tableProgram, ['--summary'], { encoding: 'utf8' });
      const degrees = Number(summary.match(/ at Fi = \S+ rad \(([-\d.]+)°\)/)[1]);
      await withPage('/index.html', {}, async (page) => {
        await page.click('#Analysis > summary');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = () =>
                document.querySelector('#TableView .tableRow') ? done() : setTimeout(wait, 50);
              wait();
            }),
        );
        const current = () =>
          page.evaluate(() => {
            const view = document.getElementById('TableView').getBoundingClientRect();
            const row = document.querySelector('#TableView .tableRow.current:not([hidden])');
            if (!row) return null;
            const box = row.getBoundingClientRect();
            return {
              tick: Number(row.dataset.tick),
              inSight: box.top >= view.top && box.bottom <= view.bottom,
            };
          });
        await typeInto(page, '#PositionTick', '200');
        // The table scrolls to it and draws its rows at the next frame.
        await settled(page);
        assert.deepEqual(await current(), { tick: 200, inSight: true }, 'the row of tick 200');
        // A row wholly in sight, so that the click scrolls nothing: the table's rows are drawn
        // anew as it scrolls, and a row scrolled to would show another tick under the pointer.
        const other = await page.evaluate(() => {
          const view = document.getElementById('TableView').getBoundingClientRect();
          const head = document.querySelector('#TableView .tableHead').getBoundingClientRect();
          const row = [...document.querySelectorAll('#TableView .tableRow:not(.current)')].find(
            (r) => {
              const box = r.getBoundingClientRect();
              return !r.hidden && box.top >= head.bottom && box.bottom <= view.bottom;
            },
          );
          return row.dataset.tick;
        });
        await page.click(`#TableView .tableRow[data-tick="${other}"]`);
        const clicked = await position(page);
        assert.notEqual(clicked, 200, 'a row clicked');
        await settled(page);
        assert.deepEqual(await current(), { tick: clicked, inSight: true });
        await assertTicks(page, clicked, 'a table row', { frame: false });

        await page.click('#ChartTab');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = () =>
                document.querySelector('#ChartView svg') ? done() : setTimeout(wait, 50);
              wait();
            }),
        );
        const cursor = () =>
          page.evaluate(() =>
            document.getElementById('ChartCursor').hidden
              ? null
              : document.getElementById('ChartReadout').textContent.split('\n')[0],
          );
        await typeInto(page, '#PositionTick', '90');
        assert.equal(await cursor(), 'такт 90', 'the cursor on the window');
        await page.press('#ChartView', 'ArrowRight');
        assert.equal(await position(page), 91, "the chart's key moves the window");
        // A press and release at tick 50's place on the chart; the cursor read at once, as a
        // real pointer left where the driver put it may move it when the page scrolls under it.
        const clickedCursor = await page.evaluate(() => {
          const view = document.getElementById('ChartView');
          const svg = view.querySelector('svg');
          const box = svg.getBoundingClientRect();
          const scale = box.width / svg.viewBox.baseVal.width;
          const { left, right } = svg.dataset;
          const x = box.left + (Number(left) + ((50 - 1) / 359) * (right - left)) * scale;
          for (const type of ['pointerdown', 'pointerup'])
            view.dispatchEvent(
              new PointerEvent(type, {
                clientX: x,
                clientY: box.top + 40,
                bubbles: true,
                pointerType: 'mouse',
              }),
            );
          const readout = document.getElementById('ChartReadout');
          return readout.hidden ? null : readout.textContent.split('\n')[0];
        });
        assert.equal(await position(page), 50, 'a chart point clicked');
        assert.equal(clickedCursor, 'такт 50');

        await page.click('#SummaryTab');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = () =>
                document.querySelector('#SummaryTable .angleLink') ? done() : setTimeout(wait, 50);
              wait();
            }),
        );
        await page.click('#SummaryTable .angleLink');
        await assertTicks(page, Math.round(degrees), `the link to ${degrees}°`);
        assert.match(
          await page.evaluate(() => window.trimbolPage.link()),
          new RegExp(`&ticks=${Math.round(degrees)}$`),
          'the link keeps the step',
        );
      });
    });

    test('an edit starts the bar again at 0; its ticks are those of the new values', async () => {
      await withPage('/index.html?ticks=500', {}, async (page) => {
        await page.click('#SpinEdit19');
        await page.press('#SpinEdit19', 'End');
        await page.press('#SpinEdit19', 'Backspace');
        await page.type('#SpinEdit19', '5');
        assert.equal(await position(page), 0, 'the edit');
        assert.equal(await page.evaluate(() => document.getElementById('PositionTick').value), '0');
        const separator = await page.evaluate(() => window.trimbolPage.separator);
        for (const n of [1, 361]) {
          await typeInto(page, '#PositionTick', String(n + 1));
          await page.click('#PositionBack');
          assert.deepEqual(await labels(page), tableTexts(['--L2=5'], n, separator), `${n}`);
          const pixels = await page.evaluate(unmatchedPixels, renderFrame(served, ['--L2=5'], n));
          assert.equal(pixels.pageToPicture + pixels.pictureToPage, 0, `${n}: frame`);
        }
      });
    });

    test('on a 390 px phone the bar is under the values, in the screen, thumb sized', async () => {
      await withPage('/index.html?ticks=5', { width: 390, height: 844 }, async (page) => {
        const fit = await page.evaluate(screenFit);
        assert.ok(fit.narrow);
        assert.deepEqual(fit.outside, []);
        assert.deepEqual(fit.small, []);
        const order = await page.evaluate(() => {
          const top = (id) => document.getElementById(id).getBoundingClientRect().top;
          const bottom = (id) => document.getElementById(id).getBoundingClientRect().bottom;
          return { values: bottom('GroupBox4'), bar: top('PositionBar') };
        });
        assert.ok(
          order.bar >= order.values,
          `the bar at ${order.bar}, the values end ${order.values}`,
        );
        await page.click('#PositionForward10');
        await assertTicks(page, 15, 'a tap on +10', { frame: false });
      });
    });
  });
}

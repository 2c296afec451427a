// The page in Firefox and WebKit, against trimbol-table and trimbol-render on the same cases as
// in Chromium: the texts, the frames, the phone layouts, the lines at every scale, the faults
// that made pages go dead, the captions that name the values, and no error in the page.
// Environment: as harness.mjs, and TRIMBOL_ENGINES (default "firefox,webkit").
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { engines } from './engines.mjs';
import {
  captionsOf,
  inRussian,
  kFieldIds,
  kLabelIds,
  kOptions,
  lineRuns,
  renderFrame,
  screenFit,
  serveSite,
  renderProgram,
  tableProgram,
  tableTexts,
  unmatchedPixels,
  windowTexts,
} from './harness.mjs';

const wanted = (process.env.TRIMBOL_ENGINES ?? 'firefox,webkit').split(',').filter(Boolean);
const labels = (page) =>
  page.evaluate((ids) => ids.map((id) => document.getElementById(id).textContent), kLabelIds);
const errors = (page) => page.evaluate(() => window.trimbolErrors);
// The parameter sets: the start values, one that cannot be assembled at some crank angles,
// one that gives NaN.
const kCases = [[], ['--L1=3', '--L2=2'], ['--L4=0', '--L3=0']];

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

    // A page opened for one check; it must end with an empty error log. WebKit's driver now
    // and then stops answering altogether (a script in the page gets an error after 30 s; this
    // is no answer at all for 60), opening the page or within the check: the driver is started
    // again and the check run once more.
    const withPage = async (url, options, check, again = true) => {
      let page;
      try {
        page = await engine.open(inRussian(served.origin + url), options);
        await check(page);
        assert.deepEqual(await errors(page), [], 'no error in the page');
      } catch (error) {
        if (again && /no answer in/.test(String(error?.message))) {
          await engine.close();
          engine = await engines[name]();
          return withPage(url, options, check, false);
        }
        await page?.close().catch(() => {});
        throw error;
      }
      await page.close();
    };
    const fieldsOf = (args) =>
      kOptions.map((option) => {
        const given = args.find((a) => a.startsWith(`${option}=`));
        return given === undefined ? null : given.slice(option.length + 1);
      });

    test("typed parameters give the table's texts and trimbol-render's frames", async () => {
      for (const args of kCases) {
        for (const ticks of [1, 100, 361]) {
          await withPage('/index.html', {}, async (page) => {
            const fields = fieldsOf(args);
            for (let i = 0; i < fields.length; ++i) {
              if (fields[i] === null) continue;
              await page.click(`#${kFieldIds[i]}`);
              await page.press(`#${kFieldIds[i]}`, 'End');
              await page.press(`#${kFieldIds[i]}`, 'Backspace');
              await page.type(`#${kFieldIds[i]}`, fields[i]);
            }
            await page.evaluate((n) => window.trimbolPage.runTicks(n), ticks);
            const separator = await page.evaluate(() => window.trimbolPage.separator);
            assert.deepEqual(
              await labels(page),
              tableTexts(args, ticks, separator),
              `${args} ${ticks}`,
            );
            const result = await page.evaluate(unmatchedPixels, renderFrame(served, args, ticks));
            assert.deepEqual(result.sizes, [737, 649, 737, 649]);
            assert.equal(result.pageToPicture, 0, `${args} ${ticks}: page pixels without a match`);
            assert.equal(
              result.pictureToPage,
              0,
              `${args} ${ticks}: picture pixels without a match`,
            );
          });
        }
      }
    });

    // WebKit's pixel ratio is the display's: 1 here.
    const ratios = name === 'firefox' ? [1, 1.25, 1.5, 2] : [1];
    for (const ratio of ratios) {
      for (const width of [960, 1366]) {
        test(`at ${width} px and ratio ${ratio} every grid line is there, all of one width`, async () => {
          let reference;
          await withPage('/index.html?ticks=10', { width: 1366, height: 900 }, async (page) => {
            reference = await page.evaluate(lineRuns, [0.02, 0.98]);
          });
          await withPage('/index.html?ticks=10', { width, height: 900, ratio }, async (page) => {
            const near = await page.evaluate(lineRuns, [0.02, 0.98]);
            assert.equal(near.down.length, reference.down.length, `lines down: ${near.down}`);
            assert.equal(
              near.across.length,
              reference.across.length,
              `lines across: ${near.across}`,
            );
            for (const run of [...near.down, ...near.across]) assert.equal(run, near.lineWidth);
          });
        });
      }
    }

    for (const [width, height] of [
      [320, 640],
      [390, 844],
      [768, 1024],
    ]) {
      test(`a ${width}x${height} screen: nothing outside, no sideways scroll, large targets`, async () => {
        await withPage(
          '/index.html?ticks=5',
          { width, height, ratio: name === 'firefox' ? 3 : 1 },
          async (page) => {
            const fit = await page.evaluate(screenFit);
            assert.ok(fit.narrow, `narrow at ${fit.view} px`);
            assert.ok(fit.scroll <= fit.view, `scrolls sideways to ${fit.scroll} of ${fit.view}`);
            assert.deepEqual(fit.outside, []);
            assert.deepEqual(fit.small, []);
            assert.ok(
              fit.field >= 16 && fit.value >= 14,
              `field ${fit.field} px, values ${fit.value} px`,
            );
            assert.ok(Math.abs(fit.panel[0] / fit.panel[1] - 737 / 649) < 0.01);
            assert.equal(fit.canvas[0], Math.round(fit.panel[0] * fit.ratio), 'sharp');
            await page.click('#SpinEdit19 + .plus');
            assert.equal(
              await page.evaluate(() => document.getElementById('SpinEdit19').value),
              '5',
            );
            await page.click('#BitBtn2');
            await page.evaluate(
              () =>
                new Promise((done) => {
                  const wait = () =>
                    window.trimbolPage.step() > 3 ? done() : requestAnimationFrame(wait);
                  wait();
                }),
            );
          },
        );
      });
    }

    test('a paste of any length, ?ticks= as the table reads it, and a language tag', async () => {
      await withPage('/index.html', {}, async (page) => {
        for (const [text, option] of [
          [' '.repeat(1_400_000) + '3', '--L1=3'],
          ['7'.repeat(1_310_725), '--L1=0'],
        ]) {
          // As a paste lands: the whole text at once, one input event.
          const held = await page.evaluate((t) => {
            const input = document.getElementById('SpinEdit18');
            input.value = t;
            input.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste' }));
            return input.value.length;
          }, text);
          await page.evaluate(() => window.trimbolPage.runTicks(7));
          // WebKit keeps the first 524,288 characters of a field: here spaces alone or too many
          // sevens, both read as 0.
          const expected = held === text.length ? option : '--L1=0';
          assert.deepEqual(
            await labels(page),
            tableTexts([expected], 7, '.'),
            `${option}, ${held} held`,
          );
        }
      });
      await withPage('/index.html?ticks=99999999', {}, async (page) => {
        assert.equal(await page.evaluate(() => window.trimbolPage.step()), 279);
      });
      await withPage('/index.html?ticks=1e9', {}, async (page) => {
        assert.equal(await page.evaluate(() => window.trimbolPage.step()), 0);
        assert.match(
          await page.evaluate(() => document.getElementById('Notice').textContent),
          /не принято/,
        );
      });
      // WebKit under LANG=C.UTF-8 reports the language "C": the page starts all the same.
      await withPage('/index.html?ticks=3', {}, async (page) => {
        const { language, separator } = await page.evaluate(() => ({
          language: navigator.language,
          separator: window.trimbolPage.separator,
        }));
        assert.deepEqual(await labels(page), tableTexts([], 3, separator), language);
      });
    });

    test("the analysis: csv(), svg() and the shown table are the programs'; gif() makes a revolution", async () => {
      const args = ['--L1=3', '--L2=2'];
      const options = args.flatMap((a) => a.split('='));
      const query = args.map((a) => a.slice(2)).join('&');
      await withPage(`/index.html?${query}`, {}, async (page) => {
        const csv = execFileSync(tableProgram, [...options, '--derivatives'], { encoding: 'utf8' });
        assert.equal(await page.evaluate(() => window.trimbolPage.csv({ derivatives: true })), csv);
        const file = join(served.work, `${name}.svg`);
        execFileSync(renderProgram, [...options, '--trace', '--ticks', '100', '--output', file]);
        assert.equal(
          await page.evaluate(() => window.trimbolPage.svg({ ticks: 100, trace: true })),
          readFileSync(file, 'utf8'),
        );
        // The GIF's header: GIF89a, 737 x 649, and a frame a tick (each frame's delay block).
        const gif = await page.evaluate(async () => {
          const bytes = await window.trimbolPage.gif({});
          let frames = 0;
          for (let i = 0; i + 3 < bytes.length; ++i) {
            if (bytes[i] === 0x21 && bytes[i + 1] === 0xf9 && bytes[i + 2] === 4) ++frames;
          }
          return {
            head: String.fromCharCode(...bytes.slice(0, 6)),
            width: bytes[6] | (bytes[7] << 8),
            height: bytes[8] | (bytes[9] << 8),
            frames,
            last: bytes[bytes.length - 1],
          };
        });
        assert.deepEqual(gif, { head: 'GIF89a', width: 737, height: 649, frames: 360, last: 0x3b });
        await page.click('#Analysis > summary');
        const first = await page.evaluate(async () => {
          for (let i = 0; i < 100 && !document.querySelector('#TableView .tableRow'); ++i) {
            await new Promise((done) => setTimeout(done, 100));
          }
          const row = document.querySelector('#TableView .tableRow');
          return row && [...row.children].map((cell) => cell.textContent).join(',');
        });
        // The table shown has no derivatives unless asked for: trimbol-table's plain rows.
        const plain = execFileSync(tableProgram, options, { encoding: 'utf8' }).split('\n');
        assert.equal(first, plain[1]);
      });
    });

    // English beside Russian: the same window, each text in its control, at 100% and 200%.
    test('the English window has its texts in the same controls, at 100% and 200%', async () => {
      let russianTitle;
      for (const ratio of [1, 2]) {
        let russian;
        await withPage('/index.html', { ratio }, async (page) => {
          russian = await page.evaluate(windowTexts);
          russianTitle = russian.title;
        });
        await withPage('/index.html?lang=en', { ratio }, async (page) => {
          const english = await page.evaluate(windowTexts);
          assert.equal(english.title, 'My Trimbol');
          assert.deepEqual(
            english.texts.map((t) => t.text),
            ['Lengths and pivots:', 'Computed values:', 'Start', 'Exit', 'Help', 'About'],
          );
          for (const { text, fits } of [...english.texts, ...russian.texts])
            assert.ok(fits, `${text} lies outside its control at ${ratio * 100}%`);
          assert.deepEqual(english.size, russian.size, 'the window keeps its size');
        });
      }
      assert.equal(russianTitle, 'Мой тримбол');
    });

    test("the analysis's tabs go by the arrows, Home and End, one tab stop", async () => {
      await withPage('/index.html', {}, async (page) => {
        await page.click('#Analysis > summary');
        await page.evaluate(
          () =>
            new Promise((done) => {
              const wait = setInterval(() => {
                if (document.getElementById('TableTab')) done(clearInterval(wait));
              }, 50);
            }),
        );
        const selected = () =>
          page.evaluate(() => {
            const tabs = [...document.querySelectorAll('[role="tab"]')];
            const on = tabs.filter((tab) => tab.getAttribute('aria-selected') === 'true');
            return [
              document.activeElement.id,
              on.map((tab) => tab.id).join(),
              tabs.filter((tab) => tab.tabIndex === 0).length,
            ];
          });
        let at = 'TableTab';
        for (const [key, want] of [
          ['ArrowRight', 'ChartTab'],
          ['End', 'PicturesTab'],
          ['ArrowRight', 'TableTab'],
          ['ArrowLeft', 'PicturesTab'],
          ['Home', 'TableTab'],
        ]) {
          await page.press(`#${at}`, key);
          assert.deepEqual(await selected(), [want, want, 1], key);
          at = want;
        }
      });
    });

    test('each field and value is labelled by its caption', async () => {
      await withPage('/index.html', {}, async (page) => {
        const captions = Object.fromEntries(await page.evaluate(captionsOf));
        assert.equal(captions.SpinEdit18, 'L1=');
        assert.equal(captions.SpinEdit25, 'b2=');
        assert.equal(captions.Label29, 'Fi:');
        assert.equal(captions.Label9, 'Lt:');
        assert.equal(Object.values(captions).filter((c) => c === null).length, 0);
      });
    });
  });
}

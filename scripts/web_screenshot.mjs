// The README's pictures of the page: 100 ticks with the start values, in headless chromium, in
// Russian: the window's layout, a phone's (390x844 at a pixel ratio of 2) and the analysis's
// charts with the cursor reading the values.
//   node scripts/web_screenshot.mjs SITE OUTPUT.png [PHONE.png] [ANALYSIS.png]
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))(
  'playwright-core',
);
const site = resolve(process.argv[2] ?? 'build-web/site');
const output = process.argv[3] ?? 'docs/web.png';
const phone = process.argv[4] ?? 'docs/web-phone.png';
const analysis = process.argv[5] ?? 'docs/web-analysis.png';
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--enable-unsafe-swiftshader'],
});
const shoot = async (options, path, fullPage) => {
  const page = await browser.newPage({ locale: 'ru-RU', ...options });
  await page.goto(`file://${site}/index.html?ticks=100`);
  await page.waitForSelector('html[data-ready="true"]');
  await page.screenshot({ path, fullPage });
  await page.close();
};
await shoot({ viewport: { width: 1025, height: 670 } }, output, false);
await shoot(
  { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  phone,
  true,
);
{
  const page = await browser.newPage({ locale: 'ru-RU', viewport: { width: 1025, height: 2000 } });
  await page.goto(`file://${site}/index.html?ticks=100`);
  await page.waitForSelector('html[data-ready="true"]');
  await page.click('#Analysis > summary');
  await page.check('#AnalysisDerivatives');
  await page.click('#ChartTab');
  await page.waitForSelector('#ChartView svg');
  const box = await page.locator('#ChartView svg').boundingBox();
  await page.mouse.move(box.x + box.width * 0.4, box.y + box.height * 0.3);
  await page.waitForSelector('#ChartReadout:not([hidden])');
  const area = await page.locator('#Analysis').boundingBox();
  await page.screenshot({ path: analysis, clip: area });
  await page.close();
}
await browser.close();

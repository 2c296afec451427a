// The README's picture of the page: 100 ticks with the start values, in headless chromium.
//   node scripts/web_screenshot.mjs SITE OUTPUT.png
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const { chromium } = createRequire(new URL('../tests/web/package.json', import.meta.url))('playwright-core');
const site = resolve(process.argv[2] ?? 'build-web/site');
const output = process.argv[3] ?? 'docs/web.png';
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--enable-unsafe-swiftshader'] });
const page = await browser.newPage({ viewport: { width: 1025, height: 670 }, locale: 'ru-RU' });
await page.goto(`file://${site}/index.html?ticks=100`);
await page.waitForSelector('html[data-ready="true"]');
await page.screenshot({ path: output });
await browser.close();

// The page across an update, in Debian's chromium: a server whose files are 30 days old and
// say nothing of caching (so the browser keeps them days by its own rule) moves from one
// version to the next, every file changed. A page never runs two versions' files, a new
// version is taken only whole and at the reader's word, and the analysis a class used offline
// stays offline across the update.
// Environment: TRIMBOL_SITE (the built site).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { inRussian, serveSite, site } from './harness.mjs';

const kept = JSON.parse(readFileSync('web/kept_files.json', 'utf8'));
// The page's scripts: each version's marks itself in the page, so a page tells which it runs.
const kScripts = ['trimbol.js', 'panel_gl.js', 'app.js', 'trimbol_analysis.js', 'analysis.js'];
const kMonth = 30 * 24 * 3600 * 1000;

let folders;
let browser;

// The built site as version 2: every kept file changed, the worker sealed again by the build's
// own sealer. `mixed` is a server half way through: version 2 but for the window's script.
before(async () => {
  const top = mkdtempSync(join(tmpdir(), 'trimbol-update-'));
  folders = { top, v1: site, v2: join(top, 'v2'), mixed: join(top, 'mixed') };
  cpSync(site, folders.v2, { recursive: true });
  for (const file of [...kept.window, ...kept.analysis]) {
    const path = join(folders.v2, file);
    if (kScripts.includes(file)) {
      appendFileSync(path, `\n;(self.trimbolBuild ??= []).push(${JSON.stringify(file)});\n`);
    } else if (file === 'index.html') {
      const html = readFileSync(path, 'utf8');
      writeFileSync(path, html.replace('<body>', '<body data-build="2">'));
    } else {
      appendFileSync(path, '\n');
    }
  }
  execFileSync('node', [
    'web/seal_site.js',
    folders.v2,
    'web/kept_files.json',
    'web/service_worker.js',
    join(folders.v2, 'service_worker.js'),
  ]);
  cpSync(folders.v2, folders.mixed, { recursive: true });
  cpSync(join(site, 'app.js'), join(folders.mixed, 'app.js'));
  browser = await chromium.launch({
    executablePath: process.env.TRIMBOL_CHROMIUM ?? '/usr/bin/chromium',
  });
});

after(async () => {
  await browser?.close();
  rmSync(folders.top, { recursive: true, force: true });
});

// What a page runs: the page's version and each script's (1 where it has no mark).
const versions = (page) =>
  page.evaluate((scripts) => {
    const marked = new Set(self.trimbolBuild ?? []);
    const loaded = new Set(
      [...document.scripts].map((s) => s.src && new URL(s.src).pathname.slice(1)),
    );
    return {
      page: document.body.dataset.build ?? '1',
      scripts: Object.fromEntries(
        scripts.filter((s) => loaded.has(s)).map((s) => [s, marked.has(s) ? '2' : '1']),
      ),
    };
  }, kScripts);
const assertOneVersion = async (page, version, what) => {
  const seen = await versions(page);
  assert.equal(seen.page, version, `${what}: the page`);
  for (const [script, v] of Object.entries(seen.scripts)) {
    assert.equal(v, version, `${what}: ${script}`);
  }
};
const ready = (page) => page.waitForSelector('html[data-ready="true"]');
const openAnalysis = async (page) => {
  await page.click('#Analysis > summary');
  await page.waitForSelector('#TableTab');
};

test("an update is taken whole, at the reader's word, and keeps the analysis offline", async () => {
  let root = folders.v1;
  const server = await serveSite({
    headers: { 'last-modified': new Date(Date.now() - kMonth).toUTCString() },
    root: () => root,
  });
  const context = await browser.newContext({ locale: 'en-US' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    const address = inRussian(`${server.origin}/index.html`);
    await page.goto(address);
    await ready(page);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((done) =>
          navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }),
        );
      }
    });
    await openAnalysis(page);
    await assertOneVersion(page, '1', 'the first visit');

    // Half an update on the server: the new version cannot be had whole, so it is not taken.
    root = folders.mixed;
    await page.reload();
    await ready(page);
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      while (registration.installing) await new Promise((done) => setTimeout(done, 50));
      return registration.waiting !== null;
    });
    assert.equal(waiting, false, 'the half update is not installed');
    await assertOneVersion(page, '1', 'a reload while the server is half updated');
    assert.ok(await page.isHidden('#UpdateNotice'), 'no new version is offered');

    // The whole update: the page stays as it is and says a new version is ready.
    root = folders.v2;
    await page.reload();
    await ready(page);
    await page.waitForSelector('#UpdateNotice:not([hidden])');
    await assertOneVersion(page, '1', 'a reload once the server is updated');
    await openAnalysis(page);
    await assertOneVersion(page, '1', 'the analysis opened beside the waiting version');

    await Promise.all([page.waitForEvent('load'), page.click('#TakeUpdate')]);
    await ready(page);
    await assertOneVersion(page, '2', 'after taking the new version');
    assert.ok(await page.isHidden('#UpdateNotice'));

    // Offline, and the analysis never opened under version 2: it was kept at the install.
    await context.setOffline(true);
    await page.goto(`${address}&ticks=90`);
    await ready(page);
    await openAnalysis(page);
    assert.ok(await page.isHidden('#AnalysisLoadNotice'));
    await assertOneVersion(page, '2', 'offline, with the analysis');
    const caches = await page.evaluate(() => caches.keys());
    assert.equal(caches.length, 1, `one version kept: ${caches}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
  }
});

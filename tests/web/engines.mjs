// The page in Chromium (Debian's, through playwright-core), Firefox (Debian's firefox-esr over
// WebDriver BiDi, through puppeteer-core) and WebKit (Debian's WebKitWebDriver with its
// MiniBrowser, classic WebDriver over HTTP), behind one small interface: open a page at a
// size, run a function in it, click, type and press keys as a user does. Firefox and WebKit
// need a display (the tests run under Xvfb). The page's own error log
// (window.trimbolErrors, kept from its first script on) is how errors reach the tests: WebKit's
// driver gives no console.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import * as playwright from 'playwright-core';
import puppeteer from 'puppeteer-core';

// A function and its arguments as a script that gives back the function's (awaited) result.
const asScript = (fn, args) =>
  `return Promise.resolve((${fn}).apply(null, ${JSON.stringify(args)}))`;

const freePort = () =>
  new Promise((done, fail) => {
    const server = createServer();
    server.on('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });

// A page of puppeteer's or playwright's, whose calls are alike, once it is ready; keyName
// gives a key's name as the library names it.
async function pageOf(page, url, keyName, close) {
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
  return {
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    async type(selector, text) {
      await page.focus(selector);
      await page.keyboard.type(text);
    },
    async press(selector, key) {
      await page.focus(selector);
      await page.keyboard.press(keyName(key));
    },
    close,
  };
}

// Chromium: playwright's pages, each in a context of its own.
async function chromium() {
  const browser = await playwright.chromium.launch({
    executablePath: process.env.TRIMBOL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  return {
    name: 'chromium',
    async open(url, { width = 1280, height = 900, ratio = 1 } = {}) {
      const context = await browser.newContext({
        locale: 'en-US',
        viewport: { width, height },
        deviceScaleFactor: ratio,
      });
      const page = await context.newPage();
      return pageOf(
        page,
        url,
        (key) => (key === ' ' ? 'Space' : key),
        () => context.close(),
      );
    },
    close: () => browser.close(),
  };
}

// Firefox: puppeteer's pages, with a viewport and device pixel ratio of the test's choosing.
async function firefox({ prefs = {} } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    headless: false,
    executablePath: process.env.TRIMBOL_FIREFOX ?? '/usr/bin/firefox-esr',
    extraPrefsFirefox: prefs,
  });
  return {
    name: 'firefox',
    async open(url, { width = 1280, height = 900, ratio = 1 } = {}) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor: ratio });
      return pageOf(
        page,
        url,
        (key) => key,
        () => page.close(),
      );
    },
    close: () => browser.close(),
  };
}

// The longest a WebDriver call may take [ms]; a script's own limit is below it.
const kCallTimeout = 60000;
const kScriptTimeout = 30000;

// Key names as WebDriver codes them.
const kWebDriverKeys = {
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  Backspace: '\uE003',
  Enter: '\uE007',
  Tab: '\uE004',
};

// WebKit: one MiniBrowser window per page, sized as a screen is; its pixel ratio is the
// display's (1 on Xvfb).
async function webkit() {
  const port = await freePort();
  const driver = spawn(
    process.env.TRIMBOL_WEBKIT_DRIVER ?? '/usr/bin/WebKitWebDriver',
    [`--port=${port}`],
    { stdio: 'ignore' },
  );
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    // A call that hangs fails the test that made it instead of the whole run: it is aborted,
    // and raced against the same timer, as under Node 18 a collection of garbage can lose a
    // pending fetch's abort (the fetch then waits for ever).
    const controller = new AbortController();
    const answer = fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: controller.signal,
    }).then((response) => response.json());
    answer.catch(() => {});
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => {
        controller.abort();
        reject(new Error(`no answer in ${kCallTimeout} ms`));
      }, kCallTimeout);
    });
    let value;
    try {
      ({ value } = await Promise.race([answer, late]));
    } catch (error) {
      throw new Error(`WebDriver ${method} ${path}: ${error.message}`);
    } finally {
      clearTimeout(timer);
    }
    if (value && value.error)
      throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    return value;
  };
  for (let i = 0; ; ++i) {
    try {
      await call('GET', '/status');
      break;
    } catch (error) {
      if (i === 100) throw error;
      await new Promise((done) => setTimeout(done, 50));
    }
  }
  const binary =
    process.env.TRIMBOL_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  return {
    name: 'webkit',
    // MiniBrowser now and then does not come up for a new session (seen once in ten runs):
    // a page that did not open is opened once more; a page that fails twice fails the test.
    // A driver that gave no answer may have made the session all the same, and holds it: that
    // is for the caller, which starts the driver again.
    async open(url, size = {}) {
      try {
        return await this.openOnce(url, size);
      } catch (error) {
        if (/no answer in/.test(String(error?.message))) throw error;
        return this.openOnce(url, size);
      }
    },
    async openOnce(url, { width = 1280, height = 900 } = {}) {
      const { sessionId } = await call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary, args: ['--automation'] },
          },
        },
      });
      // A page that does not come up gives its session back: the driver holds one at a time
      // and would refuse every later one ("Maximum number of active sessions").
      const session = `/session/${sessionId}`;
      try {
        return await this.prepare(session, url, width, height);
      } catch (error) {
        await call('DELETE', session).catch(() => {});
        throw error;
      }
    },
    async prepare(session, url, width, height) {
      await call('POST', `${session}/timeouts`, {
        script: kScriptTimeout,
        pageLoad: kScriptTimeout,
      });
      const evaluate = async (fn, ...args) => {
        const result = await call('POST', `${session}/execute/async`, {
          script: `const done = arguments[arguments.length - 1];
            (function () { ${asScript(fn, args)}; })().then(done, (e) => done({ scriptError: String(e) }));`,
          args: [],
        });
        if (result && result.scriptError) throw new Error(result.scriptError);
        return result;
      };
      // The window's outer size; what the page gets is read back from the page.
      await call('POST', `${session}/window/rect`, { width, height });
      await call('POST', `${session}/url`, { url });
      for (
        let i = 0;
        !(await evaluate(() => document.documentElement.dataset.ready === 'true'));
        ++i
      ) {
        if (i === 200) throw new Error(`${url} did not get ready`);
        await new Promise((done) => setTimeout(done, 100));
      }
      // A first visit's service worker takes the page once it is active; WebKit's driver can
      // lose a script that runs across that moment, so a page is handed over once it is taken
      // (or after 5 s, or at once where there is no service worker).
      await evaluate(async () => {
        if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
        const taken = new Promise((done) => {
          if (navigator.serviceWorker.controller) done();
          navigator.serviceWorker.addEventListener('controllerchange', done);
        });
        await Promise.race([taken, new Promise((done) => setTimeout(done, 5000))]);
      });
      const element = async (selector) =>
        Object.values(
          await call('POST', `${session}/element`, { using: 'css selector', value: selector }),
        )[0];
      return {
        evaluate,
        click: async (selector) =>
          call('POST', `${session}/element/${await element(selector)}/click`, {}),
        async type(selector, text) {
          await call('POST', `${session}/element/${await element(selector)}/value`, { text });
        },
        async press(selector, key) {
          await call('POST', `${session}/element/${await element(selector)}/value`, {
            text: kWebDriverKeys[key] ?? key,
          });
        },
        close: () => call('DELETE', session),
      };
    },
    async close() {
      driver.kill();
    },
  };
}

export const engines = { chromium, firefox, webkit };

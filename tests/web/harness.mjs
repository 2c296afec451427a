// What the page's tests share in every browser: the site served on 127.0.0.1 (with the
// programs' pictures under /work/), the desktop programs the page is held against, and the
// checks that run inside the page.
// Environment: TRIMBOL_SITE (the built site), TRIMBOL_TABLE, TRIMBOL_RENDER, TRIMBOL_PLOT,
// TRIMBOL_DESIGN.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';

export const site = resolve(process.env.TRIMBOL_SITE ?? 'build-web/site');
export const tableProgram = process.env.TRIMBOL_TABLE ?? 'build-test/cli/trimbol-table';
export const renderProgram = process.env.TRIMBOL_RENDER ?? 'build-test/cli/trimbol-render';
// trimbol-plot beside trimbol-table, as every build puts them.
export const plotProgram = process.env.TRIMBOL_PLOT ?? join(dirname(tableProgram), 'trimbol-plot');
export const designProgram = process.env.TRIMBOL_DESIGN ?? 'build-test/tests/form/trimbol-design';
// A page's address in Russian, the window's own language, unless it names a language: the
// browsers run in en-US, which would give the English page.
export const inRussian = (url) =>
  /[?&]lang=/.test(url) ? url : `${url}${url.includes('?') ? '&' : '?'}lang=ru`;
// The design as the desktop build writes it; its values are every value the window shows,
// in the labels' order, so that a new value is held against the table with the others.
export const windowDesign = JSON.parse(execFileSync(designProgram, { encoding: 'utf8' }));
export const kLabelIds = windowDesign.values.map((v) => v.id);
export const kValueNames = windowDesign.values.map((v) => v.text);
export const kFieldIds = [
  'SpinEdit18',
  'SpinEdit19',
  'SpinEdit20',
  'SpinEdit21',
  'SpinEdit22',
  'SpinEdit23',
  'SpinEdit24',
  'SpinEdit25',
];
// The options of trimbol-table and trimbol-render, in the fields' order above.
export const kOptions = ['--L1', '--L2', '--L3', '--L4', '--a1', '--b1', '--a2', '--b2'];
const kTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site and a folder for pictures, with headers of a server's choosing beside the
// type (a cache policy); `origin` once started, `work` its folder. `root` says, at each request,
// which folder the site is served from (a server being updated); `asked` lists the paths asked
// for, in order.
export async function serveSite({ headers = {}, root = () => site } = {}) {
  const work = mkdtempSync(join(tmpdir(), 'trimbol-web-'));
  const asked = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    asked.push(path);
    const file = path.startsWith('/work/')
      ? join(work, path.slice(6))
      : join(root(path), path === '/' ? 'index.html' : path);
    try {
      const body = readFileSync(file);
      response.writeHead(200, {
        'content-type': kTypes[extname(file)] ?? 'application/octet-stream',
        ...headers,
      });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    work,
    asked,
    close() {
      server.close();
      rmSync(work, { recursive: true, force: true });
    },
  };
}

// The table's label texts after `ticks` ticks, with the page's separator: each value's cell
// found by its name in the header, which names the columns.
export function tableTexts(args, ticks, separator) {
  const out = execFileSync(tableProgram, [...args, '--ticks', String(ticks)], { encoding: 'utf8' });
  const lines = out.trim().split('\n');
  const header = lines[0].split(',');
  const row = lines[ticks].split(',');
  return kValueNames.map((name) => {
    if (!header.includes(name)) throw new Error(`the table has no column ${name}`);
    return row[header.indexOf(name)].replace('.', separator);
  });
}

// trimbol-render's frame after `ticks` ticks into the served folder; its address.
export function renderFrame(served, args, ticks) {
  const name = `frame-${[...args, ticks].join('_').replace(/[^A-Za-z0-9_-]/g, '')}.png`;
  execFileSync(
    renderProgram,
    [...args, '--ticks', String(ticks), '--output', join(served.work, name)],
    { stdio: 'ignore' },
  );
  return `/work/${name}`;
}

// In the page: lit pixels of the canvas and of the picture at `url` with no pixel of the same
// colour within 1 px in the other, and both sizes.
export async function unmatchedPixels(url) {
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
  return {
    sizes: [canvas.width, canvas.height, w, h],
    pageToPicture: count(a, b),
    pictureToPage: count(b, a),
  };
}

// In the page (with ImageDecoder): frames of the page's GIF (bytes) and of the GIF at `url`,
// each frame's lit pixels with no pixel of the same colour within 1 px in the other.
export async function unmatchedGifFrames([bytes, url, frames]) {
  const decode = async (data) => new ImageDecoder({ data, type: 'image/gif' });
  const ours = await decode(new Uint8Array(bytes));
  const theirs = await decode(new Uint8Array(await (await fetch(url)).arrayBuffer()));
  await ours.tracks.ready;
  await theirs.tracks.ready;
  const pixels = async (decoder, frameIndex) => {
    const { image } = await decoder.decode({ frameIndex });
    const c = Object.assign(document.createElement('canvas'), {
      width: image.displayWidth,
      height: image.displayHeight,
    });
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    image.close();
    return { w: c.width, h: c.height, data: g.getImageData(0, 0, c.width, c.height).data };
  };
  const count = (p, q, w, h) => {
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
  const result = {
    frames: [ours.tracks.selectedTrack.frameCount, theirs.tracks.selectedTrack.frameCount],
    unmatched: [],
  };
  for (const k of frames) {
    const a = await pixels(ours, k);
    const b = await pixels(theirs, k);
    result.unmatched.push([
      k,
      a.w,
      a.h,
      count(a.data, b.data, a.w, a.h),
      count(b.data, a.data, a.w, a.h),
    ]);
  }
  return result;
}

// In the page: the lit runs down a column and along a row of the canvas, at fractions [x, y]
// of its size: each line's width in device pixels.
export function lineRuns([x, y]) {
  const canvas = document.getElementById('Panel1');
  const c = Object.assign(document.createElement('canvas'), {
    width: canvas.width,
    height: canvas.height,
  });
  const g = c.getContext('2d');
  g.drawImage(canvas, 0, 0);
  const runsOf = (data) => {
    const runs = [];
    let run = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] > 0) ++run;
      else if (run > 0) {
        runs.push(run);
        run = 0;
      }
    }
    if (run > 0) runs.push(run);
    return runs;
  };
  const px = Math.round(x * canvas.width);
  const py = Math.round(y * canvas.height);
  return {
    width: canvas.width,
    height: canvas.height,
    down: runsOf(g.getImageData(px, 0, 1, canvas.height).data),
    across: runsOf(g.getImageData(0, py, canvas.width, 1).data),
    lineWidth: window.trimbolPage.lineWidth(),
  };
}

// In the page: what a phone's user meets. Elements outside the width, buttons and fields
// smaller than 44x44, the field text's and the values' sizes, and the panel's.
export function screenFit() {
  const view = document.documentElement.clientWidth;
  const outside = [];
  for (const e of document.querySelectorAll('#Form1 *')) {
    const r = e.getBoundingClientRect();
    if (r.width === 0 || getComputedStyle(e).visibility === 'hidden') continue;
    if (e.closest('.spoken') || e.closest('[hidden]')) continue;
    if (r.left < -0.5 || r.right > view + 0.5)
      outside.push(`${e.id || e.className} ${r.left}..${r.right}`);
  }
  const small = [];
  for (const e of document.querySelectorAll('#Form1 button, #Form1 input')) {
    const r = e.getBoundingClientRect();
    if (r.width === 0 || e.closest('[hidden]') || getComputedStyle(e).display === 'none') continue;
    if (r.width < 44 || r.height < 44)
      small.push(`${e.id || e.textContent} ${r.width}x${r.height}`);
  }
  const panel = document.getElementById('Panel1');
  const box = panel.getBoundingClientRect();
  return {
    scroll: document.documentElement.scrollWidth,
    view,
    outside,
    small,
    narrow: document.getElementById('Form1').classList.contains('narrow'),
    field: parseFloat(getComputedStyle(document.getElementById('SpinEdit18')).fontSize),
    value: document.getElementById('Label29').getBoundingClientRect().height,
    panel: [box.width, box.height],
    canvas: [panel.width, panel.height],
    ratio: window.devicePixelRatio,
  };
}

// In the page: each value's and field's caption, as its label element gives it.
export function captionsOf() {
  return [...document.querySelectorAll('#Form1 input, #Form1 output')].map((e) => [
    e.id,
    e.labels?.[0]?.textContent ?? null,
  ]);
}

// The window's own texts, each with whether it lies within its control (measured as laid out):
// the box captions in their boxes, the button's caption in the button, the menu's entries in the
// bar; and the title and the window's size.
export function windowTexts() {
  const within = (element, control) => {
    const range = document.createRange();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect();
    const box = control.getBoundingClientRect();
    return text.left >= box.left - 0.5 && text.right <= box.right + 0.5 && text.width > 0;
  };
  const byId = (id) => document.getElementById(id);
  const button = byId('BitBtn2');
  const menu = byId('MainMenu1');
  const texts = [
    ['GroupBox3Caption', byId('GroupBox3')],
    ['GroupBox4Caption', byId('GroupBox4')],
  ].map(([id, box]) => ({ text: byId(id).textContent, fits: within(byId(id), box) }));
  const caption = button.querySelector('span');
  texts.push({ text: caption.textContent, fits: within(caption, button) });
  for (const entry of menu.querySelectorAll('button'))
    if (entry.offsetParent !== null)
      texts.push({ text: entry.textContent, fits: within(entry, menu) });
  const form = byId('Form1').getBoundingClientRect();
  return { title: document.title, texts, size: [form.width, form.height] };
}

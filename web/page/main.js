// The page's script: it builds the window from the design the C++ hands out, moves texts and
// events between the page and the C++ model, and hands the frame's vertices to WebGL.
// Nothing of the model, the field rule or the scene is computed here. Each part of the
// window is a module of this folder; the build joins them into app.js.
import { analysisLoader } from './analysis_loader.js';
import { fontOf, make, place, rgb, windowParts } from './dom.js';
import { buildFields } from './fields.js';
import { buildMenu } from './menu.js';
import { drawPanel } from './panel.js';
import { buildPositionBar } from './position_bar.js';
import { applyAddress, readTicksWith } from './query.js';
import { pageLanguage, showLanguage, textsIn } from './texts.js';
import { startTicker } from './ticker.js';
import { watchUpdates } from './updates.js';
import { buildValues } from './values.js';

(async () => {
  const module = await createTrimbol();
  // The module's exports, wrapped from its C++ (make_exports.js).
  const { api } = module;

  // The separator of the reader's language, as the window takes its locale's; a language tag
  // the browser cannot use gives the point.
  const separator = (() => {
    try {
      return (
        new Intl.NumberFormat(navigator.language)
          .formatToParts(1.5)
          .find((part) => part.type === 'decimal')?.value ?? '.'
      );
    } catch {
      return '.';
    }
  })();
  api.open(separator);
  const design = JSON.parse(api.design());
  const layout = JSON.parse(api.vertexLayout());
  const language = pageLanguage({ design, api });
  const t = textsIn(design, language.code);
  showLanguage({ design, code: language.code, t });
  const font = fontOf(design);
  const [clientWidth, clientHeight] = design.client.size;
  document.title = t(design.title);

  const form = document.getElementById(design.id);
  form.style.setProperty('--window-width', `${clientWidth}px`);
  form.style.setProperty('--window-height', `${clientHeight}px`);
  form.style.font = font(design.fonts.window);
  const { menu, exit } = buildMenu(design, form, t);

  const client = make('div', { id: design.client.id }, form);
  client.style.background = rgb(design.colours.moneyGreen);

  // The panel first: it is first in the window's tab order too. Until its first frame it is
  // hidden, and the client area's colour shows, as the window's panel shows its own.
  const canvas = make('canvas', { id: design.panel.id, tabIndex: 0 }, client);
  place(canvas, design.panel.rect[0], design.panel.rect[1]);
  canvas.setAttribute('aria-label', t(design.title));
  canvas.setAttribute('role', 'img');

  const { box, text } = windowParts(design, client, font, t);
  const fields = buildFields({ design, api, box, text, font });
  const values = buildValues({ design, api, box, text, client });

  const button = make('button', { id: design.button.id, type: 'button' }, client);
  place(button, ...design.button.rect);
  button.style.font = font(design.fonts.button);
  button.style.color = rgb(design.colours.navy);
  make('img', { src: 'start_glyph.png', alt: '' }, button);
  const caption = make('span', { textContent: t(design.button.start) }, button);

  const notice = make('div', { id: 'Notice', className: 'notice', hidden: true }, client);
  notice.setAttribute('role', 'status');
  const say = (message) => {
    notice.textContent = message;
    notice.hidden = false;
  };

  const panel = drawPanel({ design, form, client, menu, canvas, api, module, layout, t });
  const ticker = startTicker({ design, api, button, caption, values, draw: panel.draw, t });

  exit.addEventListener('click', () => {
    ticker.setRunning(false);
    window.close();
    // A page the script did not open stays: it says the work has ended.
    form.hidden = true;
    document.getElementById('Ended').hidden = false;
  });
  document.getElementById('StartAgain').addEventListener('click', () => location.reload());

  const readTicks = readTicksWith(api);
  const bar = buildPositionBar({ api, form, ticker, readTicks, language: language.code, t });
  // An edit starts the revolution again: the next tick is step 1.
  fields.onFieldsChanged(bar.show);
  const asked = applyAddress({ api, fields, runTicks: ticker.runTicks, readTicks, say, t });
  if (language.refused !== null) {
    const codes = design.languages.map((l) => l.code).join(', ');
    say(t('languageRefused', { shown: language.refused.slice(0, 40), codes }));
  }

  const loadAnalysis = analysisLoader({
    separator,
    language: language.code,
    t,
    design,
    layout,
    canvas,
    make,
    say,
    // Indexed as the model's fields.
    fieldTexts: () => Array.from(design.fields, (_, field) => api.fieldText(field)),
    fieldValues: () => [...fields.inputs].map(([name, { input }]) => [name, input.value]),
    onFieldsChanged: fields.onFieldsChanged,
    // The position bar's step, and a way to move the window there.
    position: () => api.ticksDone(),
    goTo: ticker.goTo,
    goToAngle: bar.goToAngle,
    onMoved: ticker.onMoved,
    asked,
    readTicks,
  });

  // What tests and users' scripts may call.
  window.trimbolPage = {
    csv: async (options) => (await loadAnalysis()).csv(options),
    summary: async (options) => (await loadAnalysis()).summary(options),
    svg: async (options) => (await loadAnalysis()).svg(options),
    gif: async (options) => (await loadAnalysis()).gif(options),
    chart: async (options) => (await loadAnalysis()).chart(options),
    link: async () => (await loadAnalysis()).link(),
    analysisMemory: async () => (await loadAnalysis()).memory(),
    runTicks: ticker.runTicks,
    goTo: ticker.goTo,
    step: () => api.step(),
    position: () => api.ticksDone(),
    running: ticker.running,
    separator,
    workTimes: ticker.workTimes,
    moveTimes: ticker.moveTimes,
    design: () => api.design(),
    lineWidth: panel.lineWidth,
  };
  document.documentElement.dataset.ready = 'true';

  watchUpdates();
})();

// The page's analysis: the table, the charts, the summary and the pictures of the fields'
// parameters, every number from the analysis module (the programs' own C++); this script only
// lays them out, takes the user's choices and hands out the files. Each tab is a module of this
// folder; the build joins them into analysis.js.
import { chartTab } from './chart_tab.js';
import { csvText } from './csv_file.js';
import { picturesTab } from './pictures_tab.js';
import { summaryTab } from './summary_tab.js';
import { tableTab } from './table_tab.js';

globalThis.trimbolAnalysis = (app) => {
  const { module, make, t } = app;
  // The analysis module's exports, wrapped from its C++ (make_exports.js).
  const { api } = module;
  api.analysisOpen(app.separator);
  const limits = JSON.parse(api.analysisLimits());
  // The analysis works on the fields as the window's model reads them.
  const syncFields = () => app.fieldTexts().forEach((t, field) => api.analysisSetField(field, t));

  const body = document.getElementById('AnalysisBody');
  const notice = make('div', { id: 'AnalysisNotice' }, body);
  notice.setAttribute('role', 'status');
  const tell = (message) => {
    notice.textContent = message;
  };

  // The choices: how many ticks, the derivatives, a crank speed for derivatives by time.
  const controls = make('div', { className: 'controls' }, body);
  const labelled = (id, caption, input) => {
    const label = make('label', { htmlFor: id, textContent: caption }, controls);
    input.id = id;
    label.after(input);
    return input;
  };
  const ticksInput = labelled(
    'AnalysisTicks',
    t('ticks'),
    make('input', { type: 'text', value: String(limits.revolution) }),
  );
  ticksInput.setAttribute('inputmode', 'numeric');
  const derivativesInput = labelled(
    'AnalysisDerivatives',
    t('derivatives'),
    make('input', { type: 'checkbox' }),
  );
  const rpmInput = labelled('AnalysisRpm', t('rpm'), make('input', { type: 'text', value: '' }));
  rpmInput.setAttribute('inputmode', 'decimal');
  const copyLink = make(
    'button',
    { id: 'CopyLink', type: 'button', textContent: t('copyLink') },
    controls,
  );
  if (app.asked !== null && app.readTicks?.(app.asked) >= 0) ticksInput.value = app.asked;

  // The choices as trimbol-table's options take them; null with the reason told.
  // Each text is read by the programs' own readers (--ticks, --rpm); the crank speed may be
  // written with the decimal separator the page shows its values with.
  const choices = () => {
    const ticks = app.readTicks(ticksInput.value);
    if (ticks < 0) {
      tell(t('ticksRange', limits.tableTicks));
      return null;
    }
    const rpmText = rpmInput.value.replace(app.separator, '.');
    const rpm = rpmText === '' ? 0 : api.analysisReadRpm(rpmText);
    if (rpm < 0) {
      tell(t('rpmRange', limits.rpm));
      return null;
    }
    tell('');
    return { ticks, derivatives: derivativesInput.checked || rpm > 0, rpm };
  };

  // A count (of bytes, say) in the reader's language, as the window's numbers are.
  const shownCount = (n) => {
    try {
      return new Intl.NumberFormat(navigator.language).format(n);
    } catch {
      return String(n);
    }
  };

  // Files: a link the browser downloads; where it refuses, a message says so.
  const download = (name, blob) => {
    try {
      const url = URL.createObjectURL(blob);
      const a = make('a', { href: url, download: name }, document.body);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      // The browser may still refuse it without saying so to the page.
      tell(t('fileHanded', { name, size: shownCount(blob.size) }));
    } catch (error) {
      tell(t('fileRefused', { name, error: error.message }));
    }
  };

  // The tabs.
  const tabs = make('div', {}, body);
  tabs.setAttribute('role', 'tablist');
  const panels = new Map();
  const tab = (id, caption) => {
    const button = make(
      'button',
      { id: `${id}Tab`, type: 'button', textContent: caption, tabIndex: -1 },
      tabs,
    );
    button.setAttribute('role', 'tab');
    const panel = make('div', { id: `${id}Panel`, hidden: true }, body);
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', button.id);
    button.setAttribute('aria-controls', panel.id);
    button.addEventListener('click', () => select(id));
    panels.set(id, { button, panel, fresh: false });
    return panel;
  };
  // The arrows go to the next or the previous tab (round), Home and End to the first and last;
  // the tab gone to is selected.
  tabs.addEventListener('keydown', (event) => {
    const ids = [...panels.keys()];
    const at = ids.indexOf(selected);
    const to = {
      ArrowRight: (at + 1) % ids.length,
      ArrowLeft: (at + ids.length - 1) % ids.length,
      Home: 0,
      End: ids.length - 1,
    }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    select(ids[to]);
    panels.get(ids[to]).button.focus();
  });
  const entryOf = (id) => panels.get(id);
  let selected = 'Table';
  const select = (id) => {
    selected = id;
    for (const [key, { button, panel }] of panels) {
      button.setAttribute('aria-selected', String(key === id));
      // One tab stop for the row: the selected tab's.
      button.tabIndex = key === id ? 0 : -1;
      panel.hidden = key !== id;
    }
    // Coming back to a tab keeps what it shows (the chart's zoom too) unless the fields changed.
    schedule();
  };

  // A long job's Стоп and progress bar (ids StopNAME and NAMEProgress), hidden until it runs.
  const stopAndProgress = (parent, name, label) => {
    const stop = make(
      'button',
      { id: `Stop${name}`, type: 'button', textContent: t('stopMaking'), hidden: true },
      parent,
    );
    const progress = make(
      'progress',
      { id: `${name}Progress`, max: 1, value: 0, hidden: true },
      parent,
    );
    progress.setAttribute('aria-label', label);
    return { stop, progress };
  };

  const ctx = {
    app,
    t,
    api,
    module,
    make,
    limits,
    tab,
    entryOf,
    tell,
    download,
    labelled,
    choices,
    syncFields,
    stopAndProgress,
    shownCount,
  };
  const table = tableTab(ctx);
  const chart = chartTab(ctx);
  const summary = summaryTab(ctx);
  const { svg, gif } = picturesTab(ctx);

  // The link that carries the parameters and the ticks.
  const link = () => {
    const url = new URL(location.href);
    url.search = '';
    for (const [name, value] of app.fieldValues()) url.searchParams.set(name, value);
    // The window's step: the link opens the window where it stands.
    url.searchParams.set('ticks', String(app.position()));
    return url.href;
  };
  copyLink.addEventListener('click', async () => {
    const href = link();
    try {
      await navigator.clipboard.writeText(href);
      tell(t('linkCopied'));
    } catch {
      tell(t('copyThisLink', { href }));
    }
  });

  // What the selected tab shows follows the fields and the choices.
  let pending = 0;
  const schedule = () => {
    cancelAnimationFrame(pending);
    pending = requestAnimationFrame(() => showSelected());
  };
  const refresh = () => {
    for (const entry of panels.values()) entry.fresh = false;
    schedule();
  };
  const showSelected = () => {
    const entry = panels.get(selected);
    if (document.getElementById('Analysis').open === false) return;
    if (entry.fresh) {
      // A hidden panel has no size: what it shows is fitted to it once it is in sight.
      if (selected === 'Chart' && !chart.fits()) chart.redraw();
      if (selected === 'Table') table.redraw();
      return;
    }
    const c = choices();
    if (!c) return;
    syncFields();
    entry.fresh = true;
    performance.mark('trimbol-analysis-start');
    if (selected === 'Table') table.show(c);
    else if (selected === 'Chart') chart.show(c);
    else if (selected === 'Summary') summary.show(c);
    performance.measure('trimbol-analysis', 'trimbol-analysis-start');
  };
  app.onFieldsChanged(refresh);
  // The table's row and the chart's cursor follow the window's step.
  app.onMoved(() => {
    if (document.getElementById('Analysis').open === false) return;
    if (selected === 'Table') table.follow();
    else if (selected === 'Chart') chart.follow();
  });
  for (const input of [ticksInput, rpmInput]) input.addEventListener('input', refresh);
  derivativesInput.addEventListener('change', refresh);
  window.addEventListener('resize', () => {
    if (selected === 'Chart') chart.redraw();
    if (selected === 'Table') table.redraw();
  });
  select('Table');

  return {
    show: () => refresh(),
    // trimbol-table's output and its --summary's for the fields (csv_file.js's options; rpm).
    csv: (options) => {
      if (table.busy()) throw new Error('a CSV is being written');
      syncFields();
      return csvText(module, options);
    },
    summary: ({ rpm = 0 } = {}) => {
      syncFields();
      const text = api.summary(rpm);
      if (text === null)
        throw new RangeError(`rpm ${rpm} is outside what trimbol-table --rpm takes`);
      return text;
    },
    svg,
    gif: (options) => gif(options),
    // The chart's curves for the fields: each its name with its unit and its values as
    // shortest texts (for scripts and tests).
    chart: ({ ticks = limits.revolution, derivatives = false, rpm = 0 } = {}) => {
      syncFields();
      const curves = api.chart(ticks, derivatives || rpm > 0 ? 1 : 0, rpm);
      if (curves < 0)
        throw new RangeError(`a chart of ${ticks} ticks at rpm ${rpm} is not made here`);
      const result = [...Array(curves).keys()].map((i) => ({
        name: api.chartName(i, null),
        values: api.chartValues(i).split(','),
      }));
      entryOf('Chart').fresh = false;
      return result;
    },
    link,
    // The analysis module's memory in bytes (it grows, never shrinks: flat means no leak).
    memory: () => module.HEAPU8.length,
  };
};

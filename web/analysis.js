// The page's analysis: the table, the charts, the summary and the pictures of the fields'
// parameters, every number from the analysis module (the programs' own C++); this script only
// lays them out, takes the user's choices and hands out the files.
'use strict';

globalThis.trimbolAnalysis = (app) => {
  const { module, make } = app;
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
    'Тактов:',
    make('input', { type: 'text', value: String(limits.revolution) }),
  );
  ticksInput.setAttribute('inputmode', 'numeric');
  const derivativesInput = labelled(
    'AnalysisDerivatives',
    'Производные',
    make('input', { type: 'checkbox' }),
  );
  const rpmInput = labelled(
    'AnalysisRpm',
    'Кривошип, об/мин (пусто: по Fi):',
    make('input', { type: 'text', value: '' }),
  );
  rpmInput.setAttribute('inputmode', 'decimal');
  const copyLink = make(
    'button',
    { id: 'CopyLink', type: 'button', textContent: 'Копировать ссылку' },
    controls,
  );
  if (app.asked !== null && app.readTicks?.(app.asked) >= 0) ticksInput.value = app.asked;

  // The choices as trimbol-table's options take them; null with the reason told.
  const choices = () => {
    const ticks = Number(ticksInput.value.trim());
    if (
      !/^\d+$/.test(ticksInput.value.trim()) ||
      ticks < limits.tableTicks.min ||
      ticks > limits.tableTicks.max
    ) {
      tell(`Тактов: нужно целое число от ${limits.tableTicks.min} до ${limits.tableTicks.max}.`);
      return null;
    }
    const rpmText = rpmInput.value.trim().replace(',', '.');
    const rpm = rpmText === '' ? 0 : Number(rpmText);
    if (rpmText !== '' && !(rpm >= limits.rpm.min && rpm <= limits.rpm.max)) {
      tell(`Кривошип: нужно число об/мин от ${limits.rpm.min} до ${limits.rpm.max}, или пусто.`);
      return null;
    }
    tell('');
    return { ticks, derivatives: derivativesInput.checked || rpm > 0, rpm };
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
      tell(
        `Файл ${name} (${blob.size} байт) передан браузеру; если он не сохранился, разрешите этой странице загрузки.`,
      );
    } catch (error) {
      tell(`Браузер не дал сохранить файл ${name}: ${error.message}`);
    }
  };

  // The tabs.
  const tabs = make('div', {}, body);
  tabs.setAttribute('role', 'tablist');
  const panels = new Map();
  const tab = (id, caption) => {
    const button = make('button', { id: `${id}Tab`, type: 'button', textContent: caption }, tabs);
    button.setAttribute('role', 'tab');
    const panel = make('div', { id: `${id}Panel`, hidden: true }, body);
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', button.id);
    button.addEventListener('click', () => select(id));
    panels.set(id, { button, panel, fresh: false });
    return panel;
  };
  const entryOf = (id) => panels.get(id);
  let selected = 'Table';
  const select = (id) => {
    selected = id;
    for (const [key, { button, panel }] of panels) {
      button.setAttribute('aria-selected', String(key === id));
      panel.hidden = key !== id;
    }
    // Coming back to a tab keeps what it shows (the chart's zoom too) unless the fields changed.
    schedule();
  };

  // Таблица: only the rows in sight are made into elements.
  const tablePanel = tab('Table', 'Таблица');
  const tableButtons = make('div', { className: 'controls' }, tablePanel);
  const csvButton = make(
    'button',
    { id: 'DownloadCsv', type: 'button', textContent: 'Скачать CSV' },
    tableButtons,
  );
  const tableView = make('div', { id: 'TableView', tabIndex: 0 }, tablePanel);
  tableView.setAttribute('aria-label', 'Таблица значений по тактам');
  const tableHead = make('div', { className: 'tableHead' }, tableView);
  const tableSpace = make('div', {}, tableView);
  const kRowPixels = 18;
  // Browsers cap an element's height: past this, the scroll bar stands for the rows in scale.
  const kMaxSpace = 8000000;
  let tableRows = 0;
  const shownRows = [];
  const drawRows = () => {
    const visible = Math.ceil(tableView.clientHeight / kRowPixels) + 1;
    const space = Math.min(tableRows * kRowPixels, kMaxSpace);
    const scrollable = Math.max(1, space - tableView.clientHeight);
    const first =
      space < kMaxSpace
        ? Math.floor(tableView.scrollTop / kRowPixels)
        : Math.floor(
            Math.min(1, tableView.scrollTop / scrollable) * Math.max(0, tableRows - visible + 2),
          );
    for (let i = 0; i < visible; ++i) {
      shownRows[i] ??= make('div', { className: 'tableRow' }, tableView);
      const row = shownRows[i];
      const tick = first + i + 1;
      const line = tick <= tableRows ? api.tableViewRow(tick) : null;
      row.hidden = line === null;
      if (line === null) continue;
      row.textContent = line;
      row.style.top = `${tableView.scrollTop + kRowPixels * (i + 1) - (space < kMaxSpace ? tableView.scrollTop % kRowPixels : 0)}px`;
    }
  };
  tableView.addEventListener('scroll', () => requestAnimationFrame(drawRows));
  const showTable = (c) => {
    const header = api.tableView(c.ticks, c.derivatives ? 1 : 0, c.rpm);
    tableRows = c.ticks;
    tableHead.textContent = header.trimEnd();
    tableSpace.style.height = `${Math.min(tableRows * kRowPixels, kMaxSpace)}px`;
    drawRows();
  };
  csvButton.addEventListener('click', () => {
    const c = choices();
    if (!c) return;
    try {
      download('trimbol.csv', new Blob(csvPieces(c), { type: 'text/csv' }));
    } catch (error) {
      tell(String(error.message));
    }
  });

  // Графики: the C++ chart as SVG; the cursor reads every curve's value at a tick.
  const chartPanel = tab('Chart', 'Графики');
  const chartButtons = make('div', { className: 'controls' }, chartPanel);
  const fromInput = labelled('ChartFrom', 'с такта', make('input', { type: 'text' }));
  const toInput = labelled('ChartTo', 'по такт', make('input', { type: 'text' }));
  chartButtons.append(fromInput.previousSibling, fromInput, toInput.previousSibling, toInput);
  const zoomButton = make(
    'button',
    { id: 'ChartZoom', type: 'button', textContent: 'Показать' },
    chartButtons,
  );
  const wholeButton = make(
    'button',
    { id: 'ChartWhole', type: 'button', textContent: 'Весь ход' },
    chartButtons,
  );
  const chartSvgButton = make(
    'button',
    { id: 'DownloadChartSvg', type: 'button', textContent: 'SVG' },
    chartButtons,
  );
  const chartPngButton = make(
    'button',
    { id: 'DownloadChartPng', type: 'button', textContent: 'PNG' },
    chartButtons,
  );
  const chartView = make('div', { id: 'ChartView' }, chartPanel);
  const chartImage = make('div', {}, chartView);
  chartImage.setAttribute('role', 'img');
  const chartSpan = make('div', { id: 'ChartSpan', hidden: true }, chartView);
  const chartMarker = make('div', { id: 'ChartMarker', hidden: true }, chartView);
  const chartCursor = make('div', { id: 'ChartCursor', hidden: true }, chartView);
  const chartReadout = make('div', { id: 'ChartReadout', hidden: true }, chartView);
  let chartState = null; // { ticks, curves, first, last, svg, left, right, width }
  // As wide as the page gives, and tall enough for each curve's band to read.
  const kBandPixels = 80;
  const chartSize = () => {
    const clamp = (n) =>
      Math.max(limits.chartSide.min, Math.min(limits.chartSide.max, Math.round(n)));
    const width = clamp(chartView.clientWidth || 900);
    return {
      width,
      height: clamp(Math.max(width * 0.6, kBandPixels * (chartState?.curves ?? 5) + 60)),
    };
  };
  const drawChart = () => {
    if (!chartState) return;
    const { width, height } = chartSize();
    chartState.svg = api.chartSvg(chartState.first, chartState.last, width, height);
    chartState.width = width;
    // The document comes from the module and holds no text of the user's.
    chartImage.innerHTML = chartState.svg;
    const root = chartImage.firstElementChild;
    chartState.left = Number(root.dataset.left);
    chartState.right = Number(root.dataset.right);
    chartImage.setAttribute(
      'aria-label',
      `Графики: ${chartState.names.join('; ')}, такты ${chartState.first}–${chartState.last}`,
    );
    fromInput.value = String(chartState.first);
    toInput.value = String(chartState.last);
    placeMarker();
  };
  const showChart = (c) => {
    const ticks = Math.min(c.ticks, limits.chartTicks.max);
    if (c.ticks < limits.chartTicks.min) {
      chartState = null;
      chartImage.textContent = 'Нет тактов для графика.';
      return;
    }
    const curves = api.chart(ticks, c.derivatives ? 1 : 0);
    const facts = JSON.parse(api.chartFacts());
    const names = [...Array(curves).keys()].map((i) => api.chartName(i));
    chartState = { ticks, curves, names, first: 1, last: ticks, facts };
    if (c.ticks > ticks)
      tell(`График показывает первые ${ticks} тактов (больше не берёт и trimbol-plot).`);
    if (facts.nowhere)
      tell('График пуст: механизм не собирается ни на одном такте, значений нет (кроме Fi).');
    drawChart();
  };
  // Where on the chart (in the element's pixels) a tick lies, and back.
  const scaleOf = () =>
    chartImage.firstElementChild.getBoundingClientRect().width / chartState.width;
  const tickAt = (clientX) => {
    const box = chartImage.firstElementChild.getBoundingClientRect();
    const x = (clientX - box.left) / scaleOf();
    const t =
      chartState.first +
      ((x - chartState.left) / (chartState.right - chartState.left)) *
        (chartState.last - chartState.first);
    return Math.max(chartState.first, Math.min(chartState.last, Math.round(t)));
  };
  const xOf = (tick) => {
    const span = Math.max(1, chartState.last - chartState.first);
    return (
      (chartState.left +
        ((tick - chartState.first) / span) * (chartState.right - chartState.left)) *
      scaleOf()
    );
  };
  const readAt = (clientX) => {
    if (!chartState) return;
    const tick = tickAt(clientX);
    chartCursor.hidden = false;
    chartCursor.style.left = `${xOf(tick)}px`;
    chartReadout.hidden = false;
    chartReadout.textContent = [
      `такт ${tick}`,
      ...chartState.names.map((name, i) => `${name}: ${api.chartValue(i, tick)}`),
    ].join('\n');
    const x = xOf(tick);
    chartReadout.style.left = x > chartView.clientWidth / 2 ? '' : `${x + 8}px`;
    chartReadout.style.right =
      x > chartView.clientWidth / 2 ? `${chartView.clientWidth - x + 8}px` : '';
  };
  // The running crank's step, where it is on the chart.
  const placeMarker = () => {
    if (!chartState || panels.get('Chart').panel.hidden) return;
    const step = app.step();
    chartMarker.hidden = !(step >= chartState.first && step <= chartState.last);
    if (!chartMarker.hidden) chartMarker.style.left = `${xOf(step) - 1}px`;
  };
  setInterval(placeMarker, 100);
  // A press and a drag picks an interval to zoom on; a press alone (or a touch) reads values.
  let pressed = null;
  chartView.addEventListener('pointerdown', (event) => {
    if (!chartState) return;
    pressed = { x: event.clientX, tick: tickAt(event.clientX), id: event.pointerId };
    readAt(event.clientX);
  });
  chartView.addEventListener('pointermove', (event) => {
    if (!chartState) return;
    readAt(event.clientX);
    if (pressed && Math.abs(event.clientX - pressed.x) > 8 && event.pointerType === 'mouse') {
      const from = Math.min(xOf(pressed.tick), xOf(tickAt(event.clientX)));
      chartSpan.hidden = false;
      chartSpan.style.left = `${from}px`;
      chartSpan.style.width = `${Math.abs(xOf(tickAt(event.clientX)) - xOf(pressed.tick))}px`;
    }
  });
  const release = (event) => {
    if (!pressed || !chartState) return;
    const end = tickAt(event.clientX);
    chartSpan.hidden = true;
    if (
      Math.abs(event.clientX - pressed.x) > 8 &&
      event.pointerType === 'mouse' &&
      end !== pressed.tick
    ) {
      chartState.first = Math.min(end, pressed.tick);
      chartState.last = Math.max(end, pressed.tick);
      drawChart();
    }
    pressed = null;
  };
  chartView.addEventListener('pointerup', release);
  chartView.addEventListener('pointercancel', () => {
    pressed = null;
    chartSpan.hidden = true;
  });
  chartView.addEventListener('pointerleave', (event) => {
    if (event.pointerType !== 'mouse') return;
    chartCursor.hidden = true;
    chartReadout.hidden = true;
  });
  zoomButton.addEventListener('click', () => {
    if (!chartState) return;
    const first = Number(fromInput.value);
    const last = Number(toInput.value);
    if (
      !Number.isInteger(first) ||
      !Number.isInteger(last) ||
      first < 1 ||
      last > chartState.ticks ||
      first >= last
    ) {
      tell(`Такты графика: целые числа, с 1 по ${chartState.ticks}, первое меньше второго.`);
      return;
    }
    chartState.first = first;
    chartState.last = last;
    drawChart();
  });
  wholeButton.addEventListener('click', () => {
    if (!chartState) return;
    chartState.first = 1;
    chartState.last = chartState.ticks;
    drawChart();
  });
  chartSvgButton.addEventListener('click', () => {
    if (chartState)
      download('trimbol-chart.svg', new Blob([chartState.svg], { type: 'image/svg+xml' }));
  });
  // The SVG drawn by the browser onto a canvas of its size.
  const svgToPng = (svg) =>
    new Promise((resolve, reject) => {
      const image = new Image();
      const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      image.onload = () => {
        const canvas = make('canvas', { width: image.naturalWidth, height: image.naturalHeight });
        canvas.getContext('2d').drawImage(image, 0, 0);
        URL.revokeObjectURL(url);
        canvas.toBlob(
          (blob) => (blob ? resolve(blob) : reject(new Error('PNG не получился'))),
          'image/png',
        );
      };
      image.onerror = () => {
        URL.revokeObjectURL(url);
        reject(new Error('SVG не прочитался'));
      };
      image.src = url;
    });
  chartPngButton.addEventListener('click', () => {
    if (!chartState) return;
    svgToPng(chartState.svg).then(
      (blob) => download('trimbol-chart.png', blob),
      (error) => tell(error.message),
    );
  });

  // Сводка: the --summary figures, one row each.
  const summaryPanel = tab('Summary', 'Сводка');
  const summaryTable = make('table', { id: 'SummaryTable' }, summaryPanel);
  const showSummary = (c) => {
    summaryTable.replaceChildren();
    const head = make('tr', {}, make('thead', {}, summaryTable));
    for (const caption of ['Величина', 'Значение', 'Единица'])
      make('th', { textContent: caption }, head);
    const rows = make('tbody', {}, summaryTable);
    for (const line of app.summary({ rpm: c.rpm }).split('\n')) {
      if (line === '') continue;
      const [name, rest = ''] = line.split(' = ');
      // A number and its unit, or a figure in words ("the whole revolution", "nowhere").
      const numeric = /^[-+]?(\d|NAN|INF)/.test(rest);
      const space = numeric ? rest.indexOf(' ') : -1;
      const value = space < 0 ? rest : rest.slice(0, space);
      const unit = space < 0 ? '' : rest.slice(space + 1);
      const row = make('tr', {}, rows);
      make('td', { textContent: name }, row);
      make('td', { textContent: value, className: 'number' }, row);
      make('td', { textContent: unit }, row);
    }
  };

  // Картинки: the panel as PNG, the panel's SVG after N ticks, a revolution's GIF.
  const picturePanel = tab('Pictures', 'Картинки');
  const pictureControls = make('div', { className: 'controls' }, picturePanel);
  make('label', { htmlFor: 'PictureWidth', textContent: 'Размер:' }, pictureControls);
  const widthInput = make(
    'input',
    { id: 'PictureWidth', type: 'text', value: String(app.design.panel.rect[2]) },
    pictureControls,
  );
  make('span', { textContent: '×' }, pictureControls);
  const heightInput = make(
    'input',
    { id: 'PictureHeight', type: 'text', value: String(app.design.panel.rect[3]) },
    pictureControls,
  );
  heightInput.setAttribute('aria-label', 'Высота');
  const traceLabel = make(
    'label',
    { htmlFor: 'PictureTrace', textContent: 'Траектории' },
    pictureControls,
  );
  const traceInput = make('input', { id: 'PictureTrace', type: 'checkbox' }, pictureControls);
  traceLabel.before(traceInput);
  const pictureButtons = make('div', { className: 'controls' }, picturePanel);
  const pngButton = make(
    'button',
    { id: 'DownloadPanelPng', type: 'button', textContent: 'Панель: PNG' },
    pictureButtons,
  );
  const svgButton = make(
    'button',
    { id: 'DownloadSvg', type: 'button', textContent: 'Панель после N тактов: SVG' },
    pictureButtons,
  );
  const gifButton = make(
    'button',
    { id: 'MakeGif', type: 'button', textContent: 'Оборот: GIF' },
    pictureButtons,
  );
  const stopButton = make(
    'button',
    { id: 'StopGif', type: 'button', textContent: 'Стоп', hidden: true },
    pictureButtons,
  );
  const progress = make(
    'progress',
    { id: 'GifProgress', max: 1, value: 0, hidden: true },
    pictureButtons,
  );
  progress.setAttribute('aria-label', 'GIF готов на');
  const pictureSize = (max) => {
    const width = Number(widthInput.value);
    const height = Number(heightInput.value);
    if (
      !Number.isInteger(width) ||
      !Number.isInteger(height) ||
      width < 1 ||
      height < 1 ||
      width > max ||
      height > max
    ) {
      tell(`Размер: целые числа от 1 до ${max}.`);
      return null;
    }
    return { width, height };
  };
  pngButton.addEventListener('click', () => {
    app.canvas.toBlob(
      (blob) => (blob ? download('trimbol-panel.png', blob) : tell('PNG не получился.')),
      'image/png',
    );
  });

  // The panel's SVG as trimbol-render --output x.svg makes it.
  const svg = ({
    ticks = limits.revolution,
    width = app.design.panel.rect[2],
    height = app.design.panel.rect[3],
    trace = false,
  } = {}) => {
    syncFields();
    const made = api.pictureSvg(ticks, width, height, trace ? 1 : 0);
    if (made === null)
      throw new RangeError(`an SVG of ${ticks} ticks at ${width}x${height} is not made here`);
    return made;
  };
  svgButton.addEventListener('click', () => {
    const c = choices();
    const size = pictureSize(limits.pictureSide.max);
    if (!c || !size) return;
    const ticks = Math.max(limits.chartTicks.min, Math.min(limits.chartTicks.max, c.ticks));
    download(
      'trimbol.svg',
      new Blob([svg({ ticks, ...size, trace: traceInput.checked })], { type: 'image/svg+xml' }),
    );
  });

  // A revolution's GIF as trimbol-render --output x.gif makes it: in a worker where the
  // browser lets one draw, else here in slices that leave the crank its pace.
  let making = null;
  const gif = ({
    width = app.design.panel.rect[2],
    height = app.design.panel.rect[3],
    trace = false,
    onProgress = () => {},
  } = {}) => {
    if (making) return Promise.reject(new Error('a GIF is being made'));
    const side = (n) => Number.isInteger(n) && n >= limits.gifSide.min && n <= limits.gifSide.max;
    if (!side(width) || !side(height)) {
      return Promise.reject(new RangeError(`a GIF of ${width}x${height} is not made here`));
    }
    const task = { width, height, trace, fields: app.fieldTexts(), separator: app.separator };
    let stop = () => {};
    const promise = new Promise((resolve, reject) => {
      const here = async () => {
        let stopped = false;
        stop = () => {
          stopped = true;
        };
        const canvas = make('canvas', { width, height });
        const gl = canvas.getContext('webgl', {
          antialias: false,
          preserveDrawingBuffer: true,
          alpha: false,
        });
        syncFields();
        const bytes = await trimbolMakeGif(
          module,
          gl,
          task,
          onProgress,
          () => new Promise((r) => setTimeout(r, 0)),
          8,
          () => stopped,
        );
        canvas.width = 1;
        return bytes;
      };
      let worker = null;
      try {
        worker = new Worker('gif_worker.js');
      } catch {
        here().then(resolve, reject);
        return;
      }
      stop = () => {
        worker.terminate();
        resolve(null);
      };
      worker.onerror = (event) => {
        event.preventDefault();
        worker.terminate();
        here().then(resolve, reject);
      };
      worker.onmessage = ({ data }) => {
        if (data.fallback) {
          worker.terminate();
          here().then(resolve, reject);
        } else if (data.done) {
          onProgress(data.done, data.total);
        } else if (data.bytes) {
          worker.terminate();
          resolve(data.bytes);
        } else if (data.error) {
          worker.terminate();
          reject(new Error(data.error));
        }
      };
      worker.postMessage(task);
    });
    making = { stop: () => stop() };
    return promise.finally(() => {
      making = null;
    });
  };
  gifButton.addEventListener('click', () => {
    const size = pictureSize(limits.gifSide.max);
    if (!size) return;
    progress.hidden = false;
    progress.value = 0;
    stopButton.hidden = false;
    gifButton.disabled = true;
    gif({
      ...size,
      trace: traceInput.checked,
      onProgress: (done, total) => {
        progress.value = done / total;
      },
    })
      .then(
        (bytes) => {
          if (bytes) download('trimbol.gif', new Blob([bytes], { type: 'image/gif' }));
          else tell('GIF остановлен; файла нет.');
        },
        (error) => tell(`GIF не получился: ${error.message}`),
      )
      .finally(() => {
        progress.hidden = true;
        stopButton.hidden = true;
        gifButton.disabled = false;
      });
  });
  stopButton.addEventListener('click', () => making?.stop());

  // The link that carries the parameters and the ticks.
  const link = () => {
    const url = new URL(location.href);
    url.search = '';
    for (const [name, value] of app.fieldValues()) url.searchParams.set(name, value);
    url.searchParams.set('ticks', ticksInput.value.trim());
    return url.href;
  };
  copyLink.addEventListener('click', async () => {
    const href = link();
    try {
      await navigator.clipboard.writeText(href);
      tell('Ссылка скопирована.');
    } catch {
      tell(`Скопируйте ссылку: ${href}`);
    }
  });

  const csvPieces = (c) => {
    const pieces = [];
    app.csvPieces(c, (piece) => pieces.push(piece));
    return pieces;
  };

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
      if (selected === 'Chart' && chartState && chartSize().width !== chartState.width) drawChart();
      if (selected === 'Table') drawRows();
      return;
    }
    const c = choices();
    if (!c) return;
    syncFields();
    entry.fresh = true;
    performance.mark('trimbol-analysis-start');
    if (selected === 'Table') showTable(c);
    else if (selected === 'Chart') showChart(c);
    else if (selected === 'Summary') showSummary(c);
    performance.measure('trimbol-analysis', 'trimbol-analysis-start');
  };
  app.onFieldsChanged(refresh);
  for (const input of [ticksInput, rpmInput]) input.addEventListener('input', refresh);
  derivativesInput.addEventListener('change', refresh);
  window.addEventListener('resize', () => {
    if (selected === 'Chart') drawChart();
    if (selected === 'Table') drawRows();
  });
  select('Table');

  return {
    show: () => refresh(),
    svg,
    gif: (options) => gif(options),
    // The chart's curves for the fields: each its name with its unit and its values as
    // shortest texts (for scripts and tests).
    chart: ({ ticks = limits.revolution, derivatives = false } = {}) => {
      syncFields();
      const curves = api.chart(ticks, derivatives ? 1 : 0);
      if (curves < 0) throw new RangeError(`a chart of ${ticks} ticks is not made here`);
      const result = [...Array(curves).keys()].map((i) => ({
        name: api.chartName(i),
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

// Charts: the C++ chart as SVG; the cursor reads every curve's value at a tick.
export const chartTab = (ctx) => {
  const { app, api, make, limits, tab, entryOf, tell, download, labelled, t } = ctx;
  const chartPanel = tab('Chart', t('chartTab'));
  const chartButtons = make('div', { className: 'controls' }, chartPanel);
  const fromInput = labelled('ChartFrom', t('chartFrom'), make('input', { type: 'text' }));
  const toInput = labelled('ChartTo', t('chartTo'), make('input', { type: 'text' }));
  chartButtons.append(fromInput.previousSibling, fromInput, toInput.previousSibling, toInput);
  const zoomButton = make(
    'button',
    { id: 'ChartZoom', type: 'button', textContent: t('chartZoom') },
    chartButtons,
  );
  const wholeButton = make(
    'button',
    { id: 'ChartWhole', type: 'button', textContent: t('chartWhole') },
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
    chartState.svg = api.chartSvg(chartState.first, chartState.last, width, height, app.language);
    chartState.width = width;
    // The document comes from the module and holds no text of the user's.
    chartImage.innerHTML = chartState.svg;
    const root = chartImage.firstElementChild;
    chartState.left = Number(root.dataset.left);
    chartState.right = Number(root.dataset.right);
    chartImage.setAttribute(
      'aria-label',
      t('chartLabel', {
        names: chartState.names.join('; '),
        first: chartState.first,
        last: chartState.last,
      }),
    );
    fromInput.value = String(chartState.first);
    toInput.value = String(chartState.last);
    placeMarker();
  };
  const showChart = (c) => {
    const ticks = Math.min(c.ticks, limits.chartTicks.max);
    if (c.ticks < limits.chartTicks.min) {
      chartState = null;
      chartImage.textContent = t('chartNoTicks');
      return;
    }
    // A crank speed gives the derivatives by time, as it does the table's.
    const curves = api.chart(ticks, c.derivatives || c.rpm > 0 ? 1 : 0, c.rpm);
    const facts = JSON.parse(api.chartFacts());
    const names = [...Array(curves).keys()].map((i) => api.chartName(i, app.language));
    chartState = { ticks, curves, names, first: 1, last: ticks, facts };
    if (c.ticks > ticks) tell(t('chartFirstTicks', { ticks }));
    if (facts.nowhere) tell(t('chartEmpty'));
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
  // The cursor at a tick, and every curve's value there read out (and announced).
  let cursorTick = null;
  const readTick = (tick) => {
    cursorTick = tick;
    chartCursor.hidden = false;
    chartCursor.style.left = `${xOf(tick)}px`;
    chartReadout.hidden = false;
    chartReadout.textContent = [
      t('chartTick', { tick }),
      ...chartState.names.map((name, i) => `${name}: ${api.chartValue(i, tick)}`),
    ].join('\n');
    const x = xOf(tick);
    chartReadout.style.left = x > chartView.clientWidth / 2 ? '' : `${x + 8}px`;
    chartReadout.style.right =
      x > chartView.clientWidth / 2 ? `${chartView.clientWidth - x + 8}px` : '';
  };
  const readAt = (clientX) => {
    if (chartState) readTick(tickAt(clientX));
  };
  // From the keyboard: the arrows move the cursor a tick, Page Up and Down ten, Home and End
  // to the view's first and last tick.
  chartView.tabIndex = 0;
  chartView.setAttribute('role', 'group');
  chartView.setAttribute('aria-label', t('chartKeys'));
  chartReadout.setAttribute('aria-live', 'polite');
  chartView.addEventListener('keydown', (event) => {
    if (!chartState) return;
    const from = cursorTick ?? chartState.first - 1;
    const to = {
      ArrowRight: from + 1,
      ArrowLeft: from - 1,
      PageDown: from + 10,
      PageUp: from - 10,
      Home: chartState.first,
      End: chartState.last,
    }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    readTick(Math.max(chartState.first, Math.min(chartState.last, to)));
    app.goTo(cursorTick);
  });
  // The window's step, where it is on the chart: the cursor stands on it.
  const follow = () => {
    placeMarker();
    const tick = app.position();
    if (
      chartState &&
      !entryOf('Chart').panel.hidden &&
      tick >= chartState.first &&
      tick <= chartState.last
    )
      readTick(tick);
  };
  // The running crank's step, where it is on the chart.
  const placeMarker = () => {
    if (!chartState || entryOf('Chart').panel.hidden) return;
    const step = app.position();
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
    } else {
      // A point clicked or tapped takes the window there.
      app.goTo(end);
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
      tell(t('chartRange', { ticks: chartState.ticks }));
      return;
    }
    tell('');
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
          (blob) => (blob ? resolve(blob) : reject(new Error(t('pngFailed')))),
          'image/png',
        );
      };
      image.onerror = () => {
        URL.revokeObjectURL(url);
        reject(new Error(t('svgUnread')));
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
  return {
    follow,
    show: showChart,
    redraw: drawChart,
    fits: () => !chartState || chartSize().width === chartState.width,
  };
};

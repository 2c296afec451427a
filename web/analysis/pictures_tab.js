// Pictures: the panel as PNG, the panel's SVG after N ticks, a revolution's GIF.
export const picturesTab = (ctx) => {
  const {
    app,
    api,
    module,
    make,
    limits,
    tab,
    tell,
    download,
    choices,
    syncFields,
    stopAndProgress,
    t,
  } = ctx;
  const picturePanel = tab('Pictures', t('picturesTab'));
  const pictureControls = make('div', { className: 'controls' }, picturePanel);
  make('label', { htmlFor: 'PictureWidth', textContent: t('pictureSize') }, pictureControls);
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
  heightInput.setAttribute('aria-label', t('pictureHeight'));
  // A check box with its caption after it.
  const checkbox = (id, caption) => {
    const label = make('label', { htmlFor: id, textContent: caption }, pictureControls);
    const input = make('input', { id, type: 'checkbox' }, pictureControls);
    label.before(input);
    return input;
  };
  const traceInput = checkbox('PictureTrace', t('pictureTrace'));
  // For slides (the SVG): the panel's greys the other way round, and the names and values.
  const styleLabel = make(
    'label',
    { htmlFor: 'PictureStyle', textContent: t('pictureStyle') },
    pictureControls,
  );
  const styleInput = make('select', { id: 'PictureStyle' }, pictureControls);
  styleLabel.after(styleInput);
  make('option', { value: 'panel', textContent: t('stylePanel') }, styleInput);
  make('option', { value: 'slide', textContent: t('styleSlide') }, styleInput);
  const labelsInput = checkbox('PictureLabels', t('pictureLabels'));
  // A square view: a unit as long across as up, the crank's path a circle.
  const equalInput = checkbox('PictureEqual', t('pictureEqual'));
  const pictureButtons = make('div', { className: 'controls' }, picturePanel);
  const pngButton = make(
    'button',
    { id: 'DownloadPanelPng', type: 'button', textContent: t('panelPng') },
    pictureButtons,
  );
  const svgButton = make(
    'button',
    { id: 'DownloadSvg', type: 'button', textContent: t('panelSvg') },
    pictureButtons,
  );
  const gifButton = make(
    'button',
    { id: 'MakeGif', type: 'button', textContent: t('revolutionGif') },
    pictureButtons,
  );
  const { stop: stopButton, progress } = stopAndProgress(pictureButtons, 'Gif', t('gifProgress'));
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
      tell(t('pictureSizeRange', { max }));
      return null;
    }
    return { width, height };
  };
  pngButton.addEventListener('click', () => {
    app.canvas.toBlob(
      (blob) => (blob ? download('trimbol-panel.png', blob) : tell(`${t('pngFailed')}.`)),
      'image/png',
    );
  });

  // The panel's SVG as trimbol-render --output x.svg makes it.
  // What svg() and gif() take: whole numbers within the ranges, a trace that is true or false.
  const within = (n, { min, max }) => Number.isInteger(n) && n >= min && n <= max;
  const takes = (kind, { ticks = limits.revolution, width, height, trace }, sides) => {
    if (typeof trace !== 'boolean') throw new TypeError(`trace is true or false, not ${trace}`);
    if (!within(ticks, limits.chartTicks) || !within(width, sides) || !within(height, sides))
      throw new RangeError(`${kind} of ${ticks} ticks at ${width}x${height} is not made here`);
  };
  // style, lineWidth, labels and aspect as trimbol-render's --style, --line-width, --labels and
  // --aspect.
  const svg = ({
    ticks = limits.revolution,
    width = app.design.panel.rect[2],
    height = app.design.panel.rect[3],
    trace = false,
    style = 'panel',
    lineWidth,
    labels = false,
    aspect = 'panel',
  } = {}) => {
    takes('an SVG', { ticks, width, height, trace }, limits.pictureSide);
    if (typeof labels !== 'boolean') throw new TypeError(`labels is true or false, not ${labels}`);
    if (style !== 'panel' && style !== 'slide')
      throw new RangeError(`style is 'panel' or 'slide', not ${style}`);
    if (aspect !== 'panel' && aspect !== 'equal')
      throw new RangeError(`aspect is 'panel' or 'equal', not ${aspect}`);
    if (lineWidth !== undefined && !within(lineWidth, limits.lineWidth))
      throw new RangeError(`a line width of ${lineWidth} is not drawn here`);
    syncFields();
    const made = api.pictureSvg(
      ticks,
      width,
      height,
      trace ? 1 : 0,
      style === 'slide' ? 1 : 0,
      lineWidth ?? 0,
      labels ? 1 : 0,
      aspect === 'equal' ? 1 : 0,
    );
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
      new Blob(
        [
          svg({
            ticks,
            ...size,
            trace: traceInput.checked,
            style: styleInput.value,
            labels: labelsInput.checked,
            aspect: equalInput.checked ? 'equal' : 'panel',
          }),
        ],
        { type: 'image/svg+xml' },
      ),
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
    try {
      takes('a GIF', { width, height, trace }, limits.gifSide);
    } catch (error) {
      return Promise.reject(error);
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
          else tell(t('gifStopped'));
        },
        (error) => tell(t('gifFailed', { error: error.message })),
      )
      .finally(() => {
        progress.hidden = true;
        stopButton.hidden = true;
        gifButton.disabled = false;
      });
  });
  stopButton.addEventListener('click', () => making?.stop());
  return { svg, gif };
};

import { make, place } from './dom.js';

// The panel's drawing: WebGL on the canvas, sized to the layout and the screen's pixel ratio.
export const drawPanel = ({ design, form, client, menu, canvas, api, module, layout, t }) => {
  const [clientWidth] = design.client.size;
  const [panelX, panelY, panelWidth, panelHeight] = design.panel.rect;
  // WebGL, if the browser gives it: the canvas in device pixels, every line a whole number of
  // them wide. Without it the panel says why it stays empty, and the rest works on.
  const panelGl = trimbolPanelGl(
    canvas.getContext('webgl', { antialias: false, preserveDrawingBuffer: true, alpha: false }),
    layout,
  );
  const { gl = null, problem } = panelGl;
  if (problem) {
    const empty = make(
      'div',
      { id: 'PanelNotice', textContent: t('noPicture', { problem: t(problem) }) },
      client,
    );
    place(empty, panelX, panelY, panelWidth, panelHeight);
    empty.setAttribute('role', 'status');
  }

  // Where the window fits, its layout at a scale of exactly 1; narrower, the narrow layout's
  // style sheet reflows it, with the panel as wide as it may be and its proportions kept.
  let lineWidth = 1;
  const fit = () => {
    const narrow = document.documentElement.clientWidth < clientWidth;
    form.classList.toggle('narrow', narrow);
    let width = panelWidth;
    if (narrow) {
      const room = client.clientWidth - 2 * parseFloat(getComputedStyle(client).paddingLeft);
      // In landscape, no taller than the screen below the menu.
      const tall = ((window.innerHeight - menu.offsetHeight - 16) * panelWidth) / panelHeight;
      width = Math.max(1, Math.min(room, Math.max(tall, Math.min(room, 200))));
    }
    const height = (width * panelHeight) / panelWidth;
    form.style.setProperty('--panel-width', `${width}px`);
    form.style.setProperty('--panel-height', `${height}px`);
    canvas.width = Math.max(1, Math.round(width * window.devicePixelRatio));
    canvas.height = Math.max(1, Math.round(height * window.devicePixelRatio));
    // A line is as many device pixels wide as a pixel of the window's panel takes, in whole
    // pixels and at least one: never thinner, never of two widths in one frame.
    lineWidth = Math.max(1, Math.round(canvas.width / panelWidth));
  };
  const draw = () => {
    if (!gl) return;
    panelGl.clear(canvas.width, canvas.height);
    const vertexCount = api.frame();
    if (vertexCount === 0) return;
    if (lineWidth === 1) {
      const data = new Float32Array(
        module.HEAPF32.buffer,
        api.lineVertices(),
        vertexCount * layout.floatsPerVertex,
      );
      panelGl.draw('frame', gl.LINES, data, vertexCount);
    } else {
      const count = (vertexCount / 2) * layout.wideVerticesPerLine;
      const data = new Float32Array(
        module.HEAPF32.buffer,
        api.wideVertices(lineWidth, canvas.width, canvas.height),
        count * layout.floatsPerVertex,
      );
      panelGl.draw('frame', gl.TRIANGLES, data, count);
    }
    if (canvas.style.visibility !== 'visible') performance.mark('trimbol-first-frame');
    canvas.style.visibility = 'visible';
  };
  fit();
  const refit = () => {
    fit();
    if (canvas.style.visibility === 'visible') draw();
  };
  window.addEventListener('resize', refit);
  // A move to a screen of another pixel ratio changes no size, only the ratio.
  const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
      'change',
      () => {
        refit();
        watchRatio();
      },
      { once: true },
    );
  };
  watchRatio();
  return { draw, lineWidth: () => lineWidth };
};

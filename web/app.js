// The page's script: it builds the window from the design the C++ hands out, moves texts and
// events between the page and the C++ model, and hands the frame's vertices to WebGL.
// Nothing of the model, the field rule or the scene is computed here.
'use strict';

(async () => {
  const module = await createTrimbol();
  const api = {
    open: module.cwrap('trimbol_open', null, ['string']),
    design: module.cwrap('trimbol_design', 'string', []),
    vertexLayout: module.cwrap('trimbol_vertex_layout', 'string', []),
    setField: module.cwrap('trimbol_set_field', null, ['number', 'string']),
    accepts: module.cwrap('trimbol_accepts_typed', 'number', ['string']),
    stepped: module.cwrap('trimbol_stepped_value', 'number', ['string', 'number']),
    tick: module.cwrap('trimbol_tick', null, []),
    frame: module.cwrap('trimbol_frame', 'number', []),
    step: module.cwrap('trimbol_step', 'number', []),
    lineVertices: module.cwrap('trimbol_line_vertices', 'number', []),
    wideVertices: module.cwrap('trimbol_wide_vertices', 'number', ['number', 'number', 'number']),
    takeLabel: module.cwrap('trimbol_take_label', 'number', ['number']),
  };
  // Ticks one animation frame may apply: a tab back from the background does not burst.
  const kMaxTicksPerFrame = 4;

  // The separator of the reader's language, as the window takes its locale's.
  const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
    .find((part) => part.type === 'decimal')?.value ?? '.';
  api.open(separator);
  const design = JSON.parse(api.design());
  const layout = JSON.parse(api.vertexLayout());
  const rgb = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
  const families = design.fontFamilies.map((f) => `"${f}"`).join(', ') + ', sans-serif';
  const font = (style) =>
    `${style.italic ? 'italic ' : ''}${style.bold ? 'bold ' : ''}${style.pixels}px ${families}`;
  const [clientWidth, clientHeight] = design.client.size;
  const [panelX, panelY, panelWidth, panelHeight] = design.panel.rect;
  document.title = design.title;

  const form = document.getElementById(design.id);
  form.style.width = `${clientWidth}px`;
  form.style.font = font(design.fonts.window);
  const place = (element, x, y, width, height) => {
    element.style.left = `${x}px`;
    element.style.top = `${y}px`;
    if (width !== undefined) element.style.width = `${width}px`;
    if (height !== undefined) element.style.height = `${height}px`;
  };
  const make = (tag, props, parent) => {
    const element = Object.assign(document.createElement(tag), props);
    if (parent) parent.appendChild(element);
    return element;
  };

  // The menu bar as the design lists it; a submenu opens below its item.
  const menu = make('nav', { id: design.menu.id }, form);
  menu.setAttribute('role', 'menubar');
  const submenus = [];
  const showSubmenu = (item, popup, shown) => {
    popup.hidden = !shown;
    popup.style.left = `${item.offsetLeft}px`;
    item.setAttribute('aria-expanded', String(shown));
  };
  const menuItem = (entry, parent) =>
    make('button', { id: entry.id, type: 'button', textContent: entry.caption, tabIndex: -1 }, parent);
  for (const entry of design.menu.items) {
    const item = menuItem(entry, menu);
    if (entry.kind !== 'submenu') continue;
    item.setAttribute('aria-haspopup', 'true');
    item.setAttribute('aria-expanded', 'false');
    const popup = make('div', { className: 'menu', hidden: true }, menu);
    for (const child of entry.items) menuItem(child, popup);
    submenus.push([item, popup]);
    item.addEventListener('click', (event) => {
      event.stopPropagation();
      showSubmenu(item, popup, popup.hidden);
    });
  }
  document.addEventListener('click', () => {
    for (const [item, popup] of submenus) showSubmenu(item, popup, false);
  });
  const exit = document.getElementById(design.menu.exit);

  const client = make('div', { id: design.client.id }, form);
  client.style.width = `${clientWidth}px`;
  client.style.height = `${clientHeight}px`;
  client.style.background = rgb(design.colours.moneyGreen);

  // The panel first: it is first in the window's tab order too. Until its first frame it is
  // hidden, and the client area's colour shows, as the window's panel shows its own.
  const canvas = make('canvas', { id: design.panel.id, tabIndex: 0 }, client);
  place(canvas, panelX, panelY);
  canvas.setAttribute('aria-label', design.title);

  const box = (boxDesign) => {
    const element = make('div', { id: boxDesign.id, className: 'box' }, client);
    place(element, ...boxDesign.rect);
    element.style.background = rgb(design.colours.moneyGreen);
    make('div', { className: 'frame' }, element);
    const title = make('span', { className: 'boxCaption', textContent: boxDesign.caption }, element);
    title.style.font = font(design.fonts.boxCaption);
    title.style.color = rgb(design.colours.navy);
    return element;
  };
  const text = (parent, id, x, y, content, style) => {
    const element = make('span', { id, className: 'text', textContent: content }, parent);
    place(element, x, y);
    element.style.font = font(style);
    element.style.color = rgb(design.colours.black);
    return element;
  };

  const lengths = box(design.lengthsBox);
  for (const f of design.fields) {
    text(lengths, f.captionId, f.captionX, f.captionY, f.caption, design.fonts.caption);
  }
  const inputs = [];
  for (const f of design.fields) {
    const spin = make('div', { className: 'spin' }, lengths);
    place(spin, f.x, f.y, ...design.fieldSize);
    spin.style.font = font(design.fonts.field);
    spin.style.color = rgb(design.colours.black);
    const input = make('input', { id: f.id, type: 'text', value: String(f.value) }, spin);
    input.setAttribute('aria-label', f.caption);
    input.setAttribute('inputmode', 'numeric');
    input.setAttribute('autocomplete', 'off');
    input.spellcheck = false;
    const arrows = make('div', { className: 'arrows' }, spin);
    const stepBy = (steps) => {
      input.value = String(api.stepped(input.value, steps));
      api.setField(f.field, input.value);
    };
    for (const [label, steps] of [['▲', 1], ['▼', -1]]) {
      const arrow = make('button', { type: 'button', textContent: label, tabIndex: -1 }, arrows);
      arrow.setAttribute('aria-label', `${f.caption} ${steps > 0 ? '+1' : '-1'}`);
      arrow.addEventListener('click', () => stepBy(steps));
    }
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepBy(event.key === 'ArrowUp' ? 1 : -1);
        return;
      }
      const typed = event.key.length === 1 || [...event.key].length === 1;
      if (event.key === 'Enter' ||
          (typed && !event.ctrlKey && !event.metaKey && !event.altKey && !api.accepts(event.key))) {
        event.preventDefault();
      }
    });
    // What was pasted or typed stands as it is; it counts from the next tick on.
    input.addEventListener('input', () => api.setField(f.field, input.value));
    inputs.push(input);
  }

  const angles = box(design.anglesBox);
  for (const v of design.values) text(angles, v.captionId, v.captionX, v.y, v.caption, design.fonts.caption);
  // Indexed as the module's labels.
  const labels = [];
  for (const v of design.values) {
    labels[v.value] = text(angles, v.id, v.x, v.y, v.text, design.fonts.value);
    labels[v.value].style.visibility = 'hidden';
  }

  const button = make('button', { id: design.button.id, type: 'button' }, client);
  place(button, ...design.button.rect);
  button.style.font = font(design.fonts.button);
  button.style.color = rgb(design.colours.navy);
  make('img', { src: 'start_glyph.png', alt: '' }, button);
  const caption = make('span', { textContent: design.button.start }, button);

  // WebGL, if the browser gives it: the canvas in device pixels, lines one CSS pixel wide at
  // any scale. Without it the panel says why it stays empty, and the rest works on.
  const startGl = () => {
    const gl = canvas.getContext('webgl', { antialias: false, preserveDrawingBuffer: true, alpha: false });
    if (!gl) return { gl: null, problem: 'WebGL недоступен в этом браузере' };
    const shader = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
    };
    const vertexShader = shader(gl.VERTEX_SHADER,
      'attribute vec2 p; attribute vec3 c; varying vec3 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }');
    const fragmentShader = shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }');
    const program = gl.createProgram();
    if (!vertexShader || !fragmentShader || !program) {
      return { gl: null, problem: 'WebGL не компилирует шейдеры' };
    }
    gl.attachShader(program, vertexShader);
    gl.attachShader(program, fragmentShader);
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      return { gl: null, problem: 'WebGL не компонует программу шейдеров' };
    }
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    const stride = layout.floatsPerVertex * Float32Array.BYTES_PER_ELEMENT;
    for (const [name, part] of [['p', layout.position], ['c', layout.colour]]) {
      const location = gl.getAttribLocation(program, name);
      gl.enableVertexAttribArray(location);
      gl.vertexAttribPointer(location, part.floats, gl.FLOAT, false, stride,
        part.offset * Float32Array.BYTES_PER_ELEMENT);
    }
    return { gl, problem: null };
  };
  const { gl, problem } = startGl();
  if (problem) {
    const notice = make('div', { id: 'PanelNotice', textContent: `Нет изображения: ${problem}.` }, client);
    place(notice, panelX, panelY, panelWidth, panelHeight);
    notice.setAttribute('role', 'status');
  }

  let scale = 1;
  let pixelsPerCssPixel = 1;
  const fit = () => {
    // Narrower than the window: the whole page scales to the width.
    scale = Math.min(1, document.documentElement.clientWidth / clientWidth);
    form.style.transform = scale < 1 ? `scale(${scale})` : '';
    document.body.style.height = `${Math.ceil(form.offsetHeight * scale)}px`;
    pixelsPerCssPixel = window.devicePixelRatio * scale;
    canvas.style.width = `${panelWidth}px`;
    canvas.style.height = `${panelHeight}px`;
    canvas.width = Math.round(panelWidth * pixelsPerCssPixel);
    canvas.height = Math.round(panelHeight * pixelsPerCssPixel);
  };
  const draw = () => {
    if (!gl) return;
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    const vertexCount = api.frame();
    if (vertexCount === 0) return;
    const width = pixelsPerCssPixel;
    if (Math.abs(width - 1) < 1e-6) {
      const data = new Float32Array(module.HEAPF32.buffer, api.lineVertices(),
        vertexCount * layout.floatsPerVertex);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      gl.drawArrays(gl.LINES, 0, vertexCount);
    } else {
      const count = vertexCount / 2 * layout.wideVerticesPerLine;
      const data = new Float32Array(module.HEAPF32.buffer,
        api.wideVertices(width, canvas.width, canvas.height), count * layout.floatsPerVertex);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      gl.drawArrays(gl.TRIANGLES, 0, count);
    }
    if (canvas.style.visibility !== 'visible') performance.mark('trimbol-first-frame');
    canvas.style.visibility = 'visible';
  };
  fit();
  window.addEventListener('resize', () => {
    fit();
    if (canvas.style.visibility === 'visible') draw();
  });

  // One tick of the window's timer: the model and the labels that changed.
  const tick = () => {
    api.tick();
    for (let i = 0; i < labels.length; ++i) {
      const changed = api.takeLabel(i);
      if (changed !== 0) labels[i].textContent = module.UTF8ToString(changed);
    }
  };

  let running = false;
  let nextTick = 0;
  const showLabels = () => {
    for (const label of labels) label.style.visibility = 'visible';
  };
  const setRunning = (run) => {
    running = run;
    caption.textContent = run ? design.button.stop : design.button.start;
    if (run) {
      showLabels();
      nextTick = performance.now() + design.tickMilliseconds;
    }
  };
  button.addEventListener('click', () => setRunning(!running));

  // The main thread's time of the last frames that ticked (tick, texts, draw) [ms], per tick.
  const workTimes = [];
  const kWorkTimesKept = 1000;
  // A fixed 16 ms step whatever the display's refresh rate.
  const frame = (now) => {
    if (running) {
      const begin = performance.now();
      let ticks = 0;
      while (now >= nextTick && ticks < kMaxTicksPerFrame) {
        tick();
        nextTick += design.tickMilliseconds;
        ++ticks;
      }
      if (now >= nextTick) nextTick = now + design.tickMilliseconds;
      if (ticks > 0) {
        draw();
        if (workTimes.length === kWorkTimesKept) workTimes.shift();
        workTimes.push((performance.now() - begin) / ticks);
      }
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);

  exit.addEventListener('click', () => {
    setRunning(false);
    window.close();
    // A page the script did not open stays: it says the work has ended.
    form.hidden = true;
    document.getElementById('Ended').hidden = false;
  });
  document.getElementById('StartAgain').addEventListener('click', () => location.reload());

  // For tests and shared links: ?ticks=N runs N ticks at load and stops.
  const runTicks = (n) => {
    showLabels();
    for (let i = 0; i < n; ++i) tick();
    draw();
  };
  const requested = Number.parseInt(new URLSearchParams(location.search).get('ticks') ?? '', 10);
  if (Number.isFinite(requested) && requested > 0) runTicks(Math.min(requested, 1e7));

  // What tests and users' scripts may call.
  window.trimbolPage = {
    runTicks, step: () => api.step(), running: () => running, separator, workTimes: () => [...workTimes],
    design: () => api.design(),
  };
  document.documentElement.dataset.ready = 'true';

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
})();

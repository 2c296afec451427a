// The page's script: it builds the window from the design the C++ hands out, moves texts and
// events between the page and the C++ model, and hands the frame's vertices to WebGL.
// Nothing of the model, the field rule or the scene is computed here.
'use strict';

(async () => {
  const module = await createTrimbol();
  const api = {
    open: module.cwrap('trimbol_open', null, ['string']),
    design: module.cwrap('trimbol_design', 'string', []),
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
  const kFloatsPerVertex = 5;
  // Ticks one animation frame may apply: a tab back from the background does not burst.
  const kMaxTicksPerFrame = 4;

  // The separator of the reader's language, as the window takes its locale's.
  const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5)
    .find((part) => part.type === 'decimal')?.value ?? '.';
  api.open(separator);
  const design = JSON.parse(api.design());
  const rgb = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
  const fonts = design.fonts.map((f) => `"${f}"`).join(', ') + ', sans-serif';
  document.title = design.title;

  const form = document.getElementById('Form1');
  form.style.width = `${design.client[0]}px`;
  form.style.font = `${design.windowFontPixels}px ${fonts}`;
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

  // The menu bar: Выход, the Справка menu, О программе.
  const menu = make('nav', { id: 'MainMenu1' }, form);
  menu.setAttribute('role', 'menubar');
  const exit = make('button', { id: 'N1', type: 'button', textContent: design.exit, tabIndex: -1 }, menu);
  const help = make('button', { id: 'N2', type: 'button', textContent: design.help, tabIndex: -1 }, menu);
  help.setAttribute('aria-haspopup', 'true');
  help.setAttribute('aria-expanded', 'false');
  make('button', { id: 'N4', type: 'button', textContent: design.about, tabIndex: -1 }, menu);
  const helpMenu = make('div', { className: 'menu', hidden: true }, menu);
  make('button', { id: 'N3', type: 'button', textContent: design.description, tabIndex: -1 }, helpMenu);
  const showHelp = (shown) => {
    helpMenu.hidden = !shown;
    helpMenu.style.left = `${help.offsetLeft}px`;
    help.setAttribute('aria-expanded', String(shown));
  };
  help.addEventListener('click', (event) => {
    event.stopPropagation();
    showHelp(helpMenu.hidden);
  });
  document.addEventListener('click', () => showHelp(false));

  const client = make('div', { id: 'ClientArea' }, form);
  client.style.width = `${design.client[0]}px`;
  client.style.height = `${design.client[1]}px`;
  client.style.background = rgb(design.moneyGreen);
  const controlFont = `${design.controlFontPixels}px ${fonts}`;

  // The panel first: it is first in the window's tab order too. Until its first frame it is
  // hidden, and the client area's colour shows, as the window's panel shows its own.
  const canvas = make('canvas', { id: 'Panel1', tabIndex: 0 }, client);
  place(canvas, design.panel[0], design.panel[1]);
  canvas.setAttribute('aria-label', design.title);

  const box = (id, rect, caption) => {
    const element = make('div', { id, className: 'box' }, client);
    place(element, ...rect);
    element.style.background = rgb(design.moneyGreen);
    make('div', { className: 'frame' }, element);
    const title = make('span', { className: 'boxCaption', textContent: caption }, element);
    title.style.font = `italic bold ${controlFont}`;
    title.style.color = rgb(design.navy);
    return element;
  };
  const text = (parent, id, x, y, content) => {
    const element = make('span', { id, className: 'text', textContent: content }, parent);
    place(element, x, y);
    element.style.font = `bold ${controlFont}`;
    return element;
  };

  const lengths = box('GroupBox3', design.lengthsBox, design.lengths);
  for (const f of design.fields) text(lengths, f.label, f.labelX, f.labelY, f.caption);
  const inputs = [];
  for (const f of design.fields) {
    const spin = make('div', { className: 'spin' }, lengths);
    place(spin, f.x, f.y, ...design.fieldSize);
    spin.style.font = controlFont;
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

  const angles = box('GroupBox4', design.anglesBox, design.angles);
  for (const v of design.values) text(angles, v.caption, v.captionX, v.y, v.captionText);
  const labels = design.values.map((v) => {
    const label = text(angles, v.id, v.x, v.y, v.text);
    label.style.visibility = 'hidden';
    return label;
  });

  const button = make('button', { id: 'BitBtn2', type: 'button' }, client);
  place(button, ...design.button);
  button.style.font = `bold ${controlFont}`;
  button.style.color = rgb(design.navy);
  make('img', { src: 'start_glyph.png', alt: '' }, button);
  const caption = make('span', { textContent: design.start }, button);

  // WebGL: the canvas in device pixels, lines one CSS pixel wide at any scale.
  const gl = canvas.getContext('webgl', { antialias: false, preserveDrawingBuffer: true, alpha: false });
  const shader = (type, source) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return s;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER,
    'attribute vec2 p; attribute vec3 c; varying vec3 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
    'precision mediump float; varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }'));
  gl.linkProgram(program);
  gl.useProgram(program);
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  const stride = kFloatsPerVertex * 4;
  const position = gl.getAttribLocation(program, 'p');
  const colour = gl.getAttribLocation(program, 'c');
  gl.enableVertexAttribArray(position);
  gl.enableVertexAttribArray(colour);
  gl.vertexAttribPointer(position, 2, gl.FLOAT, false, stride, 0);
  gl.vertexAttribPointer(colour, 3, gl.FLOAT, false, stride, 8);

  let scale = 1;
  let pixelsPerCssPixel = 1;
  const fit = () => {
    // Narrower than the window: the whole page scales to the width.
    scale = Math.min(1, document.documentElement.clientWidth / design.client[0]);
    form.style.transform = scale < 1 ? `scale(${scale})` : '';
    document.body.style.height = `${Math.ceil(form.offsetHeight * scale)}px`;
    pixelsPerCssPixel = window.devicePixelRatio * scale;
    canvas.style.width = `${design.panel[2]}px`;
    canvas.style.height = `${design.panel[3]}px`;
    canvas.width = Math.round(design.panel[2] * pixelsPerCssPixel);
    canvas.height = Math.round(design.panel[3] * pixelsPerCssPixel);
  };
  const draw = () => {
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    const vertexCount = api.frame();
    if (vertexCount === 0) return;
    const width = pixelsPerCssPixel;
    if (Math.abs(width - 1) < 1e-6) {
      const data = new Float32Array(module.HEAPF32.buffer, api.lineVertices(), vertexCount * kFloatsPerVertex);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
      gl.drawArrays(gl.LINES, 0, vertexCount);
    } else {
      const count = vertexCount * 3;
      const data = new Float32Array(module.HEAPF32.buffer,
        api.wideVertices(width, canvas.width, canvas.height), count * kFloatsPerVertex);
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
    caption.textContent = run ? design.stop : design.start;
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
    document.getElementById('Form1').hidden = true;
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
  };
  document.documentElement.dataset.ready = 'true';

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
})();

// The page's script: it builds the window from the design the C++ hands out, moves texts and
// events between the page and the C++ model, and hands the frame's vertices to WebGL.
// Nothing of the model, the field rule or the scene is computed here.
'use strict';

(async () => {
  const module = await createTrimbol();
  // The module's exports, wrapped from its C++ (make_exports.js).
  const { api } = module;
  // Ticks one animation frame may apply: a tab back from the background does not burst.
  const kMaxTicksPerFrame = 4;
  // A held − or + steps again after this, then at this pace [ms], as spin arrows do.
  const kRepeatDelay = 400;
  const kRepeatInterval = 50;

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
  const piece = api.fieldPiece();
  const rgb = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;
  const families = design.fontFamilies.map((f) => `"${f}"`).join(', ') + ', sans-serif';
  const font = (style) =>
    `${style.italic ? 'italic ' : ''}${style.bold ? 'bold ' : ''}${style.pixels}px ${families}`;
  const [clientWidth, clientHeight] = design.client.size;
  const [panelX, panelY, panelWidth, panelHeight] = design.panel.rect;
  document.title = design.title;

  const form = document.getElementById(design.id);
  form.style.setProperty('--window-width', `${clientWidth}px`);
  form.style.setProperty('--window-height', `${clientHeight}px`);
  form.style.font = font(design.fonts.window);
  // Where the design places an element; the narrow layout's style sheet overrides it.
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

  // The menu bar as the design lists it; a submenu opens below its item. From the keyboard,
  // F10 or Alt enters it, the arrows move, Enter chooses and Escape leaves, as on the desktop.
  const menu = make('nav', { id: design.menu.id }, form);
  menu.setAttribute('role', 'menubar');
  const barItems = [];
  const submenus = new Map();
  const menuItem = (entry, parent) => {
    const item = make(
      'button',
      { id: entry.id, type: 'button', textContent: entry.caption, tabIndex: -1 },
      parent,
    );
    item.setAttribute('role', 'menuitem');
    return item;
  };
  const showSubmenu = (item, shown) => {
    const popup = submenus.get(item);
    popup.hidden = !shown;
    popup.style.left = `${item.offsetLeft}px`;
    item.setAttribute('aria-expanded', String(shown));
  };
  const closeSubmenus = () => {
    for (const item of submenus.keys()) showSubmenu(item, false);
  };
  for (const entry of design.menu.items) {
    const item = menuItem(entry, menu);
    barItems.push(item);
    if (entry.kind !== 'submenu') continue;
    item.setAttribute('aria-haspopup', 'menu');
    item.setAttribute('aria-expanded', 'false');
    const popup = make('div', { className: 'menu', hidden: true }, menu);
    popup.setAttribute('role', 'menu');
    for (const child of entry.items) menuItem(child, popup);
    submenus.set(item, popup);
    item.addEventListener('click', (event) => {
      event.stopPropagation();
      showSubmenu(item, popup.hidden);
    });
  }
  document.addEventListener('click', closeSubmenus);
  let focusBeforeMenu = null;
  const enterMenu = () => {
    focusBeforeMenu = document.activeElement;
    barItems[0].focus();
  };
  const leaveMenu = () => {
    closeSubmenus();
    if (focusBeforeMenu && document.contains(focusBeforeMenu)) focusBeforeMenu.focus();
    else document.activeElement?.blur();
    focusBeforeMenu = null;
  };
  let altAlone = false;
  document.addEventListener('keydown', (event) => {
    altAlone = event.key === 'Alt' && !event.repeat;
    if (event.key === 'F10' && !event.shiftKey && !event.ctrlKey) {
      event.preventDefault();
      if (menu.contains(document.activeElement)) leaveMenu();
      else enterMenu();
    }
  });
  document.addEventListener('keyup', (event) => {
    if (event.key === 'Alt' && altAlone) {
      event.preventDefault();
      if (menu.contains(document.activeElement)) leaveMenu();
      else enterMenu();
    }
    altAlone = false;
  });
  menu.addEventListener('keydown', (event) => {
    const active = document.activeElement;
    const bar = barItems.indexOf(active);
    const popup =
      active.parentElement.getAttribute('role') === 'menu' ? active.parentElement : null;
    const owner = popup ? [...submenus].find(([, p]) => p === popup)[0] : null;
    const moveOnBar = (from, by) => {
      closeSubmenus();
      barItems[(from + by + barItems.length) % barItems.length].focus();
    };
    if (event.key === 'Escape') {
      event.preventDefault();
      if (popup) {
        showSubmenu(owner, false);
        owner.focus();
      } else {
        leaveMenu();
      }
    } else if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      event.preventDefault();
      moveOnBar(bar >= 0 ? bar : barItems.indexOf(owner), event.key === 'ArrowRight' ? 1 : -1);
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (bar >= 0 && submenus.has(active)) {
        showSubmenu(active, true);
        submenus.get(active).firstElementChild.focus();
      } else if (popup) {
        const items = [...popup.children];
        const at = items.indexOf(active) + (event.key === 'ArrowDown' ? 1 : -1);
        items[(at + items.length) % items.length].focus();
      }
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      if (submenus.has(active)) {
        showSubmenu(active, true);
        submenus.get(active).firstElementChild.focus();
      } else {
        active.click();
        if (active.id !== design.menu.exit) leaveMenu();
      }
    }
  });
  const exit = document.getElementById(design.menu.exit);

  const client = make('div', { id: design.client.id }, form);
  client.style.background = rgb(design.colours.moneyGreen);

  // The panel first: it is first in the window's tab order too. Until its first frame it is
  // hidden, and the client area's colour shows, as the window's panel shows its own.
  const canvas = make('canvas', { id: design.panel.id, tabIndex: 0 }, client);
  place(canvas, panelX, panelY);
  canvas.setAttribute('aria-label', design.title);
  canvas.setAttribute('role', 'img');

  const box = (boxDesign) => {
    const element = make('div', { id: boxDesign.id, className: 'box' }, client);
    place(element, ...boxDesign.rect);
    element.style.background = rgb(design.colours.moneyGreen);
    element.setAttribute('role', 'group');
    make('div', { className: 'frame' }, element);
    const title = make(
      'span',
      { className: 'boxCaption', textContent: boxDesign.caption, id: `${boxDesign.id}Caption` },
      element,
    );
    title.style.font = font(design.fonts.boxCaption);
    title.style.color = rgb(design.colours.navy);
    element.setAttribute('aria-labelledby', title.id);
    const rows = make('div', { className: 'rows' }, element);
    return rows;
  };
  const text = (tag, parent, id, x, y, content, style) => {
    const element = make(tag, { id, className: 'text', textContent: content }, parent);
    place(element, x, y);
    element.style.font = font(style);
    element.style.color = rgb(design.colours.black);
    return element;
  };

  // Who wants to know that a field's text changed (the analysis).
  const fieldListeners = new Set();
  const fieldsChanged = () => {
    for (const listener of fieldListeners) listener();
  };
  // A field's text goes to the model in pieces, so that a paste of any length reads as the
  // field rule says and copies little at a time.
  const sendField = (field, value) => {
    let from = Math.min(value.length, piece);
    // A piece ends between the two halves of no character.
    if (from < value.length && /[\uD800-\uDBFF]/.test(value[from - 1])) --from;
    api.setField(field, value.slice(0, from));
    while (from < value.length) {
      let to = Math.min(value.length, from + piece);
      if (to < value.length && /[\uD800-\uDBFF]/.test(value[to - 1])) --to;
      api.appendField(field, value.slice(from, to));
      from = to;
    }
    fieldsChanged();
  };
  // Held down, a step button steps again and again, as spin arrows do.
  const repeating = (button, step) => {
    let timer = 0;
    const stop = () => {
      clearTimeout(timer);
      timer = 0;
    };
    const go = (delay) => {
      step();
      timer = setTimeout(() => go(kRepeatInterval), delay);
    };
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      button.setPointerCapture?.(event.pointerId);
      stop();
      go(kRepeatDelay);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture'])
      button.addEventListener(end, stop);
    // A click with no pointer before it (the keyboard, an assistive tool) steps once.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) step();
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  };

  // The fields' inputs by parameter name, for links that carry the parameters.
  const inputs = new Map();
  const lengths = box(design.lengthsBox);
  for (const f of design.fields) {
    const row = make('div', { className: 'row' }, lengths);
    const label = text(
      'label',
      row,
      f.captionId,
      f.captionX,
      f.captionY,
      f.caption,
      design.fonts.caption,
    );
    label.htmlFor = f.id;
    const spin = make('div', { className: 'spin' }, row);
    place(spin, f.x, f.y, ...design.fieldSize);
    spin.style.font = font(design.fonts.field);
    spin.style.color = rgb(design.colours.black);
    const stepBy = (steps) => {
      input.value = String(api.steppedField(f.field, steps));
      api.setField(f.field, input.value);
      fieldsChanged();
    };
    const minus = make(
      'button',
      { type: 'button', className: 'step minus', textContent: '−', tabIndex: -1 },
      spin,
    );
    minus.setAttribute('aria-label', `${f.caption} −1`);
    const input = make('input', { id: f.id, type: 'text', value: String(f.value) }, spin);
    inputs.set(f.name, { input, field: f.field });
    const plus = make(
      'button',
      { type: 'button', className: 'step plus', textContent: '+', tabIndex: -1 },
      spin,
    );
    plus.setAttribute('aria-label', `${f.caption} +1`);
    input.setAttribute('inputmode', 'numeric');
    input.setAttribute('autocomplete', 'off');
    input.spellcheck = false;
    const arrows = make('div', { className: 'arrows' }, spin);
    arrows.setAttribute('aria-hidden', 'true');
    for (const [button, steps] of [
      [minus, -1],
      [plus, 1],
    ])
      repeating(button, () => stepBy(steps));
    for (const [label, steps] of [
      ['▲', 1],
      ['▼', -1],
    ]) {
      repeating(make('button', { type: 'button', textContent: label, tabIndex: -1 }, arrows), () =>
        stepBy(steps),
      );
    }
    input.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepBy(event.key === 'ArrowUp' ? 1 : -1);
        return;
      }
      const typed = event.key.length === 1 || [...event.key].length === 1;
      if (
        event.key === 'Enter' ||
        (typed && !event.ctrlKey && !event.metaKey && !event.altKey && !api.acceptsTyped(event.key))
      ) {
        event.preventDefault();
      }
    });
    // Text typed without key events (a phone's keyboard, a composing input method) passes the
    // same rule, character by character; what was pasted stands as it is.
    const typedOnly = (data) => [...data].filter((c) => api.acceptsTyped(c)).join('');
    input.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || event.data === null) return;
      const kept = typedOnly(event.data);
      if (kept === event.data) return;
      event.preventDefault();
      if (kept !== '') input.setRangeText(kept, input.selectionStart, input.selectionEnd, 'end');
      sendField(f.field, input.value);
    });
    let composing = null;
    input.addEventListener('compositionstart', () => {
      composing = { value: input.value, start: input.selectionStart, end: input.selectionEnd };
    });
    input.addEventListener('compositionend', (event) => {
      if (composing === null) return;
      const kept = typedOnly(event.data ?? '');
      input.value =
        composing.value.slice(0, composing.start) + kept + composing.value.slice(composing.end);
      const caret = composing.start + kept.length;
      input.setSelectionRange(caret, caret);
      composing = null;
      sendField(f.field, input.value);
    });
    // What was pasted or typed stands as it is; it counts from the next tick on.
    input.addEventListener('input', (event) => {
      if (event.isComposing || composing !== null) return;
      sendField(f.field, input.value);
    });
  }

  const angles = box(design.anglesBox);
  // Indexed as the module's labels. Each value is named by its caption.
  const labels = [];
  for (const v of design.values) {
    const row = make('div', { className: 'row' }, angles);
    const caption = text(
      'label',
      row,
      v.captionId,
      v.captionX,
      v.y,
      v.caption,
      design.fonts.caption,
    );
    caption.htmlFor = v.id;
    const value = text('output', row, v.id, v.x, v.y, v.text, design.fonts.value);
    // The values change 62 times a second: the live region below says them when they rest.
    value.setAttribute('aria-live', 'off');
    value.style.visibility = 'hidden';
    labels[v.value] = value;
  }
  const spoken = make('div', { id: 'SpokenValues', className: 'spoken' }, client);
  spoken.setAttribute('aria-live', 'polite');
  const speakValues = () => {
    spoken.textContent = design.values
      .map((v) => `${v.caption} ${labels[v.value].textContent}`)
      .join(', ');
  };

  const button = make('button', { id: design.button.id, type: 'button' }, client);
  place(button, ...design.button.rect);
  button.style.font = font(design.fonts.button);
  button.style.color = rgb(design.colours.navy);
  make('img', { src: 'start_glyph.png', alt: '' }, button);
  const caption = make('span', { textContent: design.button.start }, button);

  const notice = make('div', { id: 'Notice', className: 'notice', hidden: true }, client);
  notice.setAttribute('role', 'status');
  const say = (message) => {
    notice.textContent = message;
    notice.hidden = false;
  };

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
      { id: 'PanelNotice', textContent: `Нет изображения: ${problem}.` },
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

  const takeLabels = () => {
    for (let i = 0; i < labels.length; ++i) {
      const changed = api.takeLabel(i);
      if (changed !== null) labels[i].textContent = changed;
    }
  };
  // One tick of the window's timer: the model and the labels that changed.
  const tick = () => {
    api.tick();
    takeLabels();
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
    } else {
      speakValues();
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

  // N ticks at once with the fields as they are: the model leaves out the revolutions that
  // repeat, so any count the table takes is quick.
  const runTicks = (n) => {
    showLabels();
    api.runTicks(n);
    takeLabels();
    draw();
    speakValues();
  };
  // For tests and shared links: ?ticks=N runs N ticks at load and stops, N read as
  // trimbol-table reads --ticks; a text too long for the heap is not a count.
  const readTicks = (text) => {
    try {
      return api.readTicks(text);
    } catch (error) {
      if (error instanceof RangeError) return -1;
      throw error;
    }
  };
  // ?L1=..&a1=.. fill the fields, each text read by the field rule as if typed or pasted.
  const query = new URLSearchParams(location.search);
  for (const [name, { input, field }] of inputs) {
    const value = query.get(name);
    if (value === null) continue;
    input.value = value;
    sendField(field, value);
  }
  const asked = query.get('ticks');
  if (asked !== null) {
    const n = readTicks(asked);
    if (n >= 0) {
      runTicks(n);
    } else {
      const range = JSON.parse(api.ticksRange());
      const shown = asked.length > 40 ? `${asked.slice(0, 40)}…` : asked;
      say(`ticks=${shown} не принято: нужно целое число от ${range.min} до ${range.max}.`);
    }
  }

  // trimbol-table --summary's text for the fields' parameters; rpm > 0 gives the
  // derivatives by time, for a crank speed in the range --rpm takes.
  const summary = ({ rpm = 0 } = {}) => {
    const text = api.summary(rpm);
    if (text === null) throw new RangeError(`rpm ${rpm} is outside what trimbol-table --rpm takes`);
    return text;
  };

  // trimbol-table's CSV for the fields' parameters: `ticks` rows from a fresh start (as
  // --ticks takes them), with the derivatives, by time for a crank at rpm when rpm > 0.
  const kRowsAPiece = 5000;
  const csvPieces = ({ ticks = 360, derivatives = false, rpm = 0 } = {}, sink) => {
    const range = JSON.parse(api.ticksRange());
    if (!Number.isInteger(ticks) || ticks < range.min || ticks > range.max) {
      throw new RangeError(`ticks ${ticks} is outside what trimbol-table --ticks takes`);
    }
    const header = api.tableBegin(derivatives || rpm > 0 ? 1 : 0, rpm);
    if (header === null)
      throw new RangeError(`rpm ${rpm} is outside what trimbol-table --rpm takes`);
    sink(header);
    for (let done = 0; done < ticks; done += kRowsAPiece) {
      sink(api.tableRows(Math.min(kRowsAPiece, ticks - done)));
    }
  };
  const csv = (options) => {
    const pieces = [];
    csvPieces(options, (piece) => pieces.push(piece));
    return pieces.join('');
  };

  // The analysis, loaded when it is first opened (or asked for by a script): its module and
  // its script come in only then.
  const loadScript = (src) =>
    new Promise((resolve, reject) => {
      const script = make('script', { src }, document.head);
      script.addEventListener('load', resolve);
      script.addEventListener('error', () => reject(new Error(`${src} не загрузился`)));
    });
  let analysis = null;
  const loadAnalysis = () => {
    analysis ??= (async () => {
      await loadScript('trimbol_analysis.js');
      await loadScript('analysis.js');
      return trimbolAnalysis({
        module: await createTrimbolAnalysis(),
        separator,
        design,
        layout,
        canvas,
        make,
        say,
        // Indexed as the model's fields.
        fieldTexts: () => Array.from(design.fields, (_, field) => api.fieldText(field)),
        fieldValues: () => [...inputs].map(([name, { input }]) => [name, input.value]),
        onFieldsChanged: (listener) => fieldListeners.add(listener),
        step: () => api.step(),
        asked,
        readTicks,
        summary,
        csvPieces,
      });
    })();
    analysis.catch(() => {
      analysis = null;
    });
    return analysis;
  };
  const analysisBox = document.getElementById('Analysis');
  analysisBox.addEventListener('toggle', () => {
    if (analysisBox.open)
      loadAnalysis()
        .then((a) => a.show())
        .catch((error) => say(String(error.message)));
  });

  // What tests and users' scripts may call.
  window.trimbolPage = {
    csv,
    summary,
    svg: async (options) => (await loadAnalysis()).svg(options),
    gif: async (options) => (await loadAnalysis()).gif(options),
    chart: async (options) => (await loadAnalysis()).chart(options),
    link: async () => (await loadAnalysis()).link(),
    analysisMemory: async () => (await loadAnalysis()).memory(),
    runTicks,
    step: () => api.step(),
    running: () => running,
    separator,
    workTimes: () => [...workTimes],
    design: () => api.design(),
    lineWidth: () => lineWidth,
  };
  document.documentElement.dataset.ready = 'true';

  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
})();

// The panel's WebGL, for the page's panel and for the frames of a GIF (in a worker too): the
// shaders, and the module's vertex arrays drawn as lines in the layout the module gives.
'use strict';

// Where the context cannot draw, {problem} says why: the key of the page's text for it.
globalThis.trimbolPanelGl = (gl, layout) => {
  if (!gl) return { problem: 'noWebgl' };
  const shader = (type, source) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return gl.getShaderParameter(s, gl.COMPILE_STATUS) ? s : null;
  };
  const vertexShader = shader(
    gl.VERTEX_SHADER,
    'attribute vec2 p; attribute vec3 c; varying vec3 v; void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }',
  );
  const fragmentShader = shader(
    gl.FRAGMENT_SHADER,
    'precision mediump float; varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }',
  );
  const program = gl.createProgram();
  if (!vertexShader || !fragmentShader || !program) return { problem: 'noShaders' };
  gl.attachShader(program, vertexShader);
  gl.attachShader(program, fragmentShader);
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    return { problem: 'noShaderProgram' };
  }
  gl.useProgram(program);
  const stride = layout.floatsPerVertex * Float32Array.BYTES_PER_ELEMENT;
  const attributes = [
    ['p', layout.position],
    ['c', layout.colour],
  ].map(([name, part]) => [gl.getAttribLocation(program, name), part]);
  for (const [location] of attributes) gl.enableVertexAttribArray(location);
  const buffers = new Map();
  // Draws count vertices of data (floats in the module's layout) from a buffer of its own,
  // kept under `name`: data that stays the same need not be sent again (data null).
  const draw = (name, mode, data, count) => {
    if (!buffers.has(name)) buffers.set(name, gl.createBuffer());
    gl.bindBuffer(gl.ARRAY_BUFFER, buffers.get(name));
    if (data) gl.bufferData(gl.ARRAY_BUFFER, data, gl.STREAM_DRAW);
    for (const [location, part] of attributes) {
      gl.vertexAttribPointer(
        location,
        part.floats,
        gl.FLOAT,
        false,
        stride,
        part.offset * Float32Array.BYTES_PER_ELEMENT,
      );
    }
    if (count > 0) gl.drawArrays(mode, 0, count);
  };
  const clear = (width, height) => {
    gl.viewport(0, 0, width, height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  };
  return { problem: null, gl, draw, clear };
};

// A revolution's GIF, made with a module of its own: the frames drawn on gl, read back and
// coded by the module. onFrame(done, total) after each; between slices of about sliceMs it
// waits for next() (so a page's main thread stays free). The bytes, or null when stopped.
globalThis.trimbolMakeGif = async (
  module,
  gl,
  { width, height, trace },
  onFrame,
  next,
  sliceMs,
  stopped,
) => {
  const { api } = module;
  const layout = JSON.parse(api.vertexLayout());
  const panel = trimbolPanelGl(gl, layout);
  if (panel.problem) throw new Error(panel.problem);
  const { floatsPerVertex } = layout;
  const frames = api.gifBegin(width, height, trace ? 1 : 0);
  if (frames < 0) throw new RangeError(`a GIF of ${width}x${height} is not made here`);
  const parts = [];
  let length = 0;
  const take = () => {
    const count = api.gifByteCount();
    if (count === 0) return;
    parts.push(module.HEAPU8.slice(api.gifBytes(), api.gifBytes() + count));
    length += count;
    api.gifTakeBytes();
  };
  try {
    const view = JSON.parse(api.gifView());
    const backgroundCount = api.gifBackgroundCount();
    panel.draw(
      'background',
      gl.LINES,
      new Float32Array(
        module.HEAPF32.buffer,
        api.gifBackground(),
        backgroundCount * floatsPerVertex,
      ),
      0,
    );
    let sliceStart = performance.now();
    for (let k = 0; k < frames; ++k) {
      panel.clear(width, height);
      gl.viewport(view.x, height - view.y - view.height, view.width, view.height);
      panel.draw('background', gl.LINES, null, backgroundCount);
      const count = api.gifFrame(k);
      panel.draw(
        'mechanism',
        gl.LINES,
        new Float32Array(module.HEAPF32.buffer, api.gifFrameVertices(), count * floatsPerVertex),
        count,
      );
      const at = api.gifPixels();
      gl.readPixels(
        0,
        0,
        width,
        height,
        gl.RGBA,
        gl.UNSIGNED_BYTE,
        module.HEAPU8.subarray(at, at + width * height * 4),
      );
      if (api.gifAdd() === 0) throw new Error(api.gifError());
      take();
      onFrame(k + 1, frames);
      if (performance.now() - sliceStart >= sliceMs) {
        await next();
        if (stopped()) return null;
        sliceStart = performance.now();
      }
    }
    if (api.gifFinish() === 0) throw new Error(api.gifError());
    take();
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  } finally {
    api.gifEnd();
  }
};

// Makes a revolution's GIF off the page's main thread, with a module and a WebGL context of
// its own, so the crank keeps its pace. Says {fallback} where it cannot draw here.
'use strict';
importScripts('trimbol_analysis.js', 'panel_gl.js');

let stop = false;
onmessage = async ({ data }) => {
  if (data.stop) {
    stop = true;
    return;
  }
  try {
    const gl =
      typeof OffscreenCanvas === 'undefined'
        ? null
        : new OffscreenCanvas(data.width, data.height).getContext('webgl', {
            antialias: false,
            preserveDrawingBuffer: true,
            alpha: false,
          });
    if (!gl) {
      postMessage({ fallback: true });
      return;
    }
    const module = await createTrimbolAnalysis();
    module.api.analysisOpen(data.separator);
    data.fields.forEach((text, field) => module.api.analysisSetField(field, text));
    const bytes = await trimbolMakeGif(
      module,
      gl,
      data,
      (done, total) => postMessage({ done, total }),
      () => new Promise((resolve) => setTimeout(resolve, 0)),
      50,
      () => stop,
    );
    if (bytes) postMessage({ bytes }, [bytes.buffer]);
  } catch (error) {
    postMessage({ error: String(error?.message ?? error) });
  }
};

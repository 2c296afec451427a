import { make } from './dom.js';

// The analysis below the window, loaded when it is first opened (or asked for by a script):
// its module and its script come in only then. `app` is what the window hands it.
export const analysisLoader = (app) => {
  const loadScript = (src) =>
    new Promise((resolve, reject) => {
      const script = make('script', { src }, document.head);
      script.addEventListener('load', resolve);
      script.addEventListener('error', () => reject(new Error(app.t('notLoaded', { file: src }))));
    });
  let analysis = null;
  const loadAnalysis = () => {
    analysis ??= (async () => {
      await loadScript('trimbol_analysis.js');
      await loadScript('analysis.js');
      return trimbolAnalysis({ module: await createTrimbolAnalysis(), ...app });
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
        .catch((error) => app.say(String(error.message)));
  });
  return loadAnalysis;
};

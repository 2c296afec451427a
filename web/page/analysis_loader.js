import { make } from './dom.js';

// The analysis below the window, loaded when it is first opened (or asked for by a script):
// its module and its script come in only then. `app` is what the window hands it.
export const analysisLoader = (app) => {
  const loadScript = (src) =>
    new Promise((resolve, reject) => {
      const script = make('script', { src }, document.head);
      script.addEventListener('load', resolve);
      script.addEventListener('error', () => {
        script.remove();
        reject(new Error(app.t('notLoaded', { file: src })));
      });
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
  // A failure is said where the analysis would be, offline as no network, with a retry; it
  // goes when a load works (the retry, the network coming back, the box opened again).
  const analysisBox = document.getElementById('Analysis');
  const failure = make('div', { id: 'AnalysisLoadNotice', hidden: true });
  failure.setAttribute('role', 'status');
  document.getElementById('AnalysisBody').before(failure);
  const reason = make('span', {}, failure);
  const retry = make('button', { type: 'button', textContent: app.t('retry') }, failure);
  const open = () =>
    loadAnalysis().then(
      (a) => {
        failure.hidden = true;
        a.show();
      },
      (error) => {
        reason.textContent = navigator.onLine === false ? app.t('noNetwork') : error.message;
        failure.hidden = false;
      },
    );
  analysisBox.addEventListener('toggle', () => {
    if (analysisBox.open) open();
  });
  retry.addEventListener('click', open);
  window.addEventListener('online', () => {
    if (analysisBox.open && !failure.hidden) open();
  });
  return loadAnalysis;
};

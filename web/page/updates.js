// The page's service worker, and a new version of the page: once it is installed, it waits
// while this page runs (whose scripts are the version before), the page says it is ready,
// and it takes over only at the reader's word, with a reload, so that no page mixes the two.
export const watchUpdates = () => {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return;
  const notice = document.getElementById('UpdateNotice');
  const take = document.getElementById('TakeUpdate');
  navigator.serviceWorker
    .register('service_worker.js')
    .then((registration) => {
      // Only where this page already runs under a version: the first one takes over by itself.
      const ready = () => {
        if (registration.waiting && navigator.serviceWorker.controller) notice.hidden = false;
      };
      ready();
      registration.addEventListener('updatefound', () => {
        const coming = registration.installing;
        coming?.addEventListener('statechange', () => {
          if (coming.state === 'installed') ready();
        });
      });
      take.addEventListener('click', () => {
        navigator.serviceWorker.addEventListener('controllerchange', () => location.reload(), {
          once: true,
        });
        registration.waiting?.postMessage('takeOver');
      });
    })
    .catch(() => {});
};

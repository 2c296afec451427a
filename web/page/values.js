import { make } from './dom.js';

// The values in the angles box, and a live region that says them when they rest.
export const buildValues = ({ design, api, box, text, client }) => {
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
  const takeLabels = () => {
    for (let i = 0; i < labels.length; ++i) {
      const changed = api.takeLabel(i);
      if (changed !== null) labels[i].textContent = changed;
    }
  };
  // As the window opens, before its first tick.
  const designLabels = () => {
    for (const v of design.values) labels[v.value].textContent = v.text;
  };
  const showLabels = () => {
    for (const label of labels) label.style.visibility = 'visible';
  };
  return { labels, speakValues, takeLabels, showLabels, designLabels };
};

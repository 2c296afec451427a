// Elements as the window's design places them, in its fonts and colours.

export const rgb = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;

export const make = (tag, props, parent) => {
  const element = Object.assign(document.createElement(tag), props);
  if (parent) parent.appendChild(element);
  return element;
};

// Where the design places an element; the narrow layout's style sheet overrides it.
export const place = (element, x, y, width, height) => {
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
  if (width !== undefined) element.style.width = `${width}px`;
  if (height !== undefined) element.style.height = `${height}px`;
};

// A design's font style as CSS, in the design's families.
export const fontOf = (design) => {
  const families = design.fontFamilies.map((f) => `"${f}"`).join(', ') + ', sans-serif';
  return (style) =>
    `${style.italic ? 'italic ' : ''}${style.bold ? 'bold ' : ''}${style.pixels}px ${families}`;
};

// The client area's group boxes and texts, as the design draws them.
export const windowParts = (design, client, font, t) => {
  const box = (boxDesign) => {
    const element = make('div', { id: boxDesign.id, className: 'box' }, client);
    place(element, ...boxDesign.rect);
    element.style.background = rgb(design.colours.moneyGreen);
    element.setAttribute('role', 'group');
    make('div', { className: 'frame' }, element);
    const title = make(
      'span',
      { className: 'boxCaption', textContent: t(boxDesign.caption), id: `${boxDesign.id}Caption` },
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
  return { box, text };
};

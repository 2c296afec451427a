// The page's language and its texts, from the design's table. The language is the one ?lang=
// names (the last, as an option given twice), else the one chosen on the page before (kept by
// the browser), else the browser's languages by the rule the programs follow for a system's.
const kept = 'trimbol.language';

const keptLanguage = () => {
  try {
    return localStorage.getItem(kept);
  } catch {
    return null;
  }
};

export const pageLanguage = ({ design, api }) => {
  const codes = design.languages.map((l) => l.code);
  const asked = new URLSearchParams(location.search).getAll('lang').at(-1) ?? null;
  const refused = asked !== null && !codes.includes(asked) ? asked : null;
  const stored = keptLanguage();
  const code =
    asked !== null && refused === null
      ? asked
      : stored !== null && codes.includes(stored)
        ? stored
        : api.languageOf([...(navigator.languages ?? [navigator.language ?? ''])].join(','));
  return { code, refused };
};

// A text of the table in a language, each {name} filled from values.
export const textsIn =
  (design, code) =>
  (key, values = {}) => {
    const text = design.texts[code][key];
    if (text === undefined) throw new Error(`the page has no text '${key}'`);
    return text.replace(/\{(\w+)\}/g, (all, name) => (name in values ? String(values[name]) : all));
  };

// The page's own elements in the language: those the template marks with data-text (their
// text) or data-text-alt (their picture's description), and the section in each language.
export const showLanguage = ({ design, code, t }) => {
  document.documentElement.lang = code;
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = t(element.dataset.text);
  for (const element of document.querySelectorAll('[data-text-alt]'))
    element.alt = t(element.dataset.textAlt);
  for (const element of document.querySelectorAll('[data-language]'))
    element.hidden = element.dataset.language !== code;
  // The choice: each language by its own name; a change opens the page again in it.
  const select = document.getElementById('Language');
  select.replaceChildren(
    ...design.languages.map(({ code: value, name }) =>
      Object.assign(document.createElement('option'), { value, textContent: name, lang: value }),
    ),
  );
  select.value = code;
  select.addEventListener('change', () => {
    try {
      localStorage.setItem(kept, select.value);
    } catch {
      // Kept for this visit only, by the address.
    }
    const url = new URL(location.href);
    url.searchParams.set('lang', select.value);
    location.assign(url.href);
  });
};

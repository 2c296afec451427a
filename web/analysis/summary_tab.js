// Summary: the --summary figures, one row each, named in the page's language.

// trimbol-table --summary's names and words (its English) as the table's texts give them.
const kNameSuffixes = [
  ['min at Fi', 'summaryMinAt'],
  ['max at Fi', 'summaryMaxAt'],
  ['min approached at Fi', 'summaryMinApproached'],
  ['max approached at Fi', 'summaryMaxApproached'],
  ['min', 'summaryMin'],
  ['max', 'summaryMax'],
  ['swing', 'summarySwing'],
  ['stroke', 'summaryStroke'],
  ['dead centre at Fi', 'summaryDeadCentre'],
  ['limit position at Fi', 'summaryLimit'],
  ['at rest from Fi', 'summaryRest'],
  ['jump at Fi', 'summaryJump'],
];
const kNames = {
  parameters: 'summaryParameters',
  'crank speed': 'summaryCrankSpeed',
  assembled: 'summaryAssembled',
  'travel-speed coefficient': 'summaryTravel',
  'largest derivatives': 'summaryLargestDerivatives',
  steps: 'summarySteps',
  'steps from Fi': 'summaryStepsFrom',
};
const kWords = {
  'the whole revolution': 'summaryWhole',
  'nowhere: it cannot be assembled at any crank angle': 'summaryNowherePart',
  'nowhere: the mechanism cannot be assembled at any crank angle': 'summaryNowhere',
  'none: it lies between two steps': 'summaryNoStep',
  'at the steps': 'summaryAtTheSteps',
};

export const summaryNames = (t, unitIn) => {
  const part = (name) => t(name === 'rocker' ? 'summaryRocker' : 'summarySlider');
  const shownName = (name) => {
    let m = name.match(/^(rocker|slider) range (\d+) from Fi$/);
    if (m) return t('summaryRangeFrom', { part: part(m[1]), n: m[2] });
    m = name.match(/^(rocker|slider) range (\d+) (.+)$/);
    if (m) return t('summaryInRange', { part: part(m[1]), n: m[2], name: shownName(m[3]) });
    m = name.match(/^(rocker|slider) \(([^)]*)\) assembled$/);
    if (m) return t('summaryPartAssembled', { part: part(m[1]), values: m[2] });
    if (name in kNames) return t(kNames[name]);
    m = name.match(/^largest \|(.+)\|( at Fi)?$/);
    if (m) return t(m[2] ? 'summaryLargestAt' : 'summaryLargest', { derivative: m[1] });
    for (const [suffix, key] of kNameSuffixes) {
      m = name.match(new RegExp(`^(\\w+) ${suffix}$`));
      if (m) return t(key, { value: m[1] });
    }
    return name;
  };
  const shownWords = (words) => {
    if (words in kWords) return t(kWords[words]);
    const m = words.match(/^over (\d+) ranges? of crank angle$/);
    if (m) return t(m[1] === '1' ? 'summaryOverRange' : 'summaryOverRanges', { n: m[1] });
    return words;
  };
  const shownUnit = (unit) => unitIn(unit).replace(/ to /g, ` ${t('summaryTo')} `);
  return { shownName, shownWords, shownUnit };
};

export const summaryTab = (ctx) => {
  const { app, api, make, tab, t } = ctx;
  const summaryPanel = tab('Summary', t('summaryTab'));
  const summaryTable = make('table', { id: 'SummaryTable' }, summaryPanel);
  const names = summaryNames(t, (unit) => api.shownUnit(unit, app.language));
  const showSummary = (c) => {
    summaryTable.replaceChildren();
    const head = make('tr', {}, make('thead', {}, summaryTable));
    for (const caption of ['summaryName', 'summaryValue', 'summaryUnit'])
      make('th', { textContent: t(caption) }, head);
    const rows = make('tbody', {}, summaryTable);
    for (const line of api.summary(c.rpm).split('\n')) {
      if (line === '') continue;
      const [name, rest = ''] = line.split(' = ');
      // A number and its unit, or a figure in words ("the whole revolution", "nowhere").
      const numeric = /^[-+]?(\d|NAN|INF)/.test(rest);
      const space = numeric ? rest.indexOf(' ') : -1;
      const value = space < 0 ? rest : rest.slice(0, space);
      const unit = space < 0 ? '' : rest.slice(space + 1);
      const row = make('tr', {}, rows);
      make('td', { textContent: names.shownName(name) }, row);
      const cell = make(
        'td',
        {
          // A figure with the reader's decimal mark, as the window's values.
          textContent: numeric ? value.replace('.', app.separator) : names.shownWords(value),
          className: 'number',
        },
        row,
      );
      // A crank angle, whole degrees or not: the cell is a link to the window's step nearest
      // it (the cell itself, so that its number stays one run of text).
      const degrees = / at Fi$| from Fi$/.test(name) && unit.match(/\(([-\d.]+)°\)/);
      if (degrees) {
        cell.classList.add('angleLink');
        cell.tabIndex = 0;
        cell.setAttribute('role', 'button');
        cell.dataset.degrees = degrees[1];
        const go = () => app.goToAngle(Number(degrees[1]));
        cell.addEventListener('click', go);
        cell.addEventListener('keydown', (event) => {
          if (event.key !== 'Enter' && event.key !== ' ') return;
          event.preventDefault();
          go();
        });
      }
      make('td', { textContent: names.shownUnit(unit) }, row);
    }
  };
  return { show: showSummary };
};

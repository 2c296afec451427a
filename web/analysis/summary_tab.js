// Summary: the --summary figures, one row each.
export const summaryTab = (ctx) => {
  const { app, make, tab, t } = ctx;
  const summaryPanel = tab('Summary', t('summaryTab'));
  const summaryTable = make('table', { id: 'SummaryTable' }, summaryPanel);
  const showSummary = (c) => {
    summaryTable.replaceChildren();
    const head = make('tr', {}, make('thead', {}, summaryTable));
    for (const caption of ['summaryName', 'summaryValue', 'summaryUnit'])
      make('th', { textContent: t(caption) }, head);
    const rows = make('tbody', {}, summaryTable);
    for (const line of app.summary({ rpm: c.rpm }).split('\n')) {
      if (line === '') continue;
      const [name, rest = ''] = line.split(' = ');
      // A number and its unit, or a figure in words ("the whole revolution", "nowhere").
      const numeric = /^[-+]?(\d|NAN|INF)/.test(rest);
      const space = numeric ? rest.indexOf(' ') : -1;
      const value = space < 0 ? rest : rest.slice(0, space);
      const unit = space < 0 ? '' : rest.slice(space + 1);
      const row = make('tr', {}, rows);
      make('td', { textContent: name }, row);
      make('td', { textContent: value, className: 'number' }, row);
      make('td', { textContent: unit }, row);
    }
  };
  return { show: showSummary };
};

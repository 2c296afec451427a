// Таблица: trimbol-table's rows for the choices; only the rows in sight are elements.
export const tableTab = (ctx) => {
  const { api, make, tab, tell, download, choices, csvPieces } = ctx;
  const tablePanel = tab('Table', 'Таблица');
  const tableButtons = make('div', { className: 'controls' }, tablePanel);
  const csvButton = make(
    'button',
    { id: 'DownloadCsv', type: 'button', textContent: 'Скачать CSV' },
    tableButtons,
  );
  const tableView = make('div', { id: 'TableView', tabIndex: 0 }, tablePanel);
  tableView.setAttribute('aria-label', 'Таблица значений по тактам');
  const tableHead = make('div', { className: 'tableHead' }, tableView);
  const tableSpace = make('div', {}, tableView);
  const kRowPixels = 18;
  // Browsers cap an element's height: past this, the scroll bar stands for the rows in scale.
  const kMaxSpace = 8000000;
  let tableRows = 0;
  const shownRows = [];
  const drawRows = () => {
    const visible = Math.ceil(tableView.clientHeight / kRowPixels) + 1;
    const space = Math.min(tableRows * kRowPixels, kMaxSpace);
    const scrollable = Math.max(1, space - tableView.clientHeight);
    const first =
      space < kMaxSpace
        ? Math.floor(tableView.scrollTop / kRowPixels)
        : Math.floor(
            Math.min(1, tableView.scrollTop / scrollable) * Math.max(0, tableRows - visible + 2),
          );
    for (let i = 0; i < visible; ++i) {
      shownRows[i] ??= make('div', { className: 'tableRow' }, tableView);
      const row = shownRows[i];
      const tick = first + i + 1;
      const line = tick <= tableRows ? api.tableViewRow(tick) : null;
      row.hidden = line === null;
      if (line === null) continue;
      row.textContent = line;
      row.style.top = `${tableView.scrollTop + kRowPixels * (i + 1) - (space < kMaxSpace ? tableView.scrollTop % kRowPixels : 0)}px`;
    }
  };
  tableView.addEventListener('scroll', () => requestAnimationFrame(drawRows));
  const showTable = (c) => {
    const header = api.tableView(c.ticks, c.derivatives ? 1 : 0, c.rpm);
    tableRows = c.ticks;
    tableHead.textContent = header.trimEnd();
    tableSpace.style.height = `${Math.min(tableRows * kRowPixels, kMaxSpace)}px`;
    drawRows();
  };
  csvButton.addEventListener('click', () => {
    const c = choices();
    if (!c) return;
    try {
      download('trimbol.csv', new Blob(csvPieces(c), { type: 'text/csv' }));
    } catch (error) {
      tell(String(error.message));
    }
  });
  return { show: showTable, redraw: drawRows };
};

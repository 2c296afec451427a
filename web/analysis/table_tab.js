import { csvBegin, kHeldFileLimit, writeCsv } from './csv_file.js';

// Table: trimbol-table's rows for the choices; only the rows in sight are elements.
export const tableTab = (ctx) => {
  const {
    app,
    api,
    module,
    make,
    tab,
    tell,
    download,
    choices,
    syncFields,
    stopAndProgress,
    shownCount,
    t,
  } = ctx;
  const tablePanel = tab('Table', t('tableTab'));
  const tableButtons = make('div', { className: 'controls' }, tablePanel);
  const csvButton = make(
    'button',
    { id: 'DownloadCsv', type: 'button', textContent: t('downloadCsv') },
    tableButtons,
  );
  const { stop: stopButton, progress } = stopAndProgress(tableButtons, 'Csv', t('csvProgress'));
  // The file's cells and decimal mark: by default as a spreadsheet in the reader's language
  // reads them, the decimal mark the page shows (a decimal comma needs ';' between the cells).
  const kFormats = [
    { text: t('csvCommaPoint'), separator: ',', decimal: '.' },
    { text: t('csvSemicolonComma'), separator: ';', decimal: ',' },
    { text: t('csvTabComma'), separator: '\t', decimal: ',' },
    { text: t('csvSemicolonPoint'), separator: ';', decimal: '.' },
    { text: t('csvTabPoint'), separator: '\t', decimal: '.' },
  ];
  const formatLabel = make('label', { htmlFor: 'CsvFormat', textContent: 'CSV:' }, tableButtons);
  const formatInput = make('select', { id: 'CsvFormat' }, tableButtons);
  formatLabel.after(formatInput);
  for (const [i, format] of kFormats.entries()) {
    make('option', { value: String(i), textContent: format.text }, formatInput);
  }
  formatInput.value = app.separator === ',' ? '1' : '0';
  const tableView = make('div', { id: 'TableView', tabIndex: 0 }, tablePanel);
  tableView.setAttribute('aria-label', t('tableLabel'));
  const tableHead = make('div', { className: 'tableHead' }, tableView);
  const tableSpace = make('div', {}, tableView);
  const kRowPixels = 18;
  // Browsers cap an element's height: past this, the scroll bar stands for the rows in scale.
  const kMaxSpace = 8000000;
  let tableRows = 0;
  const shownRows = [];
  const drawRows = () => {
    // Read once: a read between the rows' writes would lay the page out again for each row.
    const { scrollTop } = tableView;
    const visible = Math.ceil(tableView.clientHeight / kRowPixels) + 1;
    const space = Math.min(tableRows * kRowPixels, kMaxSpace);
    const scrollable = Math.max(1, space - tableView.clientHeight);
    const first =
      space < kMaxSpace
        ? Math.floor(scrollTop / kRowPixels)
        : Math.floor(Math.min(1, scrollTop / scrollable) * Math.max(0, tableRows - visible + 2));
    inSight = { first, rows: visible, height: tableView.clientHeight };
    for (let i = 0; i < visible; ++i) {
      shownRows[i] ??= make('div', { className: 'tableRow' }, tableView);
      const row = shownRows[i];
      const tick = first + i + 1;
      const line = tick <= tableRows ? api.tableViewRow(tick) : null;
      row.hidden = line === null;
      if (line === null) continue;
      cells(row, line);
      row.dataset.tick = String(tick);
      row.classList.toggle('current', tick === app.position());
      row.style.top = `${scrollTop + kRowPixels * (i + 1) - (space < kMaxSpace ? scrollTop % kRowPixels : 0)}px`;
    }
    align();
  };
  // Aligned columns: each cell as wide as its column's widest text seen so far, numbers to the
  // right, so that digits stand under digits.
  let widths = [];
  const cells = (row, line) => {
    const texts = line.split('\t');
    while (row.childElementCount < texts.length) make('span', { className: 'tableCell' }, row);
    while (row.childElementCount > texts.length) row.lastElementChild.remove();
    texts.forEach((text, i) => {
      widths[i] = Math.max(widths[i] ?? 0, text.length);
      row.children[i].textContent = text;
    });
  };
  const align = () => {
    for (const row of [tableHead, ...shownRows]) {
      [...row.children].forEach((cell, i) => {
        const width = `${(widths[i] ?? 0) + 2}ch`;
        // Unchanged, left alone: each change has the rows' style worked out again.
        if (cell.style.width !== width) cell.style.width = width;
      });
    }
  };
  tableView.addEventListener('scroll', () => requestAnimationFrame(drawRows));
  // The window's step: its row marked and in sight; a row clicked takes the window there.
  tableView.addEventListener('click', (event) => {
    const row = event.target.closest('.tableRow');
    if (row) app.goTo(Number(row.dataset.tick));
  });
  // Marked without a layout: the rows in sight are those drawRows last laid out; the table
  // scrolls (and draws its rows at the next frame) only when the step is not among them.
  let inSight = { first: 0, rows: 0, height: 0 };
  const follow = () => {
    const tick = app.position();
    for (const row of shownRows) row.classList.toggle('current', Number(row.dataset.tick) === tick);
    if (tick < 1 || tick > tableRows || inSight.height === 0) return;
    // The last two rows may be cut off by the view's foot.
    if (tick > inSight.first && tick <= inSight.first + inSight.rows - 2) return;
    const space = Math.min(tableRows * kRowPixels, kMaxSpace);
    if (space < kMaxSpace) {
      tableView.scrollTop = (tick - 1) * kRowPixels - inSight.height / 2;
    } else {
      const scrollable = Math.max(1, space - inSight.height);
      tableView.scrollTop = ((tick - 1) / Math.max(1, tableRows - inSight.rows + 2)) * scrollable;
    }
  };
  const showTable = (c) => {
    const header = api.tableView(c.ticks, c.derivatives ? 1 : 0, c.rpm);
    tableRows = c.ticks;
    widths = [];
    cells(tableHead, header.trimEnd());
    tableSpace.style.height = `${Math.min(tableRows * kRowPixels, kMaxSpace)}px`;
    drawRows();
  };
  // The file: its size said before it is written, then a progress bar and Стоп.
  let writing = null;
  csvButton.addEventListener('click', async () => {
    const c = choices();
    if (!c || writing) return;
    const name = 'trimbol.csv';
    let bytes = 0;
    try {
      syncFields();
      bytes = csvBegin(api, { ...c, ...kFormats[Number(formatInput.value)] });
    } catch (error) {
      tell(String(error.message));
      return;
    }
    let stopped = false;
    writing = { stop: () => (stopped = true) };
    csvButton.disabled = true;
    try {
      const end = await writeCsv({
        module,
        name,
        bytes,
        download,
        start: () => {
          tell(t('csvWriting', { name, size: shownCount(bytes) }));
          stopButton.hidden = false;
          progress.hidden = false;
          progress.value = 0;
        },
        report: (written) => {
          progress.value = written / bytes;
        },
        stopped: () => stopped,
      });
      if (end === 'stopped') tell(t('csvStopped'));
      else if (end === 'cancelled') tell('');
      else if (end === 'saved') tell(t('fileSaved', { name, size: shownCount(bytes) }));
      else if (end === 'tooBig') {
        tell(t('csvTooBig', { name, size: shownCount(bytes), limit: shownCount(kHeldFileLimit) }));
      }
    } catch (error) {
      tell(t('csvWriteFailed', { name, error: error.message }));
    } finally {
      writing = null;
      csvButton.disabled = false;
      stopButton.hidden = true;
      progress.hidden = true;
    }
  });
  stopButton.addEventListener('click', () => writing?.stop());
  // Whether a file is being written (the table the module holds is its).
  const busy = () => writing !== null;
  return { show: showTable, redraw: drawRows, busy, follow };
};

// trimbol-table's CSV for the fields, from the analysis module in pieces. A table of any
// length costs three revolutions' work (every later row repeats one of the third), so its
// size is known before it is written, and its pieces are copies handed out between frames.
const kPieceBytes = 1 << 20;

// The most a file may hold where the browser keeps it in memory until it is saved; a browser
// that writes a file as it goes (File System Access) takes any, past kToDiskAbove.
export const kHeldFileLimit = 2 ** 29;
const kToDiskAbove = 2 ** 26;

// Begins the table for options as trimbol-table takes them: `ticks` rows from a fresh start
// (--ticks), with the derivatives, by time for a crank at rpm when rpm > 0, the cells between
// `separator` with `decimal` as the decimal mark (',', ';' or '\t'; '.' or ','). Its size in
// bytes; a RangeError for what trimbol-table refuses.
export const csvBegin = (
  api,
  { ticks = 360, derivatives = false, rpm = 0, separator = ',', decimal = '.' } = {},
) => {
  const code = (mark) => (typeof mark === 'string' && mark.length === 1 ? mark.charCodeAt(0) : -1);
  const bytes = Number.isInteger(ticks)
    ? api.csvBegin(ticks, derivatives || rpm > 0 ? 1 : 0, rpm, code(separator), code(decimal))
    : -1;
  if (bytes < 0) {
    throw new RangeError(
      `ticks ${ticks}, rpm ${rpm}, separator ${JSON.stringify(separator)}, decimal ` +
        `${JSON.stringify(decimal)}: not what trimbol-table --ticks, --rpm, --separator and ` +
        '--decimal take',
    );
  }
  return bytes;
};

// The next piece of the table begun, in the module's memory until the next call; null at its end.
export const csvPiece = (module) => {
  const at = module.api.csvPiece(kPieceBytes);
  const bytes = module.api.csvPieceBytes();
  return bytes === 0 ? null : module.HEAPU8.subarray(at, at + bytes);
};

// The whole table as a text, for scripts: refused past what a page holds.
export const csvText = (module, options) => {
  const bytes = csvBegin(module.api, options);
  if (bytes > kHeldFileLimit) {
    throw new RangeError(`a CSV of ${bytes} bytes is more than the ${kHeldFileLimit} a page holds`);
  }
  const decoder = new TextDecoder();
  const texts = [];
  for (let piece = csvPiece(module); piece !== null; piece = csvPiece(module)) {
    texts.push(decoder.decode(piece));
  }
  return texts.join('');
};

// Writes the table begun, of `bytes`, to disk as it goes where the browser can (a file the
// user picks), else into a file held in memory for `download`. `start()` is called once
// where it goes is settled, `report(written)` as it goes;
// `stopped()` ends it with nothing saved. Resolves with what happened: 'saved', 'handed',
// 'stopped', 'cancelled' (the user closed the file picker) or 'tooBig' (past kHeldFileLimit
// with no file to write to); rejects with the browser's error, nothing saved.
export const writeCsv = async ({ module, name, bytes, download, start, report, stopped }) => {
  let file = null;
  if (bytes > kToDiskAbove && typeof window.showSaveFilePicker === 'function') {
    try {
      const handle = await window.showSaveFilePicker({
        suggestedName: name,
        types: [{ description: 'CSV', accept: { 'text/csv': ['.csv'] } }],
      });
      file = await handle.createWritable();
    } catch (error) {
      if (error.name === 'AbortError') return 'cancelled';
      if (bytes > kHeldFileLimit) throw error;
    }
  }
  if (file === null && bytes > kHeldFileLimit) return 'tooBig';
  start();
  // Held in memory as blobs of 16 MB, which the browser may keep out of the page's memory.
  const blobs = [];
  let pieces = [];
  let held = 0;
  let written = 0;
  try {
    for (;;) {
      const slice = performance.now() + 8;
      let piece = null;
      do {
        piece = csvPiece(module);
        if (piece === null) break;
        const copy = piece.slice();
        written += copy.length;
        if (file !== null) {
          await file.write(copy);
        } else {
          pieces.push(copy);
          held += copy.length;
          if (held >= 1 << 24) {
            blobs.push(new Blob(pieces));
            pieces = [];
            held = 0;
          }
        }
      } while (performance.now() < slice);
      report(written);
      if (piece === null) break;
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (stopped()) {
        await file?.abort();
        return 'stopped';
      }
    }
    // Never a file that is not whole: a table begun again meanwhile ends this one short.
    if (written !== bytes) throw new Error(`${written} of ${bytes} bytes were written`);
    if (file !== null) {
      await file.close();
      return 'saved';
    }
    download(name, new Blob([...blobs, ...pieces], { type: 'text/csv' }));
    return 'handed';
  } catch (error) {
    await file?.abort().catch(() => {});
    throw error;
  }
};

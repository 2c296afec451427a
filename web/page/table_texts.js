// trimbol-table's texts, made by the module for the fields' parameters.
export const tableTexts = (api) => {
  // trimbol-table --summary's text for the fields' parameters; rpm > 0 gives the
  // derivatives by time, for a crank speed in the range --rpm takes.
  const summary = ({ rpm = 0 } = {}) => {
    const text = api.summary(rpm);
    if (text === null) throw new RangeError(`rpm ${rpm} is outside what trimbol-table --rpm takes`);
    return text;
  };

  // trimbol-table's CSV for the fields' parameters: `ticks` rows from a fresh start (as
  // --ticks takes them), with the derivatives, by time for a crank at rpm when rpm > 0; the
  // cells between `separator` with `decimal` as the decimal mark, as --separator and --decimal
  // take them (',', ';' or '\t'; '.' or ',').
  const kRowsAPiece = 5000;
  const csvPieces = (
    { ticks = 360, derivatives = false, rpm = 0, separator = ',', decimal = '.' } = {},
    sink,
  ) => {
    const range = JSON.parse(api.ticksRange());
    if (!Number.isInteger(ticks) || ticks < range.min || ticks > range.max) {
      throw new RangeError(`ticks ${ticks} is outside what trimbol-table --ticks takes`);
    }
    const code = (mark) =>
      typeof mark === 'string' && mark.length === 1 ? mark.charCodeAt(0) : -1;
    const header = api.tableBegin(
      derivatives || rpm > 0 ? 1 : 0,
      rpm,
      code(separator),
      code(decimal),
    );
    if (header === null) {
      throw new RangeError(
        `rpm ${rpm}, separator ${JSON.stringify(separator)}, decimal ${JSON.stringify(decimal)}: ` +
          'not what trimbol-table --rpm, --separator and --decimal take',
      );
    }
    sink(header);
    for (let done = 0; done < ticks; done += kRowsAPiece) {
      sink(api.tableRows(Math.min(kRowsAPiece, ticks - done)));
    }
  };
  const csv = (options) => {
    const pieces = [];
    csvPieces(options, (piece) => pieces.push(piece));
    return pieces.join('');
  };
  return { summary, csvPieces, csv };
};

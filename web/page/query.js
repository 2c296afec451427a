// The page's address, for tests and shared links: ?L1=..&a1=.. fill the fields, ?ticks=N
// runs N ticks at load and stops.

// N read as trimbol-table reads --ticks; a text too long for the heap is not a count.
export const readTicksWith = (api) => (text) => {
  try {
    return api.readTicks(text);
  } catch (error) {
    if (error instanceof RangeError) return -1;
    throw error;
  }
};

// Each field's text is read by the field rule as if typed or pasted; a name given twice takes
// its last value, as an option given twice does. The ?ticks= text, or null.
export const applyAddress = ({ api, fields, runTicks, readTicks, say, t }) => {
  const query = new URLSearchParams(location.search);
  const last = (name) => query.getAll(name).at(-1) ?? null;
  for (const [name, { input, field }] of fields.inputs) {
    const value = last(name);
    if (value === null) continue;
    input.value = value;
    fields.sendField(field, value);
  }
  const asked = last('ticks');
  if (asked !== null) {
    const n = readTicks(asked);
    if (n >= 0) {
      runTicks(n);
    } else {
      const range = JSON.parse(api.ticksRange());
      const shown = asked.length > 40 ? `${asked.slice(0, 40)}…` : asked;
      say(t('ticksRefused', { shown, min: range.min, max: range.max }));
    }
  }
  return asked;
};

// Writes the page's files that repeat the window's design from the
// design the module hands out (its title, colours and fields), so that they follow the design
// wherever it changes:
//   node make_page.js trimbol.js TEMPLATE OUTPUT [TEMPLATE OUTPUT ...]
'use strict';
const { readFileSync, writeFileSync } = require('node:fs');
const { dirname, join, resolve } = require('node:path');

const [moduleFile, ...files] = process.argv.slice(2);
if (!moduleFile || files.length === 0 || files.length % 2 !== 0) {
  console.error('usage: make_page.js trimbol.js TEMPLATE OUTPUT [TEMPLATE OUTPUT ...]');
  process.exit(2);
}

const escapeHtml = (text) =>
  text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const rgb = (c) => `rgb(${c.join(', ')})`;
const hex = (c) => `#${c.map((v) => v.toString(16).padStart(2, '0')).join('')}`;

require(resolve(moduleFile))()
  .then((module) => {
    const design = JSON.parse(module.api.design());
    // Text that lands in HTML or in a JSON string: escaped for both.
    const text = (value) => escapeHtml(JSON.stringify(value).slice(1, -1));
    const values = {
      TITLE: text(design.texts[design.defaultLanguage][design.title]),
      APPLICATION_TITLE: text(design.texts[design.defaultLanguage][design.applicationTitle]),
      MONEY_GREEN: rgb(design.colours.moneyGreen),
      MONEY_GREEN_HEX: hex(design.colours.moneyGreen),
      NAVY: rgb(design.colours.navy),
      // On a narrow screen the fields stand in two columns.
      FIELD_ROWS: String(Math.ceil(design.fields.length / 2)),
    };
    // @TEXT:key@ is a text of the table in the page's default language (the script puts in
    // another's); @FILE:name@ is a file beside the template, as it stands.
    const defaults = design.texts[design.defaultLanguage];
    for (let i = 0; i < files.length; i += 2) {
      const written = readFileSync(files[i], 'utf8').replace(
        /@(?:TEXT:(\w+)|FILE:([\w.]+)|([A-Z_]+))@/g,
        (all, textKey, fileName, key) => {
          if (textKey !== undefined) {
            if (!(textKey in defaults)) throw new Error(`${files[i]}: no text ${textKey}`);
            return escapeHtml(defaults[textKey]);
          }
          if (fileName !== undefined)
            return readFileSync(join(dirname(files[i]), fileName), 'utf8');
          if (!(key in values)) throw new Error(`${files[i]}: no value for ${all}`);
          return values[key];
        },
      );
      writeFileSync(files[i + 1], written);
    }
  })
  .catch((error) => {
    console.error(`make_page: ${error.message}`);
    process.exit(1);
  });

// Writes the service worker with the version it keeps: each kept file's SHA-256, and the
// version's name from all of them, so that any change of any file is a new version and the
// worker can tell its own files from another version's:
//   node seal_site.js SITE_DIR KEPT_FILES.json WORKER_TEMPLATE OUTPUT
'use strict';
const { createHash } = require('node:crypto');
const { readFileSync, writeFileSync } = require('node:fs');
const { join } = require('node:path');

const [site, keptFile, template, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: seal_site.js SITE_DIR KEPT_FILES.json WORKER_TEMPLATE OUTPUT');
  process.exit(2);
}
const sha256 = (data) => createHash('sha256').update(data).digest('hex');
const kept = JSON.parse(readFileSync(keptFile, 'utf8'));
const hashes = (files) =>
  Object.fromEntries(files.map((file) => [file, sha256(readFileSync(join(site, file)))]));
const window = hashes(kept.window);
const analysis = hashes(kept.analysis);
const version = sha256(
  Object.entries({ ...window, ...analysis })
    .map(([file, hash]) => `${file} ${hash}\n`)
    .join(''),
).slice(0, 16);
// The one line of the template the build writes: found exactly once, or the build stops.
const placeholder = "const kSite = { version: 'unsealed', window: {}, analysis: {} };";
const source = readFileSync(template, 'utf8');
if (source.split(placeholder).length !== 2) {
  console.error(`seal_site.js: ${template} does not hold the line ${placeholder} once`);
  process.exit(1);
}
const sealed = `const kSite = ${JSON.stringify({ version, window, analysis })};`;
writeFileSync(
  output,
  source.replace(placeholder, () => sealed),
);
console.log(
  `seal_site.js: version ${version} of ${kept.window.length + kept.analysis.length} files`,
);

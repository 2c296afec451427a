// Writes a module's JavaScript wrappers from its C++ sources, so that each exported function
// is declared once, in C++: every EMSCRIPTEN_KEEPALIVE function becomes module.api's member
// of the same name in camel case without "trimbol_" (trimbol_set_field is api.setField). A
// `const char*` argument takes a string, handed over on the heap (a text may be long: a link's
// ?ticks=), and a RangeError when the heap has no room for it; a `const char*` result comes back
// as a string, or null for a null pointer; every other type is a number. The output is the
// module's --post-js:
//   node make_exports.js OUTPUT SOURCE.cpp...
'use strict';
const { readFileSync, writeFileSync } = require('node:fs');
const { basename } = require('node:path');

const [output, ...sources] = process.argv.slice(2);
if (!output || sources.length === 0) {
  console.error('usage: make_exports.js OUTPUT SOURCE.cpp...');
  process.exit(2);
}

const isText = (type) => /^const\s+char\s*\*$/.test(type.trim());
const jsName = (name) =>
  name.replace(/^trimbol_/, '').replace(/_([a-z0-9])/g, (_, c) => c.toUpperCase());

const exported = [];
for (const source of sources) {
  const code = readFileSync(source, 'utf8');
  // EMSCRIPTEN_KEEPALIVE <result> <name>(<parameters>) {, the parameters perhaps over lines.
  const pattern = /EMSCRIPTEN_KEEPALIVE\s+([\w:\s*]+?)\s*\b(trimbol_\w+)\s*\(([^)]*)\)/g;
  for (const [, result, name, parameters] of code.matchAll(pattern)) {
    const types = parameters
      .split(',')
      .map((p) => p.trim())
      .filter((p) => p !== '' && p !== 'void')
      .map((p) => p.replace(/\s*\w+$/, ''));
    exported.push({ name, result: result.trim(), types, source: basename(source) });
  }
}
const keepalives = sources
  .map((s) => readFileSync(s, 'utf8').match(/EMSCRIPTEN_KEEPALIVE/g)?.length ?? 0)
  .reduce((a, b) => a + b, 0);
if (exported.length !== keepalives) {
  console.error(`make_exports: read ${exported.length} of the ${keepalives} exported functions`);
  process.exit(1);
}

const wrapper = ({ name, result, types }) => {
  const args = JSON.stringify(types.map(() => 'number'));
  let call = `cwrap('${name}', ${result === 'void' ? 'null' : "'number'"}, ${args})`;
  if (isText(result)) call = `text(${call})`;
  return types.some(isText) ? `onHeap(${call})` : call;
};
const lines = exported.map((e) => `    ${jsName(e.name)}: ${wrapper(e)},`);
writeFileSync(
  output,
  `// Made by web/make_exports.js from ${sources.map((s) => basename(s)).join(', ')}.
Module['api'] = (() => {
  const text = (f) => (...args) => {
    const at = f(...args);
    return at === 0 ? null : UTF8ToString(at);
  };
  const onHeap = (f) => (...args) => {
    const held = [];
    const place = (arg) => {
      if (typeof arg !== 'string') return arg;
      const bytes = lengthBytesUTF8(arg) + 1;
      const at = _malloc(bytes);
      if (at === 0) throw new RangeError(\`no room for a text of \${bytes} bytes\`);
      held.push(at);
      stringToUTF8(arg, at, bytes);
      return at;
    };
    try {
      return f(...args.map(place));
    } finally {
      held.forEach((at) => _free(at));
    }
  };
  return {
${lines.join('\n')}
  };
})();
`,
);

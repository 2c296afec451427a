// The linter's rules for the page's scripts and the scripts that test and measure it: the
// recommended ones, with each file's globals (the page's, a worker's, node's).
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    // The page's scripts: classic scripts, joined by the page, sharing what the modules make.
    files: ['web/panel_gl.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        createTrimbol: 'readonly',
        createTrimbolAnalysis: 'readonly',
        trimbolPanelGl: 'readonly',
        trimbolMakeGif: 'readonly',
      },
    },
  },
  {
    // The window's script and the analysis's: modules the build joins into app.js and
    // analysis.js.
    files: ['web/page/*.js', 'web/analysis/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: {
        ...globals.browser,
        createTrimbol: 'readonly',
        createTrimbolAnalysis: 'readonly',
        trimbolPanelGl: 'readonly',
        trimbolAnalysis: 'readonly',
        trimbolMakeGif: 'readonly',
      },
    },
  },
  {
    files: ['web/gif_worker.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.worker, createTrimbolAnalysis: 'readonly', trimbolMakeGif: 'readonly' },
    },
  },
  {
    files: ['web/service_worker.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    files: ['web/make_page.js', 'web/make_exports.js', 'web/seal_site.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    // The tests, the benchmarks and the screenshot maker: node's modules; their page functions
    // run in the browser.
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
  },
];

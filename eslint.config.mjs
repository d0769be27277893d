// The lint of the page's scripts, the browser tests, the benchmarks and the
// tools: ESLint's recommended rules, each file among the globals it runs with.
//   npx eslint .
import js from '@eslint/js';
import globals from 'globals';

// Emscripten's JavaScript optimiser (at -O2) drops a destructuring
// declaration whose value it takes to be free of side effects, and one in a
// for-of or for-in head, while the code using its names stays.
const KEPT_BY_EMSCRIPTEN = {
  selector: 'VariableDeclarator[id.type=/Pattern$/]:not([init.type=/^(CallExpression|MemberExpression|AwaitExpression)$/])',
  message: 'Emscripten\'s optimiser drops this declaration: destructure only the value of a call or a property.',
};

// The same optimiser fails on an object literal with a spread element.
const PARSED_BY_EMSCRIPTEN = {
  selector: 'ObjectExpression > SpreadElement',
  message: 'Emscripten\'s optimiser cannot parse a spread in an object literal: assign the properties.',
};

// The key codes and flags the page shares with the program are written in
// hexadecimal in its headers; the page takes them from there.
const SHARED_WITH_THE_PROGRAM = {
  selector: 'Literal[raw=/^0[xX]/]',
  message: 'Take key codes and flags from ./generated/shared.js, which is written from the program\'s headers.',
};

export default [
  { ignores: ['build/'] },
  js.configs.recommended,
  {
    files: ['platform/web/page/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
    rules: { 'no-restricted-syntax': ['error', KEPT_BY_EMSCRIPTEN, PARSED_BY_EMSCRIPTEN, SHARED_WITH_THE_PROGRAM] },
  },
  {
    // The generated script around the bundle declares these.
    files: ['platform/web/page/program.js'],
    languageOptions: { globals: { Module: 'readonly', HEAP32: 'readonly', HEAPU8: 'readonly' } },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { globals: globals.node },
  },
  {
    // Functions handed to page.evaluate run in the page.
    files: ['tests/web/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];

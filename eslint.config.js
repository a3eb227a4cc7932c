// Lint rules for the TypeScript of the client, the end-to-end suites, the benchmarks and the backend's
// conformance suite. Formatting is Prettier's alone: eslint-config-prettier, last, turns off every rule
// that could disagree with it.
import js from '@eslint/js'
import prettier from 'eslint-config-prettier'
import reactHooks from 'eslint-plugin-react-hooks'
import globals from 'globals'
import tseslint from 'typescript-eslint'

const FIXED_FAILURE_TEXT = 'Take the failure text from the catalogue (t or i18n.t), in English and French.'

export default tseslint.config(
  {
    ignores: [
      '**/node_modules/',
      'build/',
      'build-fuzz/',
      'client/dist/',
      '.output/',
      '.tanstack/',
      '.local/',
      'e2e/.artifacts/',
      // Written by the router's generator.
      'client/app/routeTree.gen.ts',
      // The host's page scripts and test fixtures are plain scripts the host embeds as they are.
      'host/',
    ],
  },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    languageOptions: {
      globals: { ...globals.browser, ...globals.node },
    },
  },
  // Type-aware rules, only where the TypeScript project already covers the files, and only those that find
  // faults here: a promise nobody awaits or catches, awaiting what is no promise, a promise where a condition
  // is meant. The rest of the type-checked set mostly objects to the deliberately loose typing of row values.
  {
    files: ['client/**/*.{ts,tsx}', 'e2e/**/*.ts', 'vite.config.ts', 'vitest.config.ts'],
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      '@typescript-eslint/await-thenable': 'error',
      '@typescript-eslint/no-floating-promises': [
        'error',
        // node:test's test() and describe() return promises the runner itself awaits.
        {
          allowForKnownSafeCalls: [
            { from: 'package', package: 'node:test', name: ['test', 'describe', 'it', 'suite'] },
          ],
        },
      ],
      // Async event handlers are React's usual form; the check stays on for conditions and spreads.
      '@typescript-eslint/no-misused-promises': ['error', { checksVoidReturn: { attributes: false } }],
      '@typescript-eslint/no-unnecessary-type-assertion': 'error',
    },
  },
  {
    files: ['client/**/*.tsx', 'client/**/*.ts'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    // A screen reads as: its data hook, its handlers, its sections. A component or hook past this length
    // is holding several of those and wants splitting.
    files: ['client/**/*.tsx', 'client/**/*.ts'],
    ignores: ['client/**/*.test.{ts,tsx}'],
    rules: { 'max-lines-per-function': ['error', { max: 150, skipBlankLines: true, skipComments: true }] },
  },
  {
    // A failure is shown in the interface language: its text, or the fallback given for a failure whose own
    // text cannot be shown, comes from the catalogue, never from an English literal.
    files: ['client/**/*.tsx', 'client/**/*.ts'],
    ignores: ['client/**/*.test.{ts,tsx}', 'client/data/testing/**'],
    rules: {
      'no-restricted-syntax': [
        'error',
        ...[
          "CallExpression[callee.name='errorText'] > .arguments:nth-child(2)",
          "CallExpression[callee.property.name='submit'] > .arguments:nth-child(2)",
          "CallExpression[callee.object.name='toast'][callee.property.name='error'] > .arguments:first-child",
          "CallExpression[callee.name='setError'] > .arguments:first-child",
        ].map((argument) => ({
          selector: `${argument}:matches(Literal[value=/\\w/], TemplateLiteral)`,
          message: FIXED_FAILURE_TEXT,
        })),
      ],
    },
  },
  {
    rules: {
      // `_`-prefixed names are deliberately unused (a parameter kept for its position, a skipped element).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', caughtErrorsIgnorePattern: '^_' },
      ],
    },
  },
  {
    // The core (backend client, routing rules, root layout) sits under every page: the pages and the
    // composition root that wires them into routes (client/app) import it, never the other way round.
    files: ['client/core/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '^(\\.\\./)+(app|features|shell|site|accounts)(/|$)',
              message: 'client/core must not depend on pages or on client/app; move the code to where it is used.',
            },
          ],
        },
      ],
    },
  },
  {
    files: ['backend/tests/conformance/**/*.ts'],
    // The suite reads the backend's answers untyped, as any client without generated types does.
    rules: { '@typescript-eslint/no-explicit-any': 'off' },
  },
  prettier,
)

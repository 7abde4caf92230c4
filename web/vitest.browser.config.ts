import { defineConfig } from 'vitest/config';

// Page tests: each drives Debian's headless Chromium through playwright-core.
export default defineConfig({
  test: {
    include: ['test-pages/**/*.browser.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});

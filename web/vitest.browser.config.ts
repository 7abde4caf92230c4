import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// Page tests: each drives Debian's headless Chromium through playwright-core.
export default defineConfig({
  test: {
    include: ['test-pages/**/*.browser.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // A page test spends much of its time waiting on the browser, so files
    // overlap well past one per core: on two cores three at a time took 40 %
    // less time than one, and more took no less.
    maxWorkers: Math.max(3, availableParallelism() - 1),
    minWorkers: 1,
  },
});

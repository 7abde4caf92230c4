import { defineConfig } from 'vitest/config';

export default defineConfig({
  // The page is served from the root of the host's asset table.
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
  },
});

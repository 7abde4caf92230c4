import { defineConfig } from 'vitest/config';

export default defineConfig({
  // The page is served from the root of the host's asset table.
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    rollupOptions: {
      output: {
        // Scripts and style sheets in folders of their own, named with their content hash.
        entryFileNames: 'assets/js/[name]-[hash].js',
        chunkFileNames: 'assets/js/[name]-[hash].js',
        assetFileNames: (asset) =>
          (asset.names ?? []).some((name) => name.endsWith('.css')) ? 'assets/css/[name]-[hash][extname]' : 'assets/[name]-[hash][extname]',
      },
    },
  },
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'node',
    // One worker's modules serve every file it runs: starting a fresh module
    // graph per file cost far more than the tests themselves.
    pool: 'threads',
    isolate: false,
  },
});

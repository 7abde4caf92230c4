import { describe, expect, it } from 'vitest';
import { clearOfflineData } from './offlineData';

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('clearOfflineData', () => {
  it('unregisters every service worker and deletes every cache', async () => {
    const unregistered: number[] = [];
    const deleted: string[] = [];
    clearOfflineData(
      { getRegistrations: async () => [1, 2].map((n) => ({ unregister: async () => (unregistered.push(n), true) })) },
      { keys: async () => ['vantrel-cache-v1', 'vantrel-dynamic-v1'], delete: async (name) => (deleted.push(name), true) },
    );
    await settle();
    expect(unregistered).toEqual([1, 2]);
    expect(deleted).toEqual(['vantrel-cache-v1', 'vantrel-dynamic-v1']);
  });

  it('copes when the interfaces are absent, refuse or throw', async () => {
    expect(() => clearOfflineData(undefined, undefined)).not.toThrow();
    clearOfflineData(
      { getRegistrations: () => Promise.reject(new Error('denied')) },
      {
        keys: () => {
          throw new Error('no cache storage');
        },
        delete: async () => true,
      },
    );
    await settle();
  });
});

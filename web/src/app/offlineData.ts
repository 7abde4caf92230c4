// Removes what an earlier version of the page may have left behind: service
// worker registrations and cached responses. The page never registers a
// service worker itself. Nothing here is awaited and nothing here can fail
// the start-up.
interface ServiceWorkerFacility {
  getRegistrations(): Promise<readonly { unregister(): Promise<boolean> }[]>;
}
interface CacheFacility {
  keys(): Promise<string[]>;
  delete(name: string): Promise<boolean>;
}

const ignore = (): void => undefined;

export function clearOfflineData(serviceWorker: ServiceWorkerFacility | undefined, caches: CacheFacility | undefined): void {
  try {
    serviceWorker
      ?.getRegistrations()
      .then((registrations) => registrations.forEach((registration) => registration.unregister().catch(ignore)))
      .catch(ignore);
  } catch {
    // a facility that throws counts as absent
  }
  try {
    caches
      ?.keys()
      .then((names) => names.forEach((name) => caches.delete(name).catch(ignore)))
      .catch(ignore);
  } catch {
    // as above
  }
}

// Where the account service is: a build setting (VITE_ACCOUNT_SERVICE_URL in
// Vite's environment), by default a development service on this machine.
const DEVELOPMENT_SERVICE = 'http://localhost:8787';

function configuredBase(): string | undefined {
  try {
    const value = import.meta.env.VITE_ACCOUNT_SERVICE_URL;
    return typeof value === 'string' && value.trim() !== '' ? value.trim().replace(/\/+$/, '') : undefined;
  } catch {
    return undefined;
  }
}

export const ACCOUNT_SERVICE_BASE: string = configuredBase() ?? DEVELOPMENT_SERVICE;

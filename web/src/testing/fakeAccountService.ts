// A stand-in for the account service in unit tests: `fetch` answered from a
// table of routes ("METHOD /path" → answer), every request recorded.
import { vi } from 'vitest';

export interface ServiceRequest {
  method: string;
  url: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

/** A status with a JSON body or raw text; "unreachable" rejects like a refused connection; "pending" never answers. */
export type ServiceAnswer = { status: number; json?: unknown; text?: string } | 'unreachable' | 'pending';

export type ServiceRoutes = Record<string, ServiceAnswer | ((request: ServiceRequest) => ServiceAnswer)>;

export interface FakeService {
  requests: ServiceRequest[];
  routes: ServiceRoutes;
  /** The requests as "METHOD /path". */
  calls(): string[];
}

/** Installs the fake as the global `fetch`; unknown routes answer 404. */
export function fakeAccountService(routes: ServiceRoutes = {}): FakeService {
  const service: FakeService = {
    requests: [],
    routes,
    calls: () => service.requests.map((request) => `${request.method} ${request.path}`),
  };
  vi.stubGlobal('fetch', async (url: string, init: RequestInit = {}) => {
    const parsed = new URL(url);
    const method = init.method ?? 'GET';
    const request: ServiceRequest = {
      method,
      url,
      path: parsed.pathname,
      headers: { ...(init.headers as Record<string, string>) },
      body: typeof init.body === 'string' ? JSON.parse(init.body) : undefined,
    };
    service.requests.push(request);
    const route = service.routes[`${method} ${parsed.pathname}`];
    const answer = typeof route === 'function' ? route(request) : (route ?? { status: 404, json: { message: 'not found' } });
    if (answer === 'unreachable') throw new TypeError('Failed to fetch');
    if (answer === 'pending') return new Promise(() => undefined);
    const body = answer.text ?? (answer.json === undefined ? '' : JSON.stringify(answer.json));
    return { ok: answer.status >= 200 && answer.status < 300, status: answer.status, text: async () => body };
  });
  return service;
}

/** Lets every answered request's promise chain run to its end. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

// A small account service for the page tests, answered through playwright's
// request routing on a browser context (pop-ups included) at the page's
// default service address. Codes are fixed, tokens counted; the OAuth start
// redirects to the served page's own callback page.
import type { BrowserContext, Route } from 'playwright-core';

export const SERVICE = 'http://localhost:8787';
export const DEV_CODE = '246810';

export interface AccountService {
  /** Requests as "METHOD /path" (pre-flight requests left out). */
  calls: string[];
  /** The bearer tokens that signed out. */
  loggedOut: string[];
  /** Registers a token for a user, as a finished OAuth sign-in would. */
  issueToken(email: string): string;
  /** When set, the OAuth start page stays open instead of redirecting. */
  stallOAuth: boolean;
}

export async function serveAccounts(context: BrowserContext, pageOrigin: string): Promise<AccountService> {
  const tokens = new Map<string, string>();
  let issued = 0;
  const service: AccountService = {
    calls: [],
    loggedOut: [],
    stallOAuth: false,
    issueToken(email) {
      issued += 1;
      const token = `tok${issued}.${email.replace(/[^a-z0-9]/gi, '')}`;
      tokens.set(token, email);
      return token;
    },
  };
  const cors = {
    'Access-Control-Allow-Origin': pageOrigin,
    'Access-Control-Allow-Headers': 'Content-Type, Authorization',
    'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
  };
  const json = (route: Route, status: number, body: unknown) =>
    route.fulfill({ status, contentType: 'application/json', headers: cors, body: JSON.stringify(body) });

  await context.route(
    (url) => url.origin === SERVICE,
    async (route) => {
      const request = route.request();
      const url = new URL(request.url());
      if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors });
      service.calls.push(`${request.method()} ${url.pathname}`);
      const body = (request.postDataJSON() ?? {}) as { email?: string; code?: string };
      const token = (request.headers().authorization ?? '').replace(/^Bearer /, '');
      const route_ = `${request.method()} ${url.pathname}`;
      const oauthStart = /^GET \/api\/auth\/oauth\/(\w+)\/start$/.exec(route_);
      if (oauthStart) {
        if (service.stallOAuth) return route.fulfill({ status: 200, contentType: 'text/html', body: '<p>Provider sign-in…</p>' });
        const issuedToken = service.issueToken(`${oauthStart[1]}-user@example.com`);
        return route.fulfill({ status: 302, headers: { Location: `${pageOrigin}/oauth-callback.html#token=${issuedToken}&state=s1` } });
      }
      switch (route_) {
        case 'POST /api/auth/send-code':
          return /^[^@\s]+@[^@\s]+\.[a-z]+$/i.test(body.email ?? '') ? json(route, 200, { ok: true }) : json(route, 400, { message: 'Invalid email address' });
        case 'GET /api/auth/dev/last-code':
          return json(route, 200, { code: DEV_CODE });
        case 'POST /api/auth/verify-code':
          if (body.code !== DEV_CODE) return json(route, 400, { message: 'Invalid or expired code' });
          return json(route, 200, { token: service.issueToken(body.email!), user: { email: body.email } });
        case 'GET /api/auth/me':
          return tokens.has(token) ? json(route, 200, { user: { email: tokens.get(token) } }) : json(route, 401, { message: 'Unauthorized' });
        case 'POST /api/auth/logout':
          service.loggedOut.push(token);
          tokens.delete(token);
          return json(route, 200, { ok: true });
        case 'GET /api/auth/oauth/providers':
          return json(route, 200, { providers: ['github', 'google'] });
        default:
          return json(route, 404, { message: 'Not found' });
      }
    },
  );
  return service;
}

// Start-up of the built page with and without a stored sign-in whose check
// the account service answers only after 2 s: the check must never hold up
// the workspace. Run by hand: cd web && npm run build && npx vite-node ../bench/web-account/run.ts
import type { Browser } from 'playwright-core';
import { launch } from '../../web/test-pages/browser';
import { serveDist } from '../../web/test-pages/staticServer';

const ROUNDS = 9;
const SERVICE_DELAY_MS = 2000;
const SESSION = JSON.stringify({ token: 'bench-token', user: { email: 'bench@example.com' } });

/** Milliseconds from navigation to the ready message, and whether the check had answered by then. */
async function startUp(browser: Browser, url: string, storedSession: boolean): Promise<{ ms: number; checked: boolean }> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
  let answered = false;
  await context.route('http://localhost:8787/**', async (route) => {
    const headers = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Content-Type, Authorization' };
    if (route.request().method() === 'OPTIONS') return route.fulfill({ status: 204, headers });
    await new Promise((resolve) => setTimeout(resolve, SERVICE_DELAY_MS));
    answered = true;
    return route.fulfill({ status: 200, contentType: 'application/json', headers, body: JSON.stringify({ user: { email: 'bench@example.com' } }) });
  });
  if (storedSession) await context.addInitScript((session) => localStorage.setItem('quillmar.auth', session), SESSION);
  const page = await context.newPage();
  await page.goto(`${url}/?renderBackend=canvas`);
  await page.waitForFunction(() => performance.getEntriesByName('vantrel:ready-message-printed').length > 0, undefined, { timeout: 60_000 });
  const ms = await page.evaluate(() => performance.getEntriesByName('vantrel:ready-message-printed')[0]!.startTime);
  const checked = answered;
  await context.close();
  return { ms, checked };
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

const served = await serveDist();
const browser = await launch();
try {
  const without: number[] = [];
  const withSession: number[] = [];
  let checkedBeforeReady = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    without.push((await startUp(browser, served.url, false)).ms);
    const stored = await startUp(browser, served.url, true);
    withSession.push(stored.ms);
    if (stored.checked) checkedBeforeReady += 1;
  }
  const result = {
    rounds: ROUNDS,
    medianMsWithoutSession: Math.round(median(without)),
    medianMsWithSlowSessionCheck: Math.round(median(withSession)),
    withToWithoutRatio: Number((median(withSession) / median(without)).toFixed(3)),
    checksAnsweredBeforeReady: checkedBeforeReady,
  };
  console.log(JSON.stringify(result, null, 2));
} finally {
  await browser.close();
  await served.close();
}

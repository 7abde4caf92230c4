// One served copy of the built page and one headless Chromium per test file.
// Pages opened through it get a browser context of their own, closed after
// each test, and any error a page raises fails the test that opened it.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect } from 'vitest';
import { launch } from './browser';
import { serveDist, type ServedPage } from './staticServer';

export interface ServedPages {
  /** The served page's address, without a trailing slash. */
  url(): string;
  /** A fresh page at device pixel ratio 1, not yet navigated; `errorsExpected` when the test provokes them. */
  newPage(viewport: { width: number; height: number }, errorsExpected?: boolean): Promise<Page>;
}

/** Registers the file's set-up and clean-up hooks; `extra` adds files to the served page. */
export function servedPages(extra: Parameters<typeof serveDist>[0] = {}): ServedPages {
  let served: ServedPage;
  let browser: Browser;
  const pageErrors: string[] = [];
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    served = await serveDist(extra);
    browser = await launch();
  });

  afterAll(async () => {
    await browser?.close();
    await served?.close();
  });

  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((context) => context.close()));
    expect(pageErrors.splice(0)).toEqual([]);
  });

  return {
    url: () => served.url,
    async newPage(viewport, errorsExpected = false) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
      contexts.push(context);
      const page = await context.newPage();
      if (!errorsExpected) page.on('pageerror', (error) => pageErrors.push(String(error)));
      return page;
    },
  };
}

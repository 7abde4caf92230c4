// Marks each start-up step on the page's performance timeline
// ("vantrel:<step>"), so the order and the time of each step can be read
// from the browser's developer tools and by page tests.
export type StartupTrace = (step: string) => void;

export const performanceTrace: StartupTrace = (step) => {
  try {
    globalThis.performance?.mark(`vantrel:${step}`);
  } catch {
    // a timeline without marks traces nothing
  }
};

// Work a large drawing needs soon but not for its first picture (the maps of
// its slots, the spatial index of its records), done later in short slices
// so that input and frames come in between.

/**
 * Runs `step` later, again and again until it answers true; `more()` tells
 * it whether the slice it runs in has time left.
 */
export type IdleRunner = (step: (more: () => boolean) => boolean) => void;

/** How long one slice of work done later may hold the page: well under a frame. */
const SLICE_MS = 8;

/** Each slice a task of its own, so input and frames come in between. */
export const inSlices: IdleRunner = (step) => {
  const slice = () => {
    const end = performance.now() + SLICE_MS;
    if (!step(() => performance.now() < end)) setTimeout(slice, 0);
  };
  setTimeout(slice, 0);
};

// A canvas stand-in for renderer tests in Node: its 2D context records every
// call and accepts every property, and measureText counts characters.
export interface RecordedCall {
  name: string;
  args: unknown[];
}

export function recordingContext(calls: RecordedCall[]): CanvasRenderingContext2D {
  const state: Record<string | symbol, unknown> = {};
  return new Proxy(state, {
    get(target, prop) {
      if (prop in target) return target[prop];
      if (prop === 'measureText') return (text: string) => ({ width: text.length * 6 });
      return (...args: unknown[]) => {
        calls.push({ name: String(prop), args });
      };
    },
    set(target, prop, value) {
      target[prop] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
}

export function recordingCanvas(width: number, height: number, calls: RecordedCall[] = []) {
  const makeCanvas = () => ({ width: 0, height: 0, getContext: () => recordingContext(calls) });
  return {
    calls,
    canvas: {
      width: 0,
      height: 0,
      clientWidth: width,
      clientHeight: height,
      getContext: () => recordingContext(calls),
      ownerDocument: {
        createElement: () => makeCanvas() as unknown as HTMLCanvasElement,
        defaultView: { devicePixelRatio: 1 },
      },
    },
  };
}

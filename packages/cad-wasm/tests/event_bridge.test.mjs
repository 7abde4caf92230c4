// Checks the bindings of the event bridge: handlers called with one new plain
// object and no receiver, refusals and handler errors raised to the caller,
// and the re-entrancy rule. The event shapes are tested natively.
import test from 'node:test';
import assert from 'node:assert/strict';
import { loadEngine } from '../node.mjs';

const move = JSON.stringify({ type: 'move', x: 1, y: 2 });
const keyDown = JSON.stringify({ type: 'down', key: 'a', code: 'KeyA', ctrl: false, shift: true, alt: false });

async function newBridge() {
  const { WasmEventBridge } = await loadEngine();
  return new WasmEventBridge();
}

test('each event reaches its handler as one new plain object, called without a receiver', async () => {
  const bridge = await newBridge();
  bridge.handleMouseEvent(move); // no handler: no effect
  const calls = [];
  bridge.setMouseHandler(function (...args) {
    calls.push({ args, receiver: this });
  });
  bridge.setKeyHandler((event) => calls.push({ args: [event] }));
  bridge.handleMouseEvent(move);
  bridge.handleMouseEvent(move);
  bridge.handleMouseEvent(JSON.stringify({ type: 'wheel', x: 3, y: 4, delta_y: -120, extra: 1 }));
  bridge.handleKeyEvent(keyDown);
  assert.equal(calls[0].args.length, 1);
  assert.equal(calls[0].receiver, undefined);
  assert.deepEqual(calls[0].args[0], { type: 'move', x: 1, y: 2 });
  assert.equal(Object.getPrototypeOf(calls[0].args[0]), Object.prototype);
  assert.notEqual(calls[0].args[0], calls[1].args[0]);
  assert.deepEqual(calls[2].args[0], { type: 'wheel', x: 3, y: 4, delta_y: -120 });
  assert.deepEqual(calls[3].args[0], { type: 'down', key: 'a', code: 'KeyA', ctrl: false, shift: true, alt: false });
  bridge.delete();
});

test('bad texts raise their prefixed Error and call no handler', async () => {
  const bridge = await newBridge();
  let delivered = 0;
  bridge.setMouseHandler(() => delivered++);
  bridge.setKeyHandler(() => delivered++);
  const cases = [
    [() => bridge.handleMouseEvent(JSON.stringify({ type: 'click', x: 1, y: 2 })), /^Failed to parse mouse event: /],
    [() => bridge.handleMouseEvent(JSON.stringify({ type: 'click', x: 1, y: 2, button: 256 })), /^Failed to parse mouse event: /],
    [() => bridge.handleMouseEvent(JSON.stringify({ type: 'click', x: 1, y: 2, button: 1.5 })), /^Failed to parse mouse event: /],
    [() => bridge.handleKeyEvent('not json'), /^Failed to parse key event: /],
    [() => bridge.handleBatchEvents(JSON.stringify({ mouse: [] })), /^Failed to parse batch: /],
  ];
  for (const [call, message] of cases) assert.throws(call, (error) => error instanceof Error && message.test(error.message));
  assert.equal(delivered, 0);
  bridge.delete();
});

test('a batch delivers its mouse texts, then its keyboard texts, up to the first failure', async () => {
  const bridge = await newBridge();
  const seen = [];
  bridge.setMouseHandler((event) => seen.push(event.type));
  bridge.setKeyHandler((event) => seen.push(`key ${event.key}`));
  bridge.handleBatchEvents(JSON.stringify({ keyboard: [keyDown], mouse: [move, move] }));
  assert.deepEqual(seen, ['move', 'move', 'key a']);
  seen.length = 0;
  assert.throws(() => bridge.handleBatchEvents(JSON.stringify({ mouse: [move, '{}'], keyboard: [keyDown] })), /^Error: Failed to parse mouse event: /);
  assert.deepEqual(seen, ['move']);
  bridge.delete();
});

test('a handler error reaches the caller; the bridge stays usable', async () => {
  const bridge = await newBridge();
  const failure = new TypeError('handler failed');
  bridge.setMouseHandler(() => {
    throw failure;
  });
  assert.throws(() => bridge.handleMouseEvent(move), (error) => error === failure);
  let moves = 0;
  bridge.setMouseHandler(() => moves++);
  bridge.handleMouseEvent(move);
  assert.equal(moves, 1);
  bridge.delete();
});

test('a handler may deliver further events but not replace a handler', async () => {
  const bridge = await newBridge();
  let keys = 0;
  let refusal;
  bridge.setKeyHandler(() => keys++);
  bridge.setMouseHandler(() => {
    bridge.handleKeyEvent(keyDown);
    try {
      bridge.setKeyHandler(() => {});
    } catch (error) {
      refusal = error;
    }
  });
  bridge.handleMouseEvent(move);
  assert.equal(keys, 1);
  assert.match(String(refusal?.message), /re-entrant call refused/);
  bridge.handleKeyEvent(keyDown);
  assert.equal(keys, 2);
  bridge.delete();
});

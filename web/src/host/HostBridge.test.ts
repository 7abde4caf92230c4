import { describe, expect, it } from 'vitest';
import { droppedPaths, FILE_DROP_EVENT, HOST_UNAVAILABLE, HostBridge, MENU_COMMANDS, MENU_EVENTS } from './HostBridge';
import type { HostEvent } from './hostInterface';

/** A host that records invokes and keeps each subscription's callback. */
function fakeHost(refuse: string[] = []) {
  const invoked: [string, unknown][] = [];
  const subscribed = new Map<string, (event: HostEvent) => void>();
  const invoke = async (command: string, args?: Record<string, unknown>) => {
    invoked.push([command, args]);
    if (command === 'save_file_dialog') return null;
    return 'answer';
  };
  const listen = (event: string, callback: (event: HostEvent) => void) => {
    if (refuse.includes(event)) return Promise.reject(new Error('not allowed in this window'));
    subscribed.set(event, callback);
    return Promise.resolve(() => undefined);
  };
  const send = (event: string, payload: unknown = null) => subscribed.get(event)?.({ event, id: 1, payload });
  return { invoked, subscribed, send, bridge: new HostBridge(() => invoke, () => listen) };
}

describe('the menu-event table', () => {
  it('runs 19 commands; the update check, the documentation and the clipboard items run none', () => {
    expect(Object.keys(MENU_COMMANDS)).toHaveLength(19);
    expect(MENU_COMMANDS['menu-zoom-fit']).toBe('ZOOM E');
    expect(MENU_COMMANDS['menu-new-window']).toBe('NEW');
    expect(MENU_EVENTS.filter((event) => !(event in MENU_COMMANDS))).toEqual([
      'menu-check-update',
      'menu-docs',
      'menu-cut',
      'menu-copy',
      'menu-paste',
    ]);
  });
});

describe('the host bridge', () => {
  it('in a browser refuses commands, logs nothing and subscribes to nothing', async () => {
    const bridge = new HostBridge(() => null, () => null);
    expect(bridge.api).toBeNull();
    expect(bridge.isDesktopHost).toBe(false);
    await expect(bridge.invoke('read_dxf_file', { path: '/a' })).rejects.toThrow(HOST_UNAVAILABLE);
    bridge.logDebug('nothing happens');
  });

  it('subscribes once to the 23 menu events and the file drops, and calls each event\'s callbacks in order', () => {
    const host = fakeHost();
    host.bridge.setupEventListeners();
    expect([...host.subscribed.keys()]).toEqual([...MENU_EVENTS, FILE_DROP_EVENT]);
    const calls: string[] = [];
    host.bridge.onMenuEvent('menu-open', () => calls.push('first'));
    host.bridge.onMenuEvent('menu-open', () => calls.push('second'));
    host.send('menu-open');
    host.send('menu-save');
    expect(calls).toEqual(['first', 'second']);
  });

  it.each<[unknown, string[]]>([
    [['/a.dxf', '/b.dxf'], ['/a.dxf']],
    [{ paths: ['/c.dwg'] }, ['/c.dwg']],
    [[], []],
    [{ paths: 'nope' }, []],
    [null, []],
  ])('a file drop of %j calls back with the first path only', (payload, expected) => {
    const host = fakeHost();
    const got: string[] = [];
    host.bridge.onFileDrop((path) => got.push(path));
    host.send(FILE_DROP_EVENT, payload);
    expect(got).toEqual(expected);
    expect(droppedPaths(payload).slice(0, 1)).toEqual(expected);
  });

  it('ignores a subscription the host refuses', () => {
    const host = fakeHost(['menu-open']);
    expect(host.subscribed.has('menu-open')).toBe(false);
    expect(host.subscribed.has('menu-save')).toBe(true);
  });

  it('sends the debug line and the chooser and window commands with their argument names', async () => {
    const host = fakeHost();
    host.bridge.logDebug('open_result: x');
    expect(await host.bridge.saveFileDialog()).toBeNull();
    expect(await host.bridge.openFileDialog()).toBe('answer');
    await host.bridge.createNewWindow('Quillmar');
    await host.bridge.checkForUpdates();
    expect(host.invoked).toEqual([
      ['debug_log', { msg: 'open_result: x' }],
      ['save_file_dialog', {}],
      ['open_file_dialog', {}],
      ['create_new_window', { title: 'Quillmar' }],
      ['check_for_updates', {}],
    ]);
  });
});

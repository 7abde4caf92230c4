import { describe, expect, it } from 'vitest';
import { MdiDocumentTabs } from './MdiDocumentTabs';

function tabs(...ids: string[]) {
  const strip = new MdiDocumentTabs(null, () => 42);
  const events: string[] = [];
  strip.setOnDocumentSwitched((id) => events.push(`switch ${id}`));
  strip.setOnDocumentClosed((id) => events.push(`closed ${id}`));
  for (const id of ids) strip.openDocument(id, id.toUpperCase(), `/files/${id}.dxf`);
  return { strip, events };
}

describe('the document tabs', () => {
  it('opens documents neither active nor dirty, in the order opened', () => {
    const { strip, events } = tabs('a', 'b');
    expect(strip.getAllDocuments()).toEqual([
      { id: 'a', title: 'A', filePath: '/files/a.dxf', isActive: false, isDirty: false, createdAt: 42 },
      { id: 'b', title: 'B', filePath: '/files/b.dxf', isActive: false, isDirty: false, createdAt: 42 },
    ]);
    expect(strip.getActiveDocument()).toBeNull();
    expect(strip.getDocumentCount()).toBe(2);
    expect(events).toEqual([]);
  });

  it('reports every activation, also of the document already active, and ignores unknown ids', () => {
    const { strip, events } = tabs('a', 'b');
    strip.activateDocument('b');
    strip.activateDocument('b');
    strip.activateDocument('zz');
    expect(events).toEqual(['switch b', 'switch b']);
    expect(strip.getAllDocuments().map((d) => d.isActive)).toEqual([false, true]);
  });

  it('closing the active document activates the first remaining one before reporting the close', () => {
    const { strip, events } = tabs('a', 'b', 'c');
    strip.activateDocument('b');
    expect(strip.closeDocument('b')).toBe(true);
    expect(events).toEqual(['switch b', 'switch a', 'closed b']);
    expect(strip.getActiveDocument()?.id).toBe('a');
  });

  it('closing another document leaves the active one; an unknown id answers false', () => {
    const { strip, events } = tabs('a', 'b');
    strip.activateDocument('a');
    expect(strip.closeDocument('b')).toBe(true);
    expect(strip.closeDocument('b')).toBe(false);
    expect(events).toEqual(['switch a', 'closed b']);
  });

  it('closing the last document leaves none active', () => {
    const { strip, events } = tabs('a');
    strip.activateDocument('a');
    strip.closeDocument('a');
    expect(strip.getActiveDocument()).toBeNull();
    expect(events).toEqual(['switch a', 'closed a']);
  });

  it('marks documents dirty and clean, and retitles them', () => {
    const { strip } = tabs('a');
    strip.markDirty('a');
    expect(strip.getDocument('a')?.isDirty).toBe(true);
    strip.markClean('a');
    expect(strip.getDocument('a')?.isDirty).toBe(false);
    strip.retitle('a', 'Drawing1');
    expect(strip.getDocument('a')).toMatchObject({ title: 'Drawing1' });
    expect(strip.getDocument('a')).not.toHaveProperty('filePath');
  });
});

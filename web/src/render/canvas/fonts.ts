// CSS font families for a record's text style or font file.

export function fontFamilyFor(fontFile: unknown, styleName: unknown): string {
  const source = typeof fontFile === 'string' && fontFile.trim() !== '' ? fontFile : typeof styleName === 'string' ? styleName : '';
  const lower = source.trim().toLowerCase();
  const isShx = lower.endsWith('.shx');
  const name = lower.replace(/\.(ttf|otf|shx)$/, '');
  if (name.includes('arial')) return 'Arial, Helvetica, sans-serif';
  if (name.includes('tahoma')) return 'Tahoma, Geneva, sans-serif';
  if (name.includes('times') || name.includes('roman')) return '"Times New Roman", Times, serif';
  if (name.includes('courier') || name.includes('mono') || isShx) return '"Courier New", Courier, monospace';
  for (const family of ['segoe', 'calibri', 'verdana']) if (name.includes(family)) return `${family}, sans-serif`;
  return 'sans-serif';
}

// The translation functions, also offered together as one module object.
import { applyDocumentLocale, getLocale, setLocale } from './locale';
import { engineText, engineTexts } from './engineText';
import { t, tRawHtml, tr } from './translate';

export { applyDocumentLocale, engineText, engineTexts, getLocale, setLocale, t, tRawHtml, tr };
export type { Locale } from './locale';

export const i18n = { applyDocumentLocale, getLocale, setLocale, t, tRawHtml, tr };

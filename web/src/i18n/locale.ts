// The page's language: chosen once when the script loads (stored choice,
// then the "lang" address parameter, then Chinese), fixed for the page's
// life; a change is stored, told to the desktop host and applied by reloading.
import { hostInvoke } from '../host/hostInterface';

export type Locale = 'zh-CN' | 'en';

export const LOCALE_STORAGE_KEY = 'vantrel.locale';
export const SOURCE_LOCALE: Locale = 'zh-CN';

const isLocale = (value: unknown): value is Locale => value === 'zh-CN' || value === 'en';

/** The first that applies: a stored locale, the "lang" address parameter, the source language. */
export function chooseLocale(readStored: () => string | null, readAddressSearch: () => string): Locale {
  try {
    const stored = readStored();
    if (isLocale(stored)) return stored;
  } catch {
    // storage unavailable: fall through to the address
  }
  try {
    const lang = new URLSearchParams(readAddressSearch()).get('lang');
    if (lang === 'en') return 'en';
    if (lang === 'zh-CN' || lang === 'zh') return 'zh-CN';
  } catch {
    // an unreadable address counts as none
  }
  return SOURCE_LOCALE;
}

function localeAtLoad(): Locale {
  return chooseLocale(
    () => globalThis.localStorage?.getItem(LOCALE_STORAGE_KEY) ?? null,
    () => globalThis.location?.search ?? '',
  );
}

let current: Locale = localeAtLoad();

export function getLocale(): Locale {
  return current;
}

export function applyDocumentLocale(): void {
  try {
    if (globalThis.document) globalThis.document.documentElement.lang = current;
  } catch {
    // no document to label
  }
}

/** Makes `locale` current, stores it and tells the host; reloads the page unless asked not to. */
export function setLocale(locale: Locale, reload = true): void {
  current = locale;
  try {
    globalThis.localStorage?.setItem(LOCALE_STORAGE_KEY, locale);
  } catch {
    // without storage the choice lasts for this load only
  }
  applyDocumentLocale();
  const invoke = hostInvoke();
  if (invoke) {
    try {
      invoke('set_app_locale', { locale }).catch(() => undefined);
    } catch {
      // the host's menu language is a convenience
    }
  }
  if (reload) globalThis.location?.reload();
}

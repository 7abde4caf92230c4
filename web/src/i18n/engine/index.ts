// The English table of the engine's texts: one table per area, all keyed by
// the engine's exact Chinese text.
import { ANNOTATE_TRANSLATIONS } from './annotate';
import { BLOCKS_TRANSLATIONS } from './blocks';
import { CORE_TRANSLATIONS } from './core';
import { DIMENSION_TRANSLATIONS } from './dimension';
import { DRAW_TRANSLATIONS } from './draw';
import { INQUIRY_TRANSLATIONS } from './inquiry';
import { MODIFY_TRANSLATIONS } from './modify';
import { SETTINGS_TRANSLATIONS } from './settings';

export const ENGINE_AREAS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  draw: DRAW_TRANSLATIONS,
  modify: MODIFY_TRANSLATIONS,
  annotate: ANNOTATE_TRANSLATIONS,
  dimension: DIMENSION_TRANSLATIONS,
  blocks: BLOCKS_TRANSLATIONS,
  inquiry: INQUIRY_TRANSLATIONS,
  settings: SETTINGS_TRANSLATIONS,
  core: CORE_TRANSLATIONS,
};

export const ENGINE_TRANSLATIONS: Readonly<Record<string, string>> = Object.assign({}, ...Object.values(ENGINE_AREAS));

// The page's command table: one list of rows per area. An area's rows are
// added to its own module, a new area to this list.
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';
import { attributeCommands } from './attributes';
import { clientPickCommands } from './clientPicks';
import { clipboardCommands } from './clipboard';
import { customisationCommands } from './customisation';
import { documentCommands } from './documents';
import { engineCommands } from './engineCommands';
import { externalReferenceCommands } from './externalReferences';
import { informationCommands } from './information';
import { layerCommands } from './layers';
import { layoutCommands } from './layouts';
import { panelCommands } from './panels';
import { plotCommands } from './plotting';
import { sessionCommands } from './session';
import { settingCommands } from './settings';
import { styleDialogCommands } from './styleDialogs';
import { toggleCommands } from './toggles';
import { viewCommands } from './view';
import { viewportCommands } from './viewports';
import { writeBlockCommands } from './writeBlock';

export { engineFallThrough } from './engineCommands';

export const COMMAND_AREAS: readonly HandlerArea<CommandContext>[] = [
  toggleCommands,
  clientPickCommands,
  viewCommands,
  settingCommands,
  styleDialogCommands,
  sessionCommands,
  documentCommands,
  customisationCommands,
  attributeCommands,
  layoutCommands,
  viewportCommands,
  plotCommands,
  layerCommands,
  panelCommands,
  clipboardCommands,
  engineCommands,
  informationCommands,
  writeBlockCommands,
  externalReferenceCommands,
];

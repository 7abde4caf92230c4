// The drawing helpers both renderers share: pure functions over display-record values.
export { aciColor } from './aci';
export { dashPattern } from './dash';
export { worldDash, type WorldDash } from './worldDash';
export { bulgeArcPoints, ellipsePoints, splinePoints, splineRecordPoints } from './curves';
export { pointInPolygon } from './hatch';
export { decodeTextCodes } from './textCodes';
export { plainMTextLines, wrapPlain } from './plainText';
export { richMTextLines, isRich, wrapRich } from './richText';
export { stackWidth, lineAdvance, verticalBlockOffset, horizontalBlockOffset } from './textLayout';
export { multileaderGeometry, multileaderTextRecord } from './multileader';

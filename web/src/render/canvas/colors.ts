// The canvas's fixed colours.
export const BACKGROUND = '#12121c';
export const X_AXIS = '#5a3030';
export const Y_AXIS = '#305a30';

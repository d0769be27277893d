// How the canvas is shown on the screen the page has (fitting.js decides its
// size), the size control that chooses the factor for a projector (the
// page's readout, keys, notes and boxes grow with it, through the CSS
// variable --ui-scale), and the full-screen control.
import { factorsOffered, fit, isSizeFactor, steppedFactor } from './fitting.js';

const factorShown = document.getElementById('size-factor');
const smaller = document.getElementById('size-smaller');
const larger = document.getElementById('size-larger');
const fullScreen = document.getElementById('full-screen');
let minimum = { width: 0, height: 0 };
let factor = 1;
let largestOffered = 1;
let scale = 1; // CSS pixels per canvas pixel

export function setMinimumSize(width, height) {
  minimum = { width, height };
}

export function minimumSize() {
  return { width: minimum.width, height: minimum.height };
}

export function sizeFactor() {
  return factor;
}

// The factors of fitting.js; anything else is not taken.
export function setSizeFactor(k) {
  if (!isSizeFactor(k)) return false;
  factor = k;
  return true;
}

// Each canvas pixel an exact block of device pixels when the scale allows
// it, and sharp, never smoothed, at a size factor chosen above 1 (a 1.5
// factor makes blocks of one and two pixels); smoothed when shown smaller,
// so that no 2-pixel line drops out between samples.
export function showCanvas(canvas) {
  canvas.style.width = canvas.width * scale + 'px';
  canvas.style.height = canvas.height * scale + 'px';
  const devicePixels = scale * window.devicePixelRatio;
  const whole = Math.abs(devicePixels - Math.round(devicePixels)) < 1e-9;
  canvas.style.imageRendering = whole || scale > 1 ? 'pixelated' : 'auto';
}

// A new factor restyles the whole page: set only when it changes (1 is the
// style sheet's own default).
let interfaceScale = 1;
function setInterfaceScale(k) {
  if (k === interfaceScale) return;
  interfaceScale = k;
  document.documentElement.style.setProperty('--ui-scale', String(k));
}

// The canvas's size in its own pixels, where `measure()` gives the room the
// page leaves it in CSS pixels with its controls as they stand: measured at
// each factor the control may offer, as the controls grow with it, each
// once. The canvas element is shown at once at the new scale.
export function canvasSizeFor(measure, canvas) {
  const rooms = new Map();
  const roomAt = (k) => {
    if (!rooms.has(k)) {
      setInterfaceScale(k);
      rooms.set(k, measure());
    }
    return rooms.get(k);
  };
  const offered = factorsOffered(roomAt, minimum, factor);
  const room = roomAt(offered.shown);
  setInterfaceScale(offered.shown);
  const fitted = fit(room, minimum, offered.shown);
  largestOffered = offered.largest;
  factorShown.textContent = offered.shown + '\u00d7';
  smaller.disabled = offered.shown <= 1;
  larger.disabled = offered.shown >= offered.largest;
  scale = fitted.scale;
  showCanvas(canvas);
  return [fitted.width, fitted.height];
}

// The size control's buttons; `changed` is called after each change of the
// factor.
export function startSizeControl(changed) {
  const change = (step) => {
    factor = steppedFactor(factor, largestOffered, step);
    changed();
  };
  for (const button of [smaller, larger]) button.addEventListener('mousedown', (event) => event.preventDefault());
  smaller.addEventListener('click', () => change(-1));
  larger.addEventListener('click', () => change(+1));
}

// Full screen for the whole page, where the browser allows it (not in a
// frame without allowfullscreen).
function labelFullScreen() {
  fullScreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
  fullScreen.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
}
fullScreen.hidden = !document.fullscreenEnabled;
fullScreen.addEventListener('mousedown', (event) => event.preventDefault());
fullScreen.addEventListener('click', () => {
  const done = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
  if (done) done.catch(() => labelFullScreen());
});
document.addEventListener('fullscreenchange', labelFullScreen);
labelFullScreen();

// In a frame, a click anywhere on the page gives the frame the keyboard.
document.addEventListener('pointerdown', () => window.focus());

// How the canvas is shown on the screen the page has, QvScreen: the canvas
// never gets fewer pixels than the display needs to be legible (the program
// measures that minimum from its own texts); with less room it keeps that
// size and is shown smaller, smoothly; with more it fills the room, at a
// whole size factor the user may choose for a projector. Also the full-screen
// control.
var QvScreen = (function () {
  'use strict';

  const FACTORS = [1, 2, 3, 4];
  const factorShown = document.getElementById('size-factor');
  const smaller = document.getElementById('size-smaller');
  const larger = document.getElementById('size-larger');
  const fullScreen = document.getElementById('full-screen');
  let minimum = { width: 0, height: 0 };
  let factor = 1;
  let scale = 1; // CSS pixels per canvas pixel

  // Largest whole factor up to the one asked for that leaves the minimum;
  // when not even one does, the minimum shown at the scale that fits.
  function fit(roomWidth, roomHeight) {
    if (roomWidth < 1 || roomHeight < 1) return { width: 0, height: 0, scale: 1, factor: 1 };
    const fits = (k) => Math.floor(roomWidth / k) >= minimum.width && Math.floor(roomHeight / k) >= minimum.height;
    let k = factor;
    while (k > 1 && !fits(k)) --k;
    if (fits(k)) return { width: Math.floor(roomWidth / k), height: Math.floor(roomHeight / k), scale: k, factor: k };
    const shrink = Math.min(roomWidth / minimum.width, roomHeight / minimum.height);
    return {
      width: Math.max(minimum.width, Math.floor(roomWidth / shrink)),
      height: Math.max(minimum.height, Math.floor(roomHeight / shrink)),
      scale: shrink,
      factor: 1,
    };
  }

  // Each canvas pixel an exact block of device pixels when the scale allows
  // it; otherwise smoothed, so that no 2-pixel line drops out between samples.
  function show(canvas) {
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
    const devicePixels = scale * window.devicePixelRatio;
    canvas.style.imageRendering = Math.abs(devicePixels - Math.round(devicePixels)) < 1e-9 ? 'pixelated' : 'auto';
  }

  // The factors on offer: up to 4, and only while each canvas pixel still
  // gets a whole block at the display's minimum size.
  let largestFitting = 1;
  function offerFactors(roomWidth, roomHeight) {
    largestFitting = 1;
    while (largestFitting < FACTORS.length && Math.floor(roomWidth / (largestFitting + 1)) >= minimum.width &&
           Math.floor(roomHeight / (largestFitting + 1)) >= minimum.height) {
      ++largestFitting;
    }
    const shown = Math.min(factor, largestFitting);
    factorShown.textContent = shown + '\u00d7';
    smaller.disabled = shown <= 1;
    larger.disabled = shown >= largestFitting;
  }

  function changeFactor(step) {
    factor = Math.max(1, Math.min(largestFitting, Math.min(factor, largestFitting) + step));
    window.dispatchEvent(new Event('qv-refit'));
  }
  for (const button of [smaller, larger]) button.addEventListener('mousedown', (event) => event.preventDefault());
  smaller.addEventListener('click', () => changeFactor(-1));
  larger.addEventListener('click', () => changeFactor(+1));

  // Full screen for the whole page, where the browser allows it (not in a
  // frame without allowfullscreen).
  function labelFullScreen() {
    fullScreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fullScreen.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
  }
  fullScreen.hidden = !document.fullscreenEnabled;
  fullScreen.addEventListener('mousedown', (event) => event.preventDefault());
  fullScreen.addEventListener('click', () => {
    const done = document.fullscreenElement ? document.exitFullscreen()
      : document.documentElement.requestFullscreen();
    if (done) done.catch(() => labelFullScreen());
  });
  document.addEventListener('fullscreenchange', labelFullScreen);
  labelFullScreen();

  // In a frame, a click anywhere on the page gives the frame the keyboard.
  document.addEventListener('pointerdown', () => window.focus());

  return {
    setMinimum(width, height) {
      minimum = { width, height };
    },
    minimum: () => ({ width: minimum.width, height: minimum.height }),

    // The canvas's size in its own pixels for the room the page leaves it,
    // in CSS pixels. The canvas element is shown at once at the new scale.
    canvasSizeFor(roomWidth, roomHeight, canvas) {
      const fitted = fit(roomWidth, roomHeight);
      scale = fitted.scale;
      offerFactors(roomWidth, roomHeight);
      show(canvas);
      return [fitted.width, fitted.height];
    },

    show,

    factor: () => factor,
    // Whole factors from 1 to 4; anything else is not taken.
    setFactor(k) {
      if (!FACTORS.includes(k)) return false;
      factor = k;
      return true;
    },
  };
})();

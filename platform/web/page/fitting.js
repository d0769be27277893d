// Fitting the canvas to the room the page leaves it. The canvas never gets
// fewer pixels than the display needs to be legible (`minimum`, measured by
// the program from its own texts); with less room it keeps that size and is
// shown smaller; with more it fills the room, each canvas pixel a whole
// block of k x k CSS pixels at a size factor k the user may choose. Rooms
// and sizes are { width, height }.

// The size factors on offer, and the only ones a link may ask for.
export const SIZE_FACTORS = [1, 2, 3, 4];
const LARGEST_FACTOR = SIZE_FACTORS[SIZE_FACTORS.length - 1];

export function isSizeFactor(k) {
  return SIZE_FACTORS.includes(k);
}

// The size factor nearest to `k`.
export function nearestSizeFactor(k) {
  return Math.min(LARGEST_FACTOR, Math.max(1, k));
}

function fitsAt(room, minimum, k) {
  return Math.floor(room.width / k) >= minimum.width && Math.floor(room.height / k) >= minimum.height;
}

// The canvas's size in its own pixels and its scale (CSS pixels per canvas
// pixel): the largest whole factor up to the one asked for that leaves the
// minimum; when not even 1 does, the minimum, shown at the scale that fits
// and widened or heightened to the room's shape.
export function fit(room, minimum, factor) {
  if (room.width < 1 || room.height < 1) return { width: 0, height: 0, scale: 1 };
  let k = factor;
  while (k > 1 && !fitsAt(room, minimum, k)) --k;
  if (fitsAt(room, minimum, k)) {
    return { width: Math.floor(room.width / k), height: Math.floor(room.height / k), scale: k };
  }
  const shrink = Math.min(room.width / minimum.width, room.height / minimum.height);
  return {
    width: Math.max(minimum.width, Math.floor(room.width / shrink)),
    height: Math.max(minimum.height, Math.floor(room.height / shrink)),
    scale: shrink,
  };
}

// The factors the size control offers: up to the largest that still gives
// each canvas pixel a whole block at the display's minimum size; `shown` is
// the factor asked for, held to that.
export function factorsOffered(room, minimum, factor) {
  let largest = 1;
  while (largest < LARGEST_FACTOR && fitsAt(room, minimum, largest + 1)) ++largest;
  return { largest, shown: Math.min(factor, largest) };
}

// The factor one step (+1 or -1) from the one shown, within those offered.
export function steppedFactor(factor, largest, step) {
  return Math.max(1, Math.min(largest, Math.min(factor, largest) + step));
}

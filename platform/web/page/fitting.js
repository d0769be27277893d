// Fitting the canvas to the room the page leaves it. The canvas never gets
// fewer pixels than the display needs to be legible (`minimum`, measured by
// the program from its own texts); with less room it keeps that size and is
// shown smaller; with more it fills the room, each canvas pixel a block of
// k x k CSS pixels at a size factor k the user may choose. The page's own
// controls grow with the factor, so the room depends on it. Rooms and sizes
// are { width, height }.

// The size factors on offer, and the only ones a link may ask for. 1.5 is
// the one a 1920 x 1080 projector has room for.
export const SIZE_FACTORS = [1, 1.5, 2, 3, 4];

export function isSizeFactor(k) {
  return SIZE_FACTORS.includes(k);
}

// The largest size factor at most `k`; the smallest for anything below it.
export function nearestSizeFactor(k) {
  let nearest = SIZE_FACTORS[0];
  for (const factor of SIZE_FACTORS) if (factor <= k) nearest = factor;
  return nearest;
}

function fitsAt(room, minimum, k) {
  return Math.floor(room.width / k) >= minimum.width && Math.floor(room.height / k) >= minimum.height;
}

// The canvas's size in its own pixels and its scale (CSS pixels per canvas
// pixel): the largest factor up to the one asked for that leaves the
// minimum; when not even 1 does, the minimum, shown at the scale that fits
// and widened or heightened to the room's shape.
export function fit(room, minimum, factor) {
  if (room.width < 1 || room.height < 1) return { width: 0, height: 0, scale: 1 };
  const k = SIZE_FACTORS.filter((f) => f <= factor && (f === 1 || fitsAt(room, minimum, f))).pop() || 1;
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

// The factors the size control offers, where `roomAt(k)` is the room at
// factor k: up to the largest at which the display keeps its minimum size
// (a larger factor leaves less room, so the first that does not fit ends
// the search); `shown` is the factor asked for, held to that. Each room
// measured is a new layout of the whole page, and the first picture waits
// for them: a factor whose minimum the room at 1 cannot hold is not
// measured at all.
export function factorsOffered(roomAt, minimum, factor) {
  const roomAtOne = roomAt(SIZE_FACTORS[0]);
  let largest = SIZE_FACTORS[0];
  for (const k of SIZE_FACTORS.slice(1)) {
    if (!fitsAt(roomAtOne, minimum, k) || !fitsAt(roomAt(k), minimum, k)) break;
    largest = k;
  }
  return { largest, shown: nearestSizeFactor(Math.min(factor, largest)) };
}

// The factor one step (+1 or -1) along the factors from the one shown,
// within those offered.
export function steppedFactor(factor, largest, step) {
  const top = SIZE_FACTORS.indexOf(largest);
  const at = SIZE_FACTORS.indexOf(nearestSizeFactor(Math.min(factor, largest)));
  return SIZE_FACTORS[Math.max(0, Math.min(top, at + step))];
}

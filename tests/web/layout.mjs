// What the page shows where, read in the page (pass the functions to
// page.evaluate), for the tests of screens and frames.

// The ink of the display's texts, counted by band of the canvas with every
// trace on: the title and credit line above the train, the instructions
// below it, the trace labels left of it; and any ink on the canvas's edge.
// Text is never scaled, so a text that is whole and overlaps nothing has the
// same ink at any canvas size; cut or covered, it has less. With `roomy`
// ({ width, height }), the bands of a fresh render of that size in the same
// page instead: the browser may render the glyphs a shade differently from
// one page load to the next on a high-density screen, never within one.
export function inkBands(roomy) {
  const canvas = document.getElementById('display');
  const width = roomy ? roomy.width : canvas.width;
  const height = roomy ? roomy.height : canvas.height;
  const address = roomy ? window.Module._qv_test_fresh_render(width, height) : 0; // may grow the memory
  const data = roomy ? window.HEAPU8.subarray(address, address + width * height * 4)
    : canvas.getContext('2d').getImageData(0, 0, width, height).data;
  const ink = (x, y) => {
    const i = 4 * (y * width + x);
    return data[i] !== 255 || data[i + 1] !== 255 || data[i + 2] !== 255;
  };
  const count = (left, top, right, bottom) => {
    let n = 0;
    for (let y = top; y < bottom; ++y) for (let x = left; x < right; ++x) n += ink(x, y) ? 1 : 0;
    return n;
  };
  const quarter = Math.floor(height / 4);
  const threeQuarters = Math.floor((3 * height) / 4);
  return {
    above: count(0, 0, width, quarter - 3),
    below: count(0, threeQuarters + 3, width, height),
    labels: count(0, quarter - 3, Math.floor(width / 4) - 3, threeQuarters),
    edge: count(0, 0, width, 2) + count(0, height - 2, width, height) + count(0, 2, 2, height - 2) +
      count(width - 2, 2, width, height - 2),
  };
}

// Where the page's parts are, in CSS pixels of the viewport.
export function pageBoxes() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const canvas = document.getElementById('display');
  return {
    viewport: { width: innerWidth, height: innerHeight },
    scrollWidth: document.documentElement.scrollWidth,
    canvas: box(canvas),
    pixels: [canvas.width, canvas.height],
    rendering: getComputedStyle(canvas).imageRendering,
    readout: box(document.getElementById('readout')),
    values: [...document.querySelectorAll('#readout td[id]')].map(box),
    keys: [...document.querySelectorAll('#keys button, #controls button')]
      .filter((b) => !b.hidden).map((b) => ({ name: b.textContent.trim(), ...box(b) })),
  };
}

export const inside = (b, viewport) => b.left >= 0 && b.top >= 0 && b.right <= viewport.width + 0.5 &&
  b.bottom <= viewport.height + 0.5;


// The readout's values, each brought into view as a reader scrolls to it:
// whether it then lies in the readout's visible part and in the viewport,
// with nothing over it; whether the readout scrolls at all, and if so takes
// the focus, lets a finger or a wheel scroll it and shows its cue that more
// lies below, as it does at the top.
export function readoutInView() {
  const region = document.getElementById('readout');
  region.scrollTop = 0;
  const scrolls = region.scrollHeight > region.clientHeight;
  const shown = {
    scrolls,
    focusable: region.getAttribute('tabindex') === '0',
    scrollable: ['auto', 'scroll'].includes(getComputedStyle(region).overflowY),
    cue: !document.getElementById('readout-more').hidden,
  };
  const hidden = [];
  for (const value of region.querySelectorAll('td[id]')) {
    value.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = value.getBoundingClientRect();
    const room = region.getBoundingClientRect();
    const inRegion = r.top >= room.top && r.bottom <= room.top + region.clientHeight + 0.5 && r.left >= room.left &&
      r.right <= room.left + region.clientWidth + 0.5;
    const inViewport = r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
    const atCentre = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    if (!inRegion || !inViewport || !value.contains(atCentre)) {
      hidden.push(`${value.id} at ${Math.round(r.top)}-${Math.round(r.bottom)}, covered by ${atCentre?.id ||
        atCentre?.tagName}`);
    }
  }
  region.scrollTop = 0;
  return { ...shown, hidden };
}

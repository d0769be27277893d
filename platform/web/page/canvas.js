// The canvas: its size for the room the page leaves it, each new size
// queued for the program while the display is shown, and the program's
// pixels put on it.
import { EventKind } from './generated/shared.js';
import { memoryBytes, readInts } from './program.js';
import { push } from './queue.js';
import { canvasSizeFor, showCanvas } from './screen.js';

const client = document.getElementById('client');
const canvas = document.getElementById('display');
const context = canvas.getContext('2d');
let fitting = false;
// One ImageData over the program's RGBA copy of the canvas, made again only
// when the copy moves or the memory grows.
let image = null;

function room() {
  const box = client.getBoundingClientRect();
  return { width: Math.max(0, Math.floor(box.width)), height: Math.max(0, Math.floor(box.height)) };
}

// The canvas's own size for the room the page leaves it (screen.js decides).
export function roomForCanvas() {
  return canvasSizeFor(room, canvas);
}

export function refit() {
  if (fitting) {
    const size = roomForCanvas();
    push(EventKind.Size, size[0], size[1]);
  }
}

// Fitting may change the size of the page's controls, and with them the
// room: it runs after the observer's turn, never inside it, where a change
// of the room would be a loop the browser reports.
let refitting = 0;
new ResizeObserver(() => {
  if (refitting) return;
  refitting = setTimeout(() => {
    refitting = 0;
    refit();
  }, 0);
}).observe(client);

// From the display's first show until the program ends.
export function followRoom(follow) {
  fitting = follow;
}

export function sizeCanvas(width, height) {
  canvas.width = width;
  canvas.height = height;
  showCanvas(canvas);
  image = null;
}

// The given rectangles (left, top, right, bottom each, `count` of them at
// `rects`) of the program's RGBA image at `rgba`.
export function putRectangles(rgba, width, height, rects, count) {
  const bytes = memoryBytes();
  if (!image || image.width !== width || image.height !== height || image.data.buffer !== bytes.buffer ||
      image.data.byteOffset !== rgba) {
    image = new ImageData(new Uint8ClampedArray(bytes.buffer, rgba, width * height * 4), width, height);
  }
  const edges = readInts(rects, 4 * count);
  for (let i = 0; i < count; ++i) {
    const left = edges[4 * i], top = edges[4 * i + 1], right = edges[4 * i + 2], bottom = edges[4 * i + 3];
    context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
  }
}

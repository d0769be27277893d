// Text in the browser's fonts for the program: fonts matched to the cell
// heights it asks for, widths measured, and strings rendered as coverage
// masks (the alpha of black text) into its memory; and the dialog units of
// its boxes' font.
import { memoryBytes, writeInts } from './program.js';

const textCanvas = new OffscreenCanvas(64, 64);
const text = textCanvas.getContext('2d', { willReadFrequently: true });
const fonts = []; // CSS fonts by the index the program knows them by

function setFont(css) {
  text.font = css;
  return text.measureText('Hg');
}

// The largest pixel size whose cell (ascent plus descent) is at most the
// height asked for, as a positive font height asks on the desktop. Writes
// its index, ascent, cell height and average character width to `out`.
export function matchFont(families, bold, cellHeight, out) {
  let css = '';
  let ascent = 0;
  let descent = 0;
  for (let size = Math.max(cellHeight, 1); size >= 1; --size) {
    css = (bold ? 'bold ' : '') + size + 'px ' + families;
    const metrics = setFont(css);
    ascent = Math.round(metrics.fontBoundingBoxAscent);
    descent = Math.round(metrics.fontBoundingBoxDescent);
    if (ascent + descent <= cellHeight) break;
  }
  fonts.push(css);
  writeInts(out, fonts.length - 1, ascent, ascent + descent, Math.round(text.measureText('x').width));
}

export function textWidth(font, string) {
  text.font = fonts[font];
  return Math.round(text.measureText(string).width);
}

// The string's coverage, width x height bytes at `out`, with the baseline at
// `ascent`.
export function renderText(font, string, width, height, ascent, out) {
  if (textCanvas.width < width || textCanvas.height < height) {
    textCanvas.width = Math.max(textCanvas.width, width);
    textCanvas.height = Math.max(textCanvas.height, height);
  }
  text.clearRect(0, 0, width, height);
  text.font = fonts[font];
  text.fillStyle = '#000';
  text.textBaseline = 'alphabetic';
  text.textAlign = 'left';
  text.fillText(string, 0, ascent);
  const pixels = text.getImageData(0, 0, width, height).data;
  const bytes = memoryBytes();
  for (let i = 0; i < width * height; ++i) bytes[out + i] = pixels[4 * i + 3];
}

// Pixels per 4 horizontal and per 8 vertical dialog units: the average
// width of the letters and the cell height of the dialog's font.
export function dialogBaseUnits(face, points, out) {
  const metrics = setFont(points + 'pt "' + face + '", sans-serif');
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
  writeInts(out, Math.round(text.measureText(letters).width / letters.length),
    Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent));
}

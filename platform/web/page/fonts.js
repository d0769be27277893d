// Text in the browser's fonts for the program: fonts matched to the cell
// heights it asks for, widths measured, and strings rendered as coverage
// masks (the alpha of black text) into its memory; and the dialog units of
// its boxes' font.
import { largestFittingSize } from './fontsize.js';
import { FirstFonts } from './generated/shared.js';
import { memoryBytes, writeInts } from './program.js';

// A canvas element of the page's own, never shown: before Safari 16.4 and
// Firefox 105 an OffscreenCanvas has no 2D context.
const textCanvas = document.createElement('canvas');
textCanvas.width = textCanvas.height = 64;
const text = textCanvas.getContext('2d', { willReadFrequently: true });
const fonts = []; // CSS fonts by the index the program knows them by

// Browsers before Firefox 116 give no font box in a text's metrics.
const metricsHaveFontBox = typeof TextMetrics === 'function' && 'fontBoundingBoxAscent' in TextMetrics.prototype;

// The font's ascent and descent, whole pixels, as its text metrics give
// them or, without those, as the page's layout places a line of it: an
// inline box in that font spans ascent plus descent, and an empty
// inline-block beside it sits on the baseline.
function fontBox(css) {
  text.font = css;
  if (metricsHaveFontBox) {
    const metrics = text.measureText('Hg');
    return { ascent: Math.round(metrics.fontBoundingBoxAscent), descent: Math.round(metrics.fontBoundingBoxDescent) };
  }
  const line = document.createElement('div');
  line.setAttribute('aria-hidden', 'true');
  line.style.cssText = 'position: absolute; left: 0; top: 0; visibility: hidden; white-space: nowrap; ' +
    'line-height: normal';
  line.style.font = css;
  const inline = document.createElement('span');
  inline.textContent = 'Hg';
  const baseline = document.createElement('span');
  baseline.style.cssText = 'display: inline-block; width: 1px; height: 0; vertical-align: baseline';
  line.append(inline, baseline);
  document.body.append(line);
  const box = inline.getBoundingClientRect();
  const base = baseline.getBoundingClientRect().bottom;
  line.remove();
  return { ascent: Math.round(base - box.top), descent: Math.round(box.bottom - base) };
}

// Fonts matched before the program asked, by what it asks.
const matches = new Map();
const matchKey = (families, bold, cellHeight) => `${bold ? 'bold' : 'normal'} ${cellHeight} ${families}`;

// The largest pixel size whose cell (ascent plus descent) is at most the
// height asked for, as a positive font height asks on the desktop; its CSS
// font, box and average character width. Each size tried is a new font for
// the browser, which takes a while on a slow phone.
function fittingFont(families, bold, cellHeight) {
  const cssAt = (size) => (bold ? 'bold ' : '') + size + 'px ' + families;
  const boxes = new Map();
  const boxAt = (size) => {
    if (!boxes.has(size)) boxes.set(size, fontBox(cssAt(size)));
    return boxes.get(size);
  };
  const size = largestFittingSize(Math.max(cellHeight, 1), cellHeight, (s) => boxAt(s).ascent + boxAt(s).descent);
  text.font = cssAt(size);
  return { css: cssAt(size), box: boxAt(size), averageWidth: Math.round(text.measureText('x').width) };
}

// Matches the fonts the program asks for first, while it compiles: its
// first picture then waits for none of them.
export function matchFirstFonts() {
  if (!text) return;
  // Not destructured in the loop's head, which Emscripten's minifier loses.
  for (const font of FirstFonts) {
    const key = matchKey(font.families, font.bold, font.cellHeight);
    if (!matches.has(key)) matches.set(key, fittingFont(font.families, font.bold, font.cellHeight));
  }
}

// Writes the index, ascent, cell height and average character width of the
// font the program asks for to `out`.
export function matchFont(families, bold, cellHeight, out) {
  const font = matches.get(matchKey(families, bold, cellHeight)) || fittingFont(families, bold, cellHeight);
  fonts.push(font.css);
  writeInts(out, fonts.length - 1, font.box.ascent, font.box.ascent + font.box.descent, font.averageWidth);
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
  const box = fontBox(points + 'pt "' + face + '", sans-serif');
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
  writeInts(out, Math.round(text.measureText(letters).width / letters.length), box.ascent + box.descent);
}

// Which pixel size of a font fills a character cell: the largest size, 1 to
// `top`, whose cell (ascent plus descent, `cellAt(size)`) is at most
// `cellHeight`. A cell grows with the size, nearly in proportion, so the
// cell at `top` points to the size, and the sizes beside that one settle it.
// Each size tried is a new font for the browser, and the page's first
// picture waits for them: three tries for the display's fonts, where a walk
// down from `top` took up to seven.
export function largestFittingSize(top, cellHeight, cellAt) {
  if (top <= 1) return 1;
  const fits = (size) => cellAt(size) <= cellHeight;
  const topCell = cellAt(top);
  if (topCell <= cellHeight) return top;
  let size = Math.max(1, Math.min(top - 1, Math.floor((top * top) / Math.max(1, topCell))));
  if (fits(size)) {
    while (size + 1 < top && fits(size + 1)) ++size;
    return size;
  }
  while (size > 1 && !fits(size - 1)) --size;
  return Math.max(1, size - 1);
}

// A box's text for reading on a narrow screen: its paragraphs, which wrap to
// the box's width, and the runs of lines laid out with runs of spaces (the
// requirements table and its rules), which keep their lines whole and
// scroll sideways where the box is narrower than they are. Each line of the
// text is a paragraph, and a blank line ends a run.
const LAID_OUT = / {2}/;

// The blocks of `text`, in order: { laidOut: false, text } for a paragraph,
// { laidOut: true, text } for a run of lines laid out with spaces, joined
// by '\n'.
export function blocksOf(text) {
  const blocks = [];
  let joinable = false; // the last block is a run that no blank line has ended
  for (const line of text.split(/\r?\n/)) {
    if (line.trim() === '') {
      joinable = false;
      continue;
    }
    const laidOut = LAID_OUT.test(line);
    if (laidOut && joinable) blocks[blocks.length - 1].text += '\n' + line;
    else blocks.push({ laidOut, text: line });
    joinable = laidOut;
  }
  return blocks;
}

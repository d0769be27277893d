// The note under the canvas's top edge: what a link asked that the page left
// out or the keys could not reach, and what "Copy link" did. It goes on the
// next key the user presses, after a few seconds, or with its close control.
const note = document.getElementById('page-note');
const noteText = document.getElementById('page-note-text');
const SHOWN_FOR_MS = 6000;
let closing = 0;

export function closeNote() {
  clearTimeout(closing);
  note.hidden = true;
}

export function showNote(text) {
  noteText.textContent = text;
  note.hidden = false;
  clearTimeout(closing);
  closing = setTimeout(closeNote, SHOWN_FOR_MS);
}

document.getElementById('page-note-close').addEventListener('click', closeNote);

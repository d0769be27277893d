// The program's main window in the page: its caption is the page's title,
// showing it shows the page's display area, and when the program ends the
// page says so and offers to start again.
import { followRoom, roomForCanvas } from './canvas.js';
import { writeInts } from './program.js';
import { ran } from './start.js';

const app = document.getElementById('app');

export function setTitle(caption) {
  document.title = caption;
}

// Writes the room the page leaves the canvas to `out`, as width and height.
export function showDisplay(out) {
  app.classList.add('shown');
  followRoom(true);
  ran();
  const size = roomForCanvas();
  writeInts(out, size[0], size[1]);
}

export function showEnded() {
  followRoom(false);
  ran();
  app.hidden = true;
  const page = document.getElementById('ended');
  page.hidden = false;
  const again = page.querySelector('button');
  again.addEventListener('click', () => location.reload());
  again.focus();
}

// The program's boxes as <dialog> elements, named by a token of the
// program's: its dialogs, built from their templates control by control, and
// its message box. Each answers with commands in the queue; it stays open
// and inside the viewport until the program closes it.
import { EventKind, Route } from './generated/shared.js';
import { virtualKeyOf } from './keys.js';
import { routeKey } from './program.js';
import { push } from './queue.js';
import { releaseHeldKey } from './screenkeys.js';
import { blocksOf } from './textblocks.js';

const canvas = document.getElementById('display');
const boxes = new Map();
const openBoxes = []; // the boxes shown, the last on top

export function command(token, id) {
  push(EventKind.Command, id, token);
}

export function topBox() {
  return openBoxes.length > 0 ? openBoxes[openBoxes.length - 1] : null;
}

// Enter on a focused button answers that button, as on the desktop;
// elsewhere in the box it answers the default button. Which keys those are
// is the program's routing, as for a key with the focus outside the box;
// the box answers whatever modifier is held.
function onBoxKey(box, event) {
  const route = routeKey(virtualKeyOf(event.code), false);
  if (route & Route.DefaultOfBox) {
    event.preventDefault();
    const focused = event.target instanceof HTMLButtonElement ? Number(event.target.dataset.id) || 0 : 0;
    const answer = focused || box.defaultId;
    if (answer) command(box.token, answer);
  } else if (route & Route.CancelsBox) {
    event.preventDefault();
    command(box.token, box.cancelId);
  }
}

// A box: a <dialog> named by its caption, with a caption bar, and in it a close
// control that gives the cancel command where that command does something.
// The box closes only when the program says so. Should the browser close it
// all the same (it does on Escape once the focus has left the box), it is
// shown again at once.
function makeBox(token, caption, defaultId, cancelId, closeControl) {
  const element = document.createElement('dialog');
  element.className = 'qv-box';
  element.dataset.token = String(token);
  element.setAttribute('aria-label', caption);
  const bar = document.createElement('div');
  bar.className = 'qv-caption';
  const title = document.createElement('span');
  title.textContent = caption;
  bar.append(title);
  const body = document.createElement('div');
  body.className = 'qv-body';
  element.append(bar, body);
  const box = { token, element, body, controls: new Map(), readings: new Map(), defaultId, cancelId, focusId: 0,
    x: 0, y: 0, width: 0, height: 0 };
  if (closeControl) {
    const close = document.createElement('button');
    close.className = 'qv-close';
    close.type = 'button';
    close.tabIndex = -1;
    close.title = 'Close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', () => command(token, box.cancelId));
    bar.append(close);
  }
  element.addEventListener('keydown', (event) => onBoxKey(box, event));
  element.addEventListener('cancel', (event) => {
    event.preventDefault();
    command(token, box.cancelId);
  });
  element.addEventListener('close', () => {
    if (openBoxes.includes(box)) reopenBox(box);
  });
  boxes.set(token, box);
  return box;
}

// The controls stand in the body in reading order, top to bottom, then left
// to right, so that where they flow in a column (and for a screen reader)
// the text comes before the button below it.
function addControl(box, id, element, x, y, width, height) {
  element.dataset.id = String(id);
  element.dataset.x = String(x);
  element.dataset.y = String(y);
  Object.assign(element.style, { left: x + 'px', top: y + 'px', width: width + 'px', height: height + 'px' });
  box.controls.set(id, element);
  const after = [...box.body.children].find((other) => Number(other.dataset.y) > y ||
    (Number(other.dataset.y) === y && Number(other.dataset.x) > x));
  box.body.insertBefore(element, after ?? null);
}

const BOX_MARGIN = 8; // CSS pixels kept free around a box that fills the viewport

// The template's layout when it fits the viewport and a mouse points;
// otherwise (a phone, a touch screen, a small window) its controls flow in
// a column: the text takes the room the viewport leaves, wraps to the box's
// width and scrolls, and the buttons stay in view below it. The box's place
// is relative to the canvas, kept within the viewport.
function fitBox(box) {
  const element = box.element;
  const roomWidth = Math.max(0, window.innerWidth - 2 * BOX_MARGIN);
  const roomHeight = Math.max(0, window.innerHeight - 2 * BOX_MARGIN);
  element.style.width = element.style.height = '';
  element.classList.remove('qv-flow');
  const natural = element.getBoundingClientRect();
  const coarse = window.matchMedia('(pointer: coarse)').matches;
  if (box.width > 0 && (coarse || natural.width > roomWidth || natural.height > roomHeight)) {
    element.classList.add('qv-flow');
    element.style.width = Math.min(natural.width, roomWidth) + 'px';
    element.style.height = Math.min(natural.height, roomHeight) + 'px';
  }
  const origin = canvas.getBoundingClientRect();
  const size = element.getBoundingClientRect();
  const left = Math.max(0, Math.min(origin.left + box.x, window.innerWidth - size.width));
  const top = Math.max(0, Math.min(origin.top + box.y, window.innerHeight - size.height));
  Object.assign(element.style, { left: left + 'px', top: top + 'px' });
}

window.addEventListener('resize', () => {
  for (const box of openBoxes) fitBox(box);
});

function focusBox(box) {
  const focus = box.controls.get(box.focusId);
  if (focus) focus.focus();
}

function showBox(box) {
  document.body.append(box.element);
  box.element.showModal();
  openBoxes.push(box);
  releaseHeldKey();
  fitBox(box);
  focusBox(box);
}

function reopenBox(box) {
  box.element.showModal();
  fitBox(box);
  focusBox(box);
}

export function openDialog(token, caption, x, y, width, height, face, points, cancelId, closeControl) {
  const box = makeBox(token, caption, 0, cancelId, Boolean(closeControl));
  box.x = x;
  box.y = y;
  box.width = width;
  box.height = height;
  box.element.style.font = points + 'pt "' + face + '", sans-serif';
  Object.assign(box.body.style, { width: width + 'px', height: height + 'px' });
}

export function addButton(token, id, label, x, y, width, height, isDefault) {
  const box = boxes.get(token);
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  if (isDefault) {
    button.classList.add('qv-default');
    box.defaultId = id;
  }
  button.addEventListener('click', () => command(token, id));
  addControl(box, id, button, x, y, width, height);
}

export function addEdit(token, id, label, x, y, width, height, readOnly, verticalScroll, border) {
  const edit = document.createElement('textarea');
  edit.setAttribute('aria-label', label);
  edit.readOnly = Boolean(readOnly);
  edit.spellcheck = false;
  edit.style.overflowY = verticalScroll ? 'scroll' : 'hidden';
  edit.style.border = border ? '1px solid #000' : 'none';
  const box = boxes.get(token);
  addControl(box, id, edit, x, y, width, height);
  if (edit.readOnly) {
    // Shown in its place where the controls flow in a column.
    const reading = document.createElement('div');
    reading.className = 'qv-reading';
    reading.tabIndex = 0;
    reading.setAttribute('role', 'region');
    reading.setAttribute('aria-label', label);
    reading.dataset.x = edit.dataset.x;
    reading.dataset.y = edit.dataset.y;
    edit.after(reading);
    box.readings.set(id, reading);
  }
}

// Paragraphs wrap; lines laid out with spaces keep their layout and scroll
// sideways, each run as one, with the keyboard too.
function fillReading(reading, string) {
  reading.replaceChildren(...blocksOf(string).map((block) => {
    const element = document.createElement(block.laidOut ? 'pre' : 'p');
    element.textContent = block.text;
    if (block.laidOut) element.tabIndex = 0;
    return element;
  }));
  reading.scrollTop = 0;
}

export function setControlText(token, id, string) {
  const control = boxes.get(token).controls.get(id);
  if (control instanceof HTMLTextAreaElement) {
    control.value = string;
    control.scrollTop = 0;
    control.setSelectionRange(0, 0);
    const reading = boxes.get(token).readings.get(id);
    if (reading) fillReading(reading, string);
  } else {
    control.textContent = string;
  }
}

export function focusControl(token, id) {
  const box = boxes.get(token);
  box.focusId = id;
  if (box.element.open) box.controls.get(id).focus();
}

export function showDialog(token) {
  showBox(boxes.get(token));
}

export function closeDialog(token) {
  const box = boxes.get(token);
  const shown = openBoxes.indexOf(box);
  if (shown >= 0) openBoxes.splice(shown, 1);
  if (box.element.open) box.element.close();
  box.element.remove();
  boxes.delete(token);
}

export function openMessageBox(token, message, caption, defaultId, cancelId) {
  const box = makeBox(token, caption, defaultId, cancelId, true);
  box.element.classList.add('qv-message');
  box.element.setAttribute('role', 'alertdialog');
  const icon = document.createElement('span');
  icon.className = 'qv-exclamation';
  icon.textContent = '!';
  icon.setAttribute('aria-hidden', 'true');
  const words = document.createElement('p');
  words.id = 'qv-message-' + token;
  words.textContent = message;
  box.element.setAttribute('aria-describedby', words.id);
  const buttons = document.createElement('div');
  buttons.className = 'qv-buttons';
  for (const answer of [{ id: defaultId, label: 'Retry' }, { id: cancelId, label: 'Cancel' }]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = answer.label;
    button.dataset.id = String(answer.id);
    if (answer.id === defaultId) button.classList.add('qv-default');
    button.addEventListener('click', () => command(token, answer.id));
    box.controls.set(answer.id, button);
    buttons.append(button);
  }
  box.body.append(icon, words, buttons);
  box.focusId = defaultId;
  showBox(box);
}

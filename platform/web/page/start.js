// The page's start: a message while the program loads, and a plain one when
// it cannot start, saying what happened and what to do. It runs before the
// program's loader, so it is in place when the loader fails. It checks first
// that the browser has what the program cannot do without, and it hands the
// loader the program as the page's head compiles it (the site's file as
// index.html asked for it, or the one-file page's own copy), so that every
// way loading can fail, an exception while the scripts load included, ends
// in a message.
import { instantiateProgramWith, onProgramAbort } from './program.js';

const PROGRAM_FILE = 'quorvane.wasm';
// An inline script has no address of its own: the one-file page carries
// the program inside itself and fetches nothing.
const oneFile = !(document.currentScript && document.currentScript.src);
const status = document.getElementById('status');
let started = false;
let failed = false;
// index.html says so itself when this script never ran.
status.dataset.watched = 'true';

const ONE_FILE_HINT = 'Open quorvane.html instead, the one-file edition, which runs from disk and offline; ' +
  'or put this folder on a web server (even ./run web on your own machine) and open it from there.';

function say(title, words) {
  status.classList.add('failed');
  status.setAttribute('role', 'alert');
  status.replaceChildren();
  const heading = document.createElement('h1');
  heading.textContent = title;
  status.append(heading);
  for (const text of words) {
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    status.append(paragraph);
  }
  status.hidden = false;
}

// The first thing the program cannot do without that this browser lacks,
// or null.
function lackedFeature() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return 'WebAssembly';
  if (typeof HTMLDialogElement !== 'function' || typeof HTMLDialogElement.prototype.showModal !== 'function') {
    return 'dialog';
  }
  const canvas = document.createElement('canvas');
  if (typeof canvas.getContext !== 'function' || !canvas.getContext('2d')) return 'canvas';
  return null;
}

const NEWER_BROWSER = 'Open the page in a newer browser: a current Chrome, Edge, Firefox or Safari (on an iPad or ' +
  'an iPhone, iPadOS or iOS 15.4 or later).';
const LACKED = {
  WebAssembly: ['Quorvane is a WebAssembly program, and this browser has no WebAssembly (it may be too old, or ' +
    'WebAssembly may be turned off by a setting or a school\'s policy).',
  NEWER_BROWSER + ' Or ask whoever manages this computer to allow WebAssembly.'],
  dialog: ['Quorvane shows its boxes as dialogs (the HTML dialog element), and this browser has none: it is too ' +
    'old for Quorvane.', NEWER_BROWSER],
  canvas: ['Quorvane draws its display on a canvas, and this browser cannot draw on one (it may be too old, or ' +
    'drawing may be turned off by a setting).', NEWER_BROWSER],
};

// What went wrong, found by asking for the program file once more.
async function diagnose() {
  const lacked = lackedFeature();
  if (lacked) return { kind: 'lacks', feature: lacked };
  if (oneFile) return { kind: 'other' };
  if (location.protocol === 'file:') return { kind: 'disk' };
  if (navigator.onLine === false) return { kind: 'offline' };
  try {
    const response = await fetch(PROGRAM_FILE, { method: 'HEAD', cache: 'no-store' });
    if (response.status === 404 || response.status === 410) return { kind: 'missing', status: response.status };
    if (!response.ok) return { kind: 'refused', status: response.status };
    return { kind: 'other' };
  } catch {
    return { kind: 'offline' };
  }
}

const MESSAGES = {
  lacks: (found) => ['This browser cannot run Quorvane', LACKED[found.feature]],
  disk: () => ['Quorvane cannot start from this folder on disk', [
    'This is the three-file edition (index.html, quorvane.js, quorvane.wasm) opened straight from disk, ' +
    'and browsers refuse to load a program file (' + PROGRAM_FILE + ') from there.', ONE_FILE_HINT]],
  offline: () => ['Quorvane could not be loaded: the network is gone', [
    'The program file (' + PROGRAM_FILE + ') could not be fetched; the connection to the server seems to be ' +
    'down.', 'Check the connection and reload the page. ' + ONE_FILE_HINT]],
  missing: (found) => ['Quorvane\'s program file is missing', [
    'The server has no ' + PROGRAM_FILE + ' beside this page (HTTP ' + found.status + ').',
    'Whoever put Quorvane on this site should copy all three files of the web zip into one folder, ' +
    'or use quorvane.html, which is the whole program in one file.']],
  refused: (found) => ['The server refused Quorvane\'s program file', [
    'The server answered the request for ' + PROGRAM_FILE + ' with HTTP ' + found.status + '.',
    'Whoever runs this site should let it serve that file (as application/wasm), or use quorvane.html, ' +
    'which is the whole program in one file.']],
  other: (found, reason) => ['Quorvane could not start', [
    'The program stopped while starting: ' + reason + '.', 'Reload the page; if that does not help, ' +
    'open it in another browser.']],
};

async function fail(reason) {
  if (started || failed) return;
  failed = true;
  const found = await diagnose();
  const [title, words] = MESSAGES[found.kind](found, String(reason || 'no reason given'));
  say(title, words);
}

// The program, compiled from the moment index.html asked for its file (or
// the one-file page's head held it).
function instantiateFrom(compiled) {
  return (imports, receive) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance), (error) => fail(error && error.message || error));
  };
}

// The loader stops with onAbort on most failures; anything else thrown
// before the program runs (while the scripts load, say) is an error event
// or a rejected promise.
onProgramAbort((what) => { fail(what); });
window.addEventListener('error', (event) => {
  if (!started) fail(event.message || event.error);
});
window.addEventListener('unhandledrejection', (event) => {
  if (!started) fail(event.reason && event.reason.message ? event.reason.message : event.reason);
});
if (lackedFeature()) {
  instantiateProgramWith(() => {});
  fail('the browser lacks ' + lackedFeature());
} else {
  instantiateProgramWith(instantiateFrom(window.QvProgramFile ||
    Promise.reject(new Error('the page did not ask for ' + PROGRAM_FILE))));
}

// The program runs (its display shows, or it has ended): the loading
// message goes.
export function ran() {
  started = true;
  status.hidden = true;
}

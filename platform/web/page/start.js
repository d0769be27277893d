// The page's start: a message while the program loads, and a plain one when
// it cannot start, saying what happened and what to do. It runs before the
// program's loader, so it is in place when the loader fails.
import { onProgramAbort } from './program.js';

const PROGRAM_FILE = 'quorvane.wasm';
// An inline script has no address of its own: the one-file page carries
// the program inside itself and fetches nothing.
const oneFile = !(document.currentScript && document.currentScript.src);
const status = document.getElementById('status');
let started = false;
let failed = false;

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

// What went wrong, found by asking for the program file once more.
async function diagnose() {
  if (typeof WebAssembly !== 'object') return { kind: 'no-webassembly' };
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
  'no-webassembly': () => ['This browser cannot run Quorvane', [
    'Quorvane is a WebAssembly program, and this browser has no WebAssembly (it may be too old, or ' +
    'WebAssembly may be turned off by a setting or a school\'s policy).',
    'Open the page in a current Chrome, Edge, Firefox or Safari, or ask whoever manages this computer ' +
    'to allow WebAssembly.']],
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

// The loader stops with onAbort on most failures; a fetch refused outright
// leaves only a rejected promise.
onProgramAbort((what) => { fail(what); });
window.addEventListener('unhandledrejection', (event) => {
  if (!started) fail(event.reason && event.reason.message ? event.reason.message : event.reason);
});
if (typeof WebAssembly !== 'object') fail('no WebAssembly');
// Browsers refuse to fetch the program file from disk, and a page from
// disk is not told when its own fetch fails: no need to wait for it.
if (!oneFile && location.protocol === 'file:') fail('opened from disk');

// The program runs (its display shows, or it has ended): the loading
// message goes.
export function ran() {
  started = true;
  status.hidden = true;
}

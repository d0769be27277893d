// The page's side of the browser edition, QvPage. It turns the page's input
// into the program's events (keys by their place on the keyboard, each size
// the canvas is given, a box's commands), queues them for the message loop
// and keeps only the latest size of those still waiting; it shows the
// program's pixels on the canvas, measures and renders text in the browser's
// fonts (matchFont picks the largest size that fits the cell asked for), and
// builds the program's boxes as <dialog> elements, keeping each open and
// inside the viewport until the program closes it. Which key goes where is
// decided by the program (Module._qv_route_key, platform/web/PageKeys.cpp).
// It is linked in front of the compiled program, so it shares the program's
// view of its memory (HEAPU8, HEAP32). words.js words the readout and
// screenkeys.js runs the on-screen keys.
var QvPage = (function () {
  'use strict';

  const EVENT_KEY = 1;
  const EVENT_SIZE = 2;
  const EVENT_COMMAND = 3;

  // Virtual keys as the platform numbers them.
  const VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
  const VK_F1 = 0x70;

  // What the program's routing answers (platform/web/PageKeys.h).
  const KEY_TO_WINDOW = 1, KEY_FROM_BROWSER = 2, KEY_CANCELS_BOX = 4, KEY_DEFAULT_OF_BOX = 8;
  const NAMED_KEYS = {
    Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11, Pause: 0x13, CapsLock: 0x14, Escape: 0x1B, Space: 0x20,
    PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: VK_LEFT, ArrowUp: VK_UP,
    ArrowRight: VK_RIGHT, ArrowDown: VK_DOWN, Insert: 0x2D, Delete: 0x2E,
  };

  // The key's place on the keyboard, so a letter is the same key in any layout.
  function virtualKeyOf(event) {
    const code = event.code || '';
    if (code in NAMED_KEYS) return NAMED_KEYS[code];
    let match;
    if ((match = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code))) return VK_F1 + Number(match[1]) - 1;
    if ((match = /^Key([A-Z])$/.exec(code))) return match[1].charCodeAt(0);
    if ((match = /^Digit([0-9])$/.exec(code))) return match[1].charCodeAt(0);
    if ((match = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(match[1]);
    return 0;
  }

  const events = [];
  const dueTimers = new Set();
  let wake = null;
  let displayShown = false;
  let ended = false;

  function wakeUp() {
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  // A new size replaces one still waiting: only the latest size matters.
  function push(event) {
    if (event.kind === EVENT_SIZE) {
      const waiting = events.findIndex((e) => e.kind === EVENT_SIZE);
      if (waiting >= 0) events.splice(waiting, 1);
    }
    events.push(event);
    wakeUp();
  }

  // The program's answer for a key; nothing before the program runs.
  function routeKey(virtualKey, altHeld) {
    return typeof Module._qv_route_key === 'function' ? Module._qv_route_key(virtualKey, altHeld ? 1 : 0) : 0;
  }

  function pushKey(virtualKey, repeated) {
    push({ kind: EVENT_KEY, a: virtualKey, b: repeated ? 1 : 0 });
  }

  // A key the page plays itself (an on-screen key, a link's keys), routed as
  // the keyboard's keys are; whether it went to the program.
  function playKey(virtualKey, repeated) {
    if (!(routeKey(virtualKey, false) & KEY_TO_WINDOW)) return false;
    pushKey(virtualKey, repeated);
    return true;
  }

  // A key a box has already handled (its own Enter or Escape) is not routed
  // again. The browser's default is prevented here, synchronously, when the
  // program keeps the key from it.
  window.addEventListener('keydown', (event) => {
    if (event.defaultPrevented) return;
    const route = routeKey(virtualKeyOf(event), event.altKey);
    if (route & KEY_FROM_BROWSER) event.preventDefault();
    if (route & KEY_TO_WINDOW) pushKey(virtualKeyOf(event), event.repeat);
    const box = topBox();
    if (box && (route & KEY_CANCELS_BOX)) command(box.token, box.cancelId);
    if (box && box.defaultId && (route & KEY_DEFAULT_OF_BOX)) command(box.token, box.defaultId);
  });

  const app = document.getElementById('app');
  const client = document.getElementById('client');
  const canvas = document.getElementById('display');
  const context = canvas.getContext('2d');

  // The canvas's own size for the room the page leaves it (QvScreen decides).
  function roomForCanvas() {
    const box = client.getBoundingClientRect();
    return QvScreen.canvasSizeFor(Math.max(0, Math.floor(box.width)), Math.max(0, Math.floor(box.height)), canvas);
  }

  function refit() {
    if (displayShown && !ended) {
      const [width, height] = roomForCanvas();
      push({ kind: EVENT_SIZE, a: width, b: height });
    }
  }
  new ResizeObserver(refit).observe(client);
  window.addEventListener('qv-refit', refit);

  // One ImageData over the program's RGBA copy of the canvas, made again only
  // when the copy moves or the memory grows.
  let image = null;

  const timers = new Map();
  let lastTimer = 0;

  const textCanvas = new OffscreenCanvas(64, 64);
  const text = textCanvas.getContext('2d', { willReadFrequently: true });
  const fonts = [];

  function setFont(css) {
    text.font = css;
    return text.measureText('Hg');
  }

  const boxes = new Map();
  const openBoxes = []; // the boxes shown, the last on top

  function command(token, id) {
    push({ kind: EVENT_COMMAND, a: id, b: token });
  }

  function topBox() {
    return openBoxes.length > 0 ? openBoxes[openBoxes.length - 1] : null;
  }

  // A box of the program's: a <dialog> named by `name`, with a caption bar
  // whose close control gives the cancel command. Enter gives a button's
  // command and Escape the cancel command; the box closes only when
  // the program says so. Should the browser close it all the same (it does
  // on Escape once the focus has left the box), it is shown again at once.
  function makeBox(token, caption, name, defaultId, cancelId) {
    const element = document.createElement('dialog');
    element.className = 'qv-box';
    element.dataset.token = String(token);
    element.setAttribute('aria-label', name);
    const bar = document.createElement('div');
    bar.className = 'qv-caption';
    const title = document.createElement('span');
    title.textContent = caption;
    const close = document.createElement('button');
    close.className = 'qv-close';
    close.type = 'button';
    close.tabIndex = -1;
    close.title = 'Close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', () => command(token, box.cancelId));
    bar.append(title, close);
    const body = document.createElement('div');
    body.className = 'qv-body';
    element.append(bar, body);
    const box = { token, element, body, controls: new Map(), defaultId, cancelId, focusId: 0, x: 0, y: 0,
      width: 0, height: 0 };
    // Enter on a focused button answers that button, as on the desktop;
    // elsewhere in the box it answers the default button.
    element.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        const focused = event.target instanceof HTMLButtonElement ? Number(event.target.dataset.id) || 0 : 0;
        const answer = focused || box.defaultId;
        if (answer) command(token, answer);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        command(token, box.cancelId);
      }
    });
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

  function addControl(box, id, element, x, y, width, height) {
    element.dataset.id = String(id);
    Object.assign(element.style, { left: x + 'px', top: y + 'px', width: width + 'px', height: height + 'px' });
    box.controls.set(id, element);
    box.body.append(element);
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
    QvScreenKeys.release();
    fitBox(box);
    focusBox(box);
  }

  function reopenBox(box) {
    box.element.showModal();
    fitBox(box);
    focusBox(box);
  }

  return {
    // A key of the on-screen keys, named as the keyboard's `code` names it,
    // routed as the keyboard's keys are.
    screenKey(code, repeated) {
      playKey(virtualKeyOf({ code }), repeated);
    },

    takeEvent(out) {
      const event = events.shift();
      if (!event) return 0;
      HEAP32[out >> 2] = event.a;
      HEAP32[(out >> 2) + 1] = event.b;
      return event.kind;
    },

    takeTimerTick() {
      for (const handle of dueTimers) {
        dueTimers.delete(handle);
        return handle;
      }
      return 0;
    },

    nextWake() {
      if (events.length > 0 || dueTimers.size > 0) return Promise.resolve();
      return new Promise((resolve) => { wake = resolve; });
    },

    // A tick not yet taken is not repeated: the platform keeps one at most.
    startTimer(milliseconds) {
      const handle = ++lastTimer;
      timers.set(handle, setInterval(() => {
        dueTimers.add(handle);
        wakeUp();
      }, milliseconds));
      return handle;
    },

    stopTimer(handle) {
      clearInterval(timers.get(handle));
      timers.delete(handle);
      dueTimers.delete(handle);
    },

    setTitle(caption) {
      document.title = caption;
    },

    showDisplay(out) {
      app.classList.add('shown');
      displayShown = true;
      QvStart.ran();
      QvLink.start((virtualKey) => playKey(virtualKey, false));
      const [width, height] = roomForCanvas();
      HEAP32[out >> 2] = width;
      HEAP32[(out >> 2) + 1] = height;
    },

    sizeCanvas(width, height) {
      canvas.width = width;
      canvas.height = height;
      QvScreen.show(canvas);
      image = null;
    },

    putRectangles(rgba, width, height, rects, count) {
      if (!image || image.width !== width || image.height !== height || image.data.buffer !== HEAPU8.buffer ||
          image.data.byteOffset !== rgba) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      }
      for (let i = 0; i < count; ++i) {
        const r = (rects >> 2) + 4 * i;
        const left = HEAP32[r], top = HEAP32[r + 1], right = HEAP32[r + 2], bottom = HEAP32[r + 3];
        context.putImageData(image, 0, 0, left, top, right - left, bottom - top);
      }
    },

    showEnded() {
      ended = true;
      QvStart.ran();
      app.hidden = true;
      const page = document.getElementById('ended');
      page.hidden = false;
      const again = page.querySelector('button');
      again.addEventListener('click', () => location.reload());
      again.focus();
    },

    // The largest pixel size whose cell (ascent plus descent) is at most the
    // height asked for, as a positive font height asks on the desktop.
    matchFont(families, bold, cellHeight, out) {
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
      HEAP32[out >> 2] = fonts.length - 1;
      HEAP32[(out >> 2) + 1] = ascent;
      HEAP32[(out >> 2) + 2] = ascent + descent;
      HEAP32[(out >> 2) + 3] = Math.round(text.measureText('x').width);
    },

    textWidth(font, string) {
      text.font = fonts[font];
      return Math.round(text.measureText(string).width);
    },

    renderText(font, string, width, height, ascent, out) {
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
      for (let i = 0; i < width * height; ++i) HEAPU8[out + i] = pixels[4 * i + 3];
    },

    // Pixels per 4 horizontal and per 8 vertical dialog units: the average
    // width of the letters and the cell height of the dialog's font.
    dialogBaseUnits(face, points, out) {
      const metrics = setFont(points + 'pt "' + face + '", sans-serif');
      const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';
      HEAP32[out >> 2] = Math.round(text.measureText(letters).width / letters.length);
      HEAP32[(out >> 2) + 1] = Math.round(metrics.fontBoundingBoxAscent) + Math.round(metrics.fontBoundingBoxDescent);
    },

    openDialog(token, caption, name, x, y, width, height, face, points, cancelId) {
      const box = makeBox(token, caption, name, 0, cancelId);
      box.x = x;
      box.y = y;
      box.width = width;
      box.height = height;
      box.element.style.font = points + 'pt "' + face + '", sans-serif';
      Object.assign(box.body.style, { width: width + 'px', height: height + 'px' });
    },

    addButton(token, id, label, x, y, width, height, isDefault) {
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
    },

    addEdit(token, id, label, x, y, width, height, readOnly, verticalScroll, border) {
      const edit = document.createElement('textarea');
      edit.setAttribute('aria-label', label);
      edit.readOnly = Boolean(readOnly);
      edit.spellcheck = false;
      edit.style.overflowY = verticalScroll ? 'scroll' : 'hidden';
      edit.style.border = border ? '1px solid #000' : 'none';
      addControl(boxes.get(token), id, edit, x, y, width, height);
    },

    setControlText(token, id, string) {
      const control = boxes.get(token).controls.get(id);
      if (control instanceof HTMLTextAreaElement) {
        control.value = string;
        control.scrollTop = 0;
        control.setSelectionRange(0, 0);
      } else {
        control.textContent = string;
      }
    },

    focusControl(token, id) {
      const box = boxes.get(token);
      box.focusId = id;
      if (box.element.open) box.controls.get(id).focus();
    },

    showDialog(token) {
      showBox(boxes.get(token));
    },

    closeDialog(token) {
      const box = boxes.get(token);
      const shown = openBoxes.indexOf(box);
      if (shown >= 0) openBoxes.splice(shown, 1);
      if (box.element.open) box.element.close();
      box.element.remove();
      boxes.delete(token);
    },

    openMessageBox(token, message, caption, defaultId, cancelId) {
      const box = makeBox(token, caption, caption, defaultId, cancelId);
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
      // (No destructuring in for-of: the minifier of this Emscripten drops it.)
      for (const answer of [{ id: defaultId, label: 'Retry' }, { id: cancelId, label: 'Cancel' }]) {
        const id = answer.id;
        const label = answer.label;
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = label;
        button.dataset.id = String(id);
        if (id === defaultId) button.classList.add('qv-default');
        button.addEventListener('click', () => command(token, id));
        box.controls.set(id, button);
        buttons.append(button);
      }
      box.body.append(icon, words, buttons);
      box.focusId = defaultId;
      showBox(box);
    },
  };
})();

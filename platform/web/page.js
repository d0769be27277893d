// The page's side of the browser edition, QvPage: the queue of input events
// the message loop waits on, the canvas, text rendered with the browser's
// fonts, the <dialog> elements, the readout and the page shown when the
// program has ended. It is linked in front of the compiled program, so it
// shares the program's view of its memory (HEAPU8, HEAP32). The window
// system (platform/web/Page.cpp) calls it; it decides nothing of its own.
var QvPage = (function () {
  'use strict';

  const EVENT_KEY = 1;
  const EVENT_SIZE = 2;
  const EVENT_COMMAND = 3;

  // Virtual keys as the platform numbers them. The display's own nine keys
  // never reach the browser's handling: F5 would reload the page, F1 open
  // help, F3 open find, and the arrows scroll.
  const VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
  const VK_F1 = 0x70, VK_F5 = 0x74;
  const DISPLAY_KEYS = new Set([VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3, VK_F5]);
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
  let boxesOpen = 0;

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

  // Whether the key went to the program.
  function pushKey(virtualKey, repeated) {
    if (virtualKey !== 0 && displayShown && !ended && boxesOpen === 0) {
      push({ kind: EVENT_KEY, a: virtualKey, b: repeated ? 1 : 0 });
      return true;
    }
    return false;
  }

  // A key with Alt held is a system key, not a key-down for the window
  // procedure, and stays the browser's. While a box is open its keys are
  // its own; only the function keys are still kept from the browser.
  window.addEventListener('keydown', (event) => {
    if (event.altKey) return;
    const virtualKey = virtualKeyOf(event);
    if (boxesOpen > 0) {
      if (virtualKey >= VK_F1 && virtualKey <= VK_F5) event.preventDefault();
      return;
    }
    if (DISPLAY_KEYS.has(virtualKey) && !ended) event.preventDefault();
    pushKey(virtualKey, event.repeat);
  });

  const app = document.getElementById('app');
  const client = document.getElementById('client');
  const canvas = document.getElementById('display');
  const context = canvas.getContext('2d');

  // The on-screen keys send the same virtual keys; they never take the focus,
  // so the keyboard keeps working beside them.
  for (const button of document.querySelectorAll('#keys button[data-vk]')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => pushKey(Number(button.dataset.vk), false));
  }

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

  function command(token, id) {
    push({ kind: EVENT_COMMAND, a: id, b: token });
  }

  // A box of the program's: a <dialog> with a caption bar whose close control
  // gives the cancel command. Enter gives the default button's command and
  // Escape the cancel command; the box closes only when the program says so.
  function makeBox(token, caption, defaultId, cancelId) {
    const element = document.createElement('dialog');
    element.className = 'qv-box';
    element.dataset.token = String(token);
    const bar = document.createElement('div');
    bar.className = 'qv-caption';
    const title = document.createElement('span');
    title.textContent = caption;
    const close = document.createElement('button');
    close.className = 'qv-close';
    close.type = 'button';
    close.tabIndex = -1;
    close.title = 'Close';
    close.textContent = '\u00d7';
    close.addEventListener('click', () => command(token, box.cancelId));
    bar.append(title, close);
    const body = document.createElement('div');
    body.className = 'qv-body';
    element.append(bar, body);
    const box = { element, body, controls: new Map(), defaultId, cancelId, focusId: 0, x: 0, y: 0 };
    element.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        if (box.defaultId) command(token, box.defaultId);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        command(token, box.cancelId);
      }
    });
    element.addEventListener('cancel', (event) => {
      event.preventDefault();
      command(token, box.cancelId);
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

  // The box's position is relative to the canvas, kept within the page.
  function showBox(box) {
    document.body.append(box.element);
    box.element.showModal();
    boxesOpen++;
    const origin = canvas.getBoundingClientRect();
    const size = box.element.getBoundingClientRect();
    const left = Math.max(0, Math.min(origin.left + box.x, window.innerWidth - size.width));
    const top = Math.max(0, Math.min(origin.top + box.y, window.innerHeight - size.height));
    Object.assign(box.element.style, { left: left + 'px', top: top + 'px' });
    const focus = box.controls.get(box.focusId);
    if (focus) focus.focus();
  }

  return {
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
      QvLink.start((virtualKey) => pushKey(virtualKey, false));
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

    showReadout(pulseWidth, pulsePeriod, dutyCycle, hasLevels, averageShare, meterShare) {
      const set = (id, value) => { document.getElementById(id).textContent = value; };
      const decibels = (share) => share > 0 ? (20 * Math.log10(share)).toFixed(1) + ' dB' : '-\u221e dB';
      set('readout-width', pulseWidth.toFixed(2) + ' px');
      set('readout-period', pulsePeriod.toFixed(2) + ' px');
      set('readout-duty', (100 * dutyCycle).toFixed(1) + ' %');
      set('readout-average', hasLevels ? averageShare.toFixed(3) + ' A' : '-');
      set('readout-average-db', hasLevels ? decibels(averageShare) : '-');
      set('readout-meter', hasLevels ? meterShare.toFixed(3) + ' A' : '-');
      set('readout-meter-db', hasLevels ? decibels(meterShare) : '-');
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

    openDialog(token, caption, x, y, width, height, face, points, cancelId) {
      const box = makeBox(token, caption, 0, cancelId);
      box.x = x;
      box.y = y;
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

    addEdit(token, id, x, y, width, height, readOnly, verticalScroll, border) {
      const edit = document.createElement('textarea');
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
      if (box.element.open) {
        box.element.close();
        boxesOpen--;
      }
      box.element.remove();
      boxes.delete(token);
    },

    openMessageBox(token, message, caption, defaultId, cancelId) {
      const box = makeBox(token, caption, defaultId, cancelId);
      box.element.classList.add('qv-message');
      const icon = document.createElement('span');
      icon.className = 'qv-exclamation';
      icon.textContent = '!';
      const words = document.createElement('p');
      words.textContent = message;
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

// Links to a state, QvLink. The page's address carries what the keys have
// set: the traces that are on, the pulse width and period as steps from their
// defaults, and the size factor, as
//   #traces=peak,quasi-peak,average&width=3&period=-2&size=2
// (parts at their defaults are left out). Opening such a link plays the keys
// that lead there, one at a time, so the rules of the keys decide what the
// display reaches; a link the page does not understand is not played at all.
var QvLink = (function () {
  'use strict';

  const VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_F1 = 0x70;
  const TRACES = ['peak', 'quasi-peak', 'average']; // F1, F2, F3
  const STEPS = /^[+-]?[0-9]{1,4}$/;
  const note = document.getElementById('page-note');
  const noteText = document.getElementById('page-note-text');
  const copy = document.getElementById('copy-link');

  let state = { traces: [false, false, false], width: 0, period: 0 };
  let plan = null; // the keys still to play for the link opened
  let pushKey = null;
  let pendingAddress = 0;

  function showNote(text) {
    noteText.textContent = text;
    note.hidden = false;
  }
  document.getElementById('page-note-close').addEventListener('click', () => { note.hidden = true; });

  // The link's parts, or what was not understood in it.
  function parse(fragment) {
    const asked = { traces: [false, false, false], width: 0, period: 0, size: 1 };
    const wrong = [];
    const seen = new Set();
    let params;
    try {
      params = [...new URLSearchParams(fragment)];
    } catch (error) {
      return { asked, wrong: ['the whole link'] };
    }
    // (No destructuring in for-of: the minifier of this Emscripten drops it.)
    for (const pair of params) {
      const name = pair[0];
      const value = pair[1];
      const shown = `"${name}${value === '' ? '' : '=' + value}"`;
      if (seen.has(name)) {
        wrong.push(shown + ' (given twice)');
        continue;
      }
      seen.add(name);
      if (name === 'traces') {
        const names = value === '' ? [] : value.split(',');
        const unknown = names.filter((n) => !TRACES.includes(n));
        if (unknown.length > 0 || new Set(names).size !== names.length) {
          wrong.push(shown);
        } else {
          for (const n of names) asked.traces[TRACES.indexOf(n)] = true;
        }
      } else if (name === 'width' || name === 'period' || name === 'size') {
        if (!STEPS.test(value)) wrong.push(shown);
        else asked[name] = Number(value);
      } else {
        wrong.push(shown);
      }
    }
    return { asked, wrong };
  }

  function address() {
    const parts = [];
    const on = TRACES.filter((_, i) => state.traces[i]);
    if (on.length > 0) parts.push('traces=' + on.join(','));
    if (state.width !== 0) parts.push('width=' + state.width);
    if (state.period !== 0) parts.push('period=' + state.period);
    if (QvScreen.factor() !== 1) parts.push('size=' + QvScreen.factor());
    return location.href.replace(/#.*$/, '') + (parts.length > 0 ? '#' + parts.join('&') : '');
  }

  // One history entry, kept current; written once the keys pause, as a
  // browser slows a page that replaces its address many times a second.
  function writeAddress() {
    clearTimeout(pendingAddress);
    pendingAddress = 0;
    const wanted = address();
    if (wanted !== location.href) history.replaceState(history.state, '', wanted);
  }
  function scheduleAddress() {
    clearTimeout(pendingAddress);
    pendingAddress = setTimeout(writeAddress, 150);
  }
  window.addEventListener('qv-refit', scheduleAddress);

  // The keys that lead from the default display to the state asked for. A
  // longer period goes first and a shorter one last, so the width never waits
  // on the period: each rule holds on the way if it holds at the end.
  function planFor(asked) {
    const groups = [];
    const period = { what: 'period', key: asked.period > 0 ? VK_RIGHT : VK_LEFT, count: Math.abs(asked.period) };
    if (asked.period > 0) groups.push(period);
    groups.push({ what: 'width', key: asked.width > 0 ? VK_UP : VK_DOWN, count: Math.abs(asked.width) });
    if (asked.period < 0) groups.push(period);
    for (let i = 0; i < TRACES.length; ++i) {
      if (asked.traces[i]) groups.push({ what: 'trace', key: VK_F1 + i, count: 1 });
    }
    return { groups: groups.filter((g) => g.count > 0), asked, short: [], before: null };
  }

  function playNext() {
    while (plan.groups.length > 0 && plan.groups[0].count === 0) plan.groups.shift();
    if (plan.groups.length === 0) {
      if (plan.short.length > 0) {
        showNote('The link asked for more than the keys allow on this screen, so the display stops at ' +
          'their limit: ' + plan.short.join('; ') + '.');
      }
      plan = null;
      scheduleAddress();
      return;
    }
    plan.before = { width: state.width, period: state.period };
    plan.groups[0].count--;
    if (!pushKey(plan.groups[0].key)) {
      // A box of the program's is open, or the program has ended.
      plan = null;
      showNote('The link could not be played to its end: the display took no keys.');
      scheduleAddress();
    }
  }

  // A step that moved nothing is a limit: the rest of that group is dropped.
  function afterPlayedKey() {
    const group = plan.groups[0];
    if (group.what !== 'trace' && state[group.what] === plan.before[group.what]) {
      const asked = plan.asked[group.what];
      plan.short.push(`pulse ${group.what} ${state[group.what]} steps of the ${asked} asked for`);
      group.count = 0;
    }
    playNext();
  }

  const opened = parse(location.hash.replace(/^#/, ''));
  if (opened.wrong.length === 0) plan = planFor(opened.asked);
  if (opened.wrong.length > 0) {
    showNote('Part of this link was not understood, so the display starts as it always does. Ignored: ' +
      opened.wrong.join(', ') + '.');
  } else if (!QvScreen.setFactor(opened.asked.size)) {
    const k = Math.min(4, Math.max(1, opened.asked.size));
    QvScreen.setFactor(k);
    showNote(`The link asked for size ${opened.asked.size}; sizes go from 1 to 4, so it is shown at ${k}.`);
  }

  copy.addEventListener('mousedown', (event) => event.preventDefault());
  copy.addEventListener('click', async () => {
    writeAddress();
    const link = location.href;
    try {
      await navigator.clipboard.writeText(link);
      showNote('Link copied: ' + link);
    } catch (error) {
      showNote('Copy this link (the browser did not let the page do it): ' + link);
    }
  });

  return {
    // The display is shown; `push` gives the program a key and says whether
    // it took it.
    start(push) {
      pushKey = push;
    },

    // After each repaint and each key the program handles.
    showKeyState(peak, quasiPeak, average, widthSteps, periodSteps, afterKey) {
      state = { traces: [Boolean(peak), Boolean(quasiPeak), Boolean(average)], width: widthSteps, period: periodSteps };
      if (plan && plan.before && afterKey) {
        afterPlayedKey();
      } else if (plan && plan.before) {
        // A resize while playing puts the pulse back to its defaults: its
        // keys are played again, then the traces not yet switched.
        const again = planFor(plan.asked);
        plan.groups = again.groups.filter((g) => g.what !== 'trace').concat(plan.groups.filter((g) => g.what === 'trace'));
        plan.short = [];
        playNext();
      } else if (plan && !plan.before && pushKey) {
        playNext();
      } else if (!plan) {
        scheduleAddress();
      }
    },

    flush: writeAddress,
  };
})();

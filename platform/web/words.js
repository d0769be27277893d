// The display in words, QvWords: the readout's values with their labels,
// the canvas's accessible description (what it shows, after every command
// and repaint) and one polite live region that says briefly what a command
// changed, and nothing when it changed nothing. The program calls show()
// with its model after each command and repaint (platform/web/Readout.cpp).
var QvWords = (function () {
  'use strict';

  // The traces' flags as the program passes them (platform/web/Page.h).
  const TRACES = [
    { bit: 1, name: 'Peak' },
    { bit: 2, name: 'Quasi-peak' },
    { bit: 4, name: 'Average' },
  ];

  const pixels = (value) => value.toFixed(2) + ' px';
  const percent = (share) => (100 * share).toFixed(1) + ' %';
  const amplitude = (share) => share.toFixed(3) + ' A';

  // One decimal; a level that rounds to zero is "0.0 dB", never "-0.0 dB".
  function decibels(share) {
    if (!(share > 0)) return '-\u221e dB';
    const tenths = Math.round(200 * Math.log10(share));
    return (tenths === 0 ? 0 : tenths / 10).toFixed(1) + ' dB';
  }

  function readoutOf(model) {
    const rows = {
      width: pixels(model.width),
      period: pixels(model.period),
      duty: percent(model.duty),
      average: model.hasLevels ? amplitude(model.average) : '-',
      'average-db': model.hasLevels ? decibels(model.average) : '-',
      mean: model.hasLevels ? amplitude(model.duty) : '-',
      'mean-db': model.hasLevels ? decibels(model.duty) : '-',
      meter: model.hasLevels ? amplitude(model.meter) : '-',
      'meter-db': model.hasLevels ? decibels(model.meter) : '-',
    };
    return rows;
  }

  const OUT_OF_STEP = 'The resize cleared the traces while their keys stayed on; F5 brings them back in step';

  function traceWords(model, trace) {
    if (!(model.on & trace.bit)) return trace.name + ' off.';
    if (!model.hasLevels) return trace.name + ' on.';
    switch (trace.bit) {
      case 1: return 'Peak on: the envelope in red, at the full amplitude A (0.0 dB).';
      case 2: return 'Quasi-peak on: the blue charge-and-discharge curve, its metered value in green at ' +
        amplitude(model.meter) + ' (' + decibels(model.meter) + ').';
      default: return 'Average on: the magenta line at ' + amplitude(model.average) + ' (' +
        decibels(model.average) + '), on whole pixels; the exact mean A \u00b7 w/P is ' + amplitude(model.duty) +
        ' (' + decibels(model.duty) + ').';
    }
  }

  function descriptionOf(model) {
    const parts = ['Five rectangular pulses ' + pixels(model.width) + ' wide, one every ' + pixels(model.period) +
      ', duty cycle ' + percent(model.duty) + '.'];
    for (const trace of TRACES) parts.push(traceWords(model, trace));
    if (model.outOfStep) parts.push(OUT_OF_STEP + '.');
    return parts.join(' ');
  }

  // What changed between two models, briefly; '' when nothing did.
  function changesBetween(before, after) {
    const parts = [];
    for (const trace of TRACES) {
      if ((before.on & trace.bit) !== (after.on & trace.bit)) {
        parts.push(trace.name + ((after.on & trace.bit) ? ' on' : ' off'));
      }
    }
    const widthChanged = before.width !== after.width;
    const periodChanged = before.period !== after.period;
    if (widthChanged && periodChanged) {
      parts.push('Pulse width ' + pixels(after.width) + ', period ' + pixels(after.period) + ', duty cycle ' +
        percent(after.duty));
    } else if (widthChanged) {
      parts.push('Pulse width ' + pixels(after.width) + ', duty cycle ' + percent(after.duty));
    } else if (periodChanged) {
      parts.push('Period ' + pixels(after.period) + ', duty cycle ' + percent(after.duty));
    }
    if (after.outOfStep && !before.outOfStep) parts.push(OUT_OF_STEP);
    return parts.length > 0 ? parts.join('. ') + '.' : '';
  }

  let latest = null; // the model last shown
  let announced = null; // the model the live region last spoke of
  let pending = false;

  // A command and the repaint it causes run in one turn of the page's work:
  // the region speaks once, of both, when that turn is over.
  function announceSoon() {
    if (pending) return;
    pending = true;
    setTimeout(() => {
      pending = false;
      const change = announced ? changesBetween(announced, latest) : '';
      announced = latest;
      document.getElementById('announcement').textContent = change;
    }, 0);
  }

  return {
    show(width, period, duty, hasLevels, average, meter, on, outOfStep) {
      const model = { width, period, duty, hasLevels: Boolean(hasLevels), average, meter, on,
        outOfStep: Boolean(outOfStep) };
      const rows = readoutOf(model);
      // (No destructuring in for-of: the minifier of this Emscripten drops it.)
      for (const id of Object.keys(rows)) document.getElementById('readout-' + id).textContent = rows[id];
      document.getElementById('readout-step').hidden = !model.outOfStep;
      document.getElementById('display-words').textContent = descriptionOf(model);
      latest = model;
      announceSoon();
    },
  };
})();

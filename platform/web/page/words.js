// The display in words: the readout's values, the canvas's description,
// what a command changed and where a key stopped. A model is what the
// program shows after each command and repaint: { width, period, duty,
// drawnWidth, drawnPeriod, hasLevels, average, meter, on, outOfStep }: the
// model's pulse width w, period P and w/P, the pulse as drawn on whole
// pixels, the levels as shares of the pulse amplitude A and `on` the flags
// of the traces that are on.
import { TraceOn, Vk } from './generated/shared.js';

const TRACES = [
  { bit: TraceOn.Peak, name: 'Peak' },
  { bit: TraceOn.QuasiPeak, name: 'Quasi-peak' },
  { bit: TraceOn.Average, name: 'Average' },
];

const pixels = (value) => value.toFixed(2) + ' px';
const wholePixels = (value) => value + ' px';
const percent = (share) => (100 * share).toFixed(1) + ' %';
const amplitude = (share) => share.toFixed(3) + ' A';
const level = (share) => amplitude(share) + ' (' + decibels(share) + ')';

// A share of the amplitude in decibels, to one decimal, and no level at all
// as minus infinity. A level just below the peak is "0.0 dB", never
// "-0.0 dB": the tenths are rounded first, and toFixed writes -0 as 0.
export function decibels(share) {
  if (!(share > 0)) return '-\u221e dB';
  return (Math.round(200 * Math.log10(share)) / 10).toFixed(1) + ' dB';
}

// The pulse as drawn is the model's pulse when w and P are whole pixels.
export function drawnAsModel(model) {
  return model.drawnWidth === model.width && model.drawnPeriod === model.period;
}

const drawnDuty = (model) => (model.drawnPeriod > 0 ? model.drawnWidth / model.drawnPeriod : 0);

// The readout's values by their ids (readout-<id>); '-' where the display
// has no levels.
export function readoutOf(model) {
  const ifLevels = (format, share) => (model.hasLevels ? format(share) : '-');
  return {
    'drawn-width': wholePixels(model.drawnWidth),
    'drawn-period': wholePixels(model.drawnPeriod),
    'drawn-duty': percent(drawnDuty(model)),
    width: pixels(model.width),
    period: pixels(model.period),
    duty: percent(model.duty),
    average: ifLevels(amplitude, model.average),
    'average-db': ifLevels(decibels, model.average),
    mean: ifLevels(amplitude, model.duty),
    'mean-db': ifLevels(decibels, model.duty),
    meter: ifLevels(amplitude, model.meter),
    'meter-db': ifLevels(decibels, model.meter),
  };
}

const OUT_OF_STEP = 'The resize cleared the traces while their keys stayed on; F5 brings them back in step';

function traceWords(model, trace) {
  if (!(model.on & trace.bit)) return trace.name + ' off.';
  if (!model.hasLevels) return trace.name + ' on.';
  switch (trace.bit) {
    case TraceOn.Peak: return 'Peak on: the envelope in red, at the full amplitude A (0.0 dB).';
    case TraceOn.QuasiPeak: return 'Quasi-peak on: the blue charge-and-discharge curve, its metered value in green ' +
      'at ' + level(model.meter) + '.';
    default: return 'Average on: the magenta line at ' + level(model.average) + ', on whole pixels; ' +
      (drawnAsModel(model) ? 'the exact mean A \u00b7 w/P is ' + level(model.duty) + '.'
        : 'the model\'s mean A \u00b7 w/P is ' + level(model.duty) + ', and the pulses as drawn average ' +
          level(drawnDuty(model)) + '.');
  }
}


function pulseWords(model) {
  if (drawnAsModel(model)) {
    return 'Five rectangular pulses ' + pixels(model.width) + ' wide, one every ' + pixels(model.period) +
      ', duty cycle ' + percent(model.duty) + '.';
  }
  return 'Five rectangular pulses drawn ' + wholePixels(model.drawnWidth) + ' wide, one every ' +
    wholePixels(model.drawnPeriod) + ', duty cycle ' + percent(drawnDuty(model)) + '; the detectors\' lines ' +
    'follow the model\'s ' + pixels(model.width) + ' every ' + pixels(model.period) + ', duty cycle ' +
    percent(model.duty) + '.';
}

// What the canvas shows, for its accessible description.
export function descriptionOf(model) {
  const parts = [pulseWords(model)];
  for (const trace of TRACES) parts.push(traceWords(model, trace));
  if (model.outOfStep) parts.push(OUT_OF_STEP + '.');
  return parts.join(' ');
}

// What changed between two models, briefly; '' when nothing did.
export function changesBetween(before, after) {
  const parts = [];
  for (const trace of TRACES) {
    if ((before.on & trace.bit) !== (after.on & trace.bit)) {
      parts.push(trace.name + ((after.on & trace.bit) ? ' on' : ' off'));
    }
  }
  const widthChanged = before.width !== after.width;
  const periodChanged = before.period !== after.period;
  // The drawn values beside the model's, where they differ.
  const drawn = (model, words) => (drawnAsModel(model) ? '' : ' (drawn ' + words + ')');
  const width = pixels(after.width) + drawn(after, wholePixels(after.drawnWidth));
  const period = pixels(after.period) + drawn(after, wholePixels(after.drawnPeriod));
  const duty = 'duty cycle ' + percent(after.duty) + drawn(after, percent(drawnDuty(after)));
  if (widthChanged && periodChanged) {
    parts.push('Pulse width ' + width + ', period ' + period + ', ' + duty);
  } else if (widthChanged) {
    parts.push('Pulse width ' + width + ', ' + duty);
  } else if (periodChanged) {
    parts.push('Period ' + period + ', ' + duty);
  }
  if (after.outOfStep && !before.outOfStep) parts.push(OUT_OF_STEP);
  return parts.length > 0 ? parts.join('. ') + '.' : '';
}

// What an arrow key that moved nothing says: the rule kept the pulse at its
// limit. '' for any other key.
export function limitWords(key, model) {
  switch (key) {
    case Vk.Up: return 'Pulse width at its widest, ' + pixels(model.width) + '.';
    case Vk.Down: return 'Pulse width at its narrowest, ' + pixels(model.width) + '.';
    case Vk.Right: return 'Period at its longest, ' + pixels(model.period) + '.';
    case Vk.Left: return 'Period at its shortest, ' + pixels(model.period) + '.';
    default: return '';
  }
}

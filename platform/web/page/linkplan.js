// What a link to a state says, and the fragment for a state. A link's
// fragment carries the traces that are on, the pulse as a picture that
// holds on any screen, and the size factor:
//   traces=peak,quasi-peak,average&duty=26.00&spacing=4.33&size=1.5
// `duty` is the share of its period the pulse fills and `spacing` the period
// as a share of the display's width, both in percent; the parts at their
// defaults are left out. Links handed out before give the pulse as whole key
// steps from the defaults instead (width=3&period=-2), negative for Down and
// Left; they still open as steps. A state is what the program reports:
// { tracesOn, duty, share, widthSteps, periodSteps }, the traces as bits.
import { TraceOn } from './generated/shared.js';

const TRACES = ['peak', 'quasi-peak', 'average']; // F1, F2, F3
const TRACE_BITS = [TraceOn.Peak, TraceOn.QuasiPeak, TraceOn.Average];
const STEPS = /^[+-]?[0-9]{1,4}$/;
const PERCENT = /^[0-9]{1,3}(\.[0-9]{1,6})?$/;
const FACTOR = /^[0-9](\.[0-9]{1,3})?$/;
// A note quotes this much of each part it ignored, and this many parts.
const EXCERPT_LENGTH = 24;
const PARTS_QUOTED = 3;

function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return null;
  }
}

// A part as typed, in quotes, cut to its first characters when long.
export function quoted(text) {
  const characters = [...text];
  const shown = characters.length > EXCERPT_LENGTH ? characters.slice(0, EXCERPT_LENGTH).join('') + '\u2026' : text;
  return `"${shown}"`;
}

// The ignored parts for a note: the first few, and how many more.
export function listed(ignored) {
  const first = ignored.slice(0, PARTS_QUOTED);
  const more = ignored.length - first.length;
  if (more === 0) {
    return first.length < 2 ? first.join('') : first.slice(0, -1).join(', ') + ' and ' + first[first.length - 1];
  }
  return first.join(', ') + ` and ${more} more`;
}

function tracesOf(value) {
  const names = value === '' ? [] : value.split(',');
  if (names.some((n) => !TRACES.includes(n)) || new Set(names).size !== names.length) return null;
  return names.reduce((bits, n) => bits | TRACE_BITS[TRACES.indexOf(n)], 0);
}

// Takes one part into `asked`; false when its value is not one the part takes.
function take(asked, name, value) {
  if (value === null) return false;
  switch (name) {
    case 'traces': {
      const bits = tracesOf(value);
      if (bits === null) return false;
      asked.tracesOn = bits;
      return true;
    }
    case 'duty':
    case 'spacing':
      if (!PERCENT.test(value) || Number(value) > 100) return false;
      asked[name] = Number(value);
      return true;
    case 'width':
    case 'period':
      if (!STEPS.test(value)) return false;
      if (!asked.steps) asked.steps = { width: 0, period: 0 };
      asked.steps[name] = Number(value);
      return true;
    case 'size':
      if (!FACTOR.test(value)) return false;
      asked.size = Number(value);
      return true;
    default:
      return false;
  }
}

// What the fragment asks for: the traces as bits, the duty cycle and the
// spacing in percent (NaN where not given), or the steps of a link handed
// out before (null where none), and the size factor; and the parts left
// out (`ignored`, each quoted as typed, a plus sign as a plus sign). The
// parts understood are kept whatever else the link holds.
export function parse(fragment) {
  const asked = { tracesOn: 0, duty: NaN, spacing: NaN, steps: null, size: 1 };
  const ignored = [];
  const stepParts = [];
  const seen = new Set();
  for (const part of fragment.split('&')) {
    if (part === '') continue;
    const at = part.indexOf('=');
    const name = decoded(at < 0 ? part : part.slice(0, at));
    const value = at < 0 ? null : decoded(part.slice(at + 1));
    const shown = quoted(decoded(part) ?? part);
    if (name !== null && seen.has(name)) {
      ignored.push(shown + ' (given twice)');
      continue;
    }
    seen.add(name);
    if (!take(asked, name, value)) ignored.push(shown);
    else if (name === 'width' || name === 'period') stepParts.push(shown);
  }
  if (asked.steps && !(Number.isNaN(asked.duty) && Number.isNaN(asked.spacing))) {
    asked.steps = null;
    for (const shown of stepParts) ignored.push(shown + ' (steps, beside a duty cycle or spacing)');
  }
  return { asked, ignored };
}

const percent = (share) => (100 * share).toFixed(2);

// The fragment for a state at a size factor; '' for the default display.
export function fragmentOf(state, factor) {
  const parts = [];
  const on = TRACES.filter((_, i) => state.tracesOn & TRACE_BITS[i]);
  if (on.length > 0) parts.push('traces=' + on.join(','));
  if (state.widthSteps !== 0 || state.periodSteps !== 0) {
    parts.push('duty=' + percent(state.duty), 'spacing=' + percent(state.share));
  }
  if (factor !== 1) parts.push('size=' + factor);
  return parts.join('&');
}

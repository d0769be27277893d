// What a link to a state says, and the keys that lead there. A link's
// fragment carries the traces that are on, the pulse width and period as
// steps from their defaults, and the size factor, as
//   traces=peak,quasi-peak,average&width=3&period=-2&size=2
// with the parts at their defaults left out. A state is
// { traces: [peak, quasi-peak, average], width, period }, each trace true
// when on.
import { Vk } from './generated/shared.js';

const TRACES = ['peak', 'quasi-peak', 'average']; // F1, F2, F3
const STEPS = /^[+-]?[0-9]{1,4}$/;

// The state and size factor the fragment asks for (`asked`), and the parts
// of it that were not understood (`wrong`, each quoted as written).
export function parse(fragment) {
  const asked = { traces: [false, false, false], width: 0, period: 0, size: 1 };
  const wrong = [];
  const seen = new Set();
  let params;
  try {
    params = [...new URLSearchParams(fragment)];
  } catch {
    return { asked, wrong: ['the whole link'] };
  }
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

// The fragment for a state at a size factor; '' for the default display.
export function fragmentOf(state, factor) {
  const parts = [];
  const on = TRACES.filter((_, i) => state.traces[i]);
  if (on.length > 0) parts.push('traces=' + on.join(','));
  if (state.width !== 0) parts.push('width=' + state.width);
  if (state.period !== 0) parts.push('period=' + state.period);
  if (factor !== 1) parts.push('size=' + factor);
  return parts.join('&');
}

// The keys that lead from the default display to the state asked for, in
// groups of one key pressed `count` times, `what` naming what it moves. A
// longer period goes first and a shorter one last, so the width never waits
// on the period: each rule holds on the way if it holds at the end.
export function planFor(asked) {
  const groups = [];
  const period = { what: 'period', key: asked.period > 0 ? Vk.Right : Vk.Left, count: Math.abs(asked.period) };
  if (asked.period > 0) groups.push(period);
  groups.push({ what: 'width', key: asked.width > 0 ? Vk.Up : Vk.Down, count: Math.abs(asked.width) });
  if (asked.period < 0) groups.push(period);
  for (let i = 0; i < TRACES.length; ++i) {
    if (asked.traces[i]) groups.push({ what: 'trace', key: Vk.F1 + i, count: 1 });
  }
  return groups.filter((g) => g.count > 0);
}

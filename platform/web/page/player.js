// The keys the page plays for the user, one at a time, through the same
// routing and queue as a pressed key, so the rules of the keys decide what
// the display reaches: a link's keys, and after a resize the keys back to
// the picture the user had (the same duty cycle, the period the same share
// of the width, the same traces on and in step). The keys are the program's
// core's plan for the display's width (program.js); F5 goes first unless
// the display is already as a repaint leaves it. A resize while keys are
// played starts the plan again for the new width. While a box of the
// program's is open the keys wait; the live region waits for the last one.
//
// The program reports its state after every command and repaint
// (platform/web/KeyState.cpp): { tracesOn, duty, share, widthSteps,
// periodSteps }, and what the report follows.
import { StateReport, Vk } from './generated/shared.js';
import { playKey } from './input.js';
import { closeNote } from './notes.js';
import { planPicture } from './program.js';
import { noteKeyTaken, quieten } from './readout.js';

let state = null; // as last reported
let goal = null; // the picture a resize takes the display back to: { duty, share, tracesOn }
// The keys being played: { source, plan, keys, next, outstanding, pressed },
// `outstanding` while the program has a played key not yet reported,
// `pressed` once a key of the user's came between.
let play = null;
let waiting = null; // a source of keys asked for before the display showed
let settled = () => {};

// A display with no width has no pulse to keep: its picture is the default
// one (NaN asks the core for the defaults).
const pictureOf = (s) => (s.share > 0 ? { duty: s.duty, share: s.share, tracesOn: s.tracesOn }
  : { duty: NaN, share: NaN, tracesOn: s.tracesOn });

// The keys back to the picture the user had, for a resize.
const RETURN = { plan: () => planPicture(goal.duty, goal.share, goal.tracesOn), keepsGoal: true };

export function displayState() {
  return state;
}

// `handler(state)` runs after each report when no keys are being played.
export function whenSettled(handler) {
  settled = handler;
}

function finish() {
  const ended = play;
  play = null;
  if (!ended.source.keepsGoal || ended.pressed) goal = pictureOf(state);
  if (ended.source.done) ended.source.done(ended.plan, state);
  quieten('play', false);
  settled(state);
}

// The next key, unless the program has not yet reported the last one; when
// the routing refuses it (a box is open), the next report tries again.
function advance() {
  if (play.outstanding) return;
  if (play.next >= play.keys.length) {
    finish();
    return;
  }
  if (playKey(play.keys[play.next])) {
    play.next += 1;
    play.outstanding = true;
  }
}

function begin(source) {
  const plan = source.plan();
  const fresh = state.tracesOn === 0 && state.widthSteps === 0 && state.periodSteps === 0;
  play = { source, plan, keys: fresh ? plan.keys : [Vk.F5, ...plan.keys], next: 0,
    outstanding: play ? play.outstanding : false, pressed: play ? play.pressed : false };
  quieten('play', true);
  advance();
}

// A source of keys: { plan() giving the core's plan for the width now,
// done(plan, state) when the last key is reported, keepsGoal }. Played as
// soon as the display shows.
export function startPlay(source) {
  if (state) begin(source);
  else waiting = source;
}

function duringPlay(report, played) {
  if (played && report !== StateReport.Repaint && report !== StateReport.ResizedRepaint) play.outstanding = false;
  if (report === StateReport.ResizedRepaint) begin(play.source);
  else advance();
}

// The program's state after each command and repaint; `report` says what
// it follows (StateReport), with the key and whether the page played it.
export function showDisplayState(tracesOn, duty, share, widthSteps, periodSteps, report, key, played) {
  state = { tracesOn, duty, share, widthSteps, periodSteps };
  if (!goal) goal = pictureOf(state);
  const taken = report === StateReport.Key || report === StateReport.KeyBeforeRepaint;
  const pressed = taken && !played;
  if (pressed) {
    closeNote();
    noteKeyTaken(key);
  }
  if (waiting) {
    const source = waiting;
    waiting = null;
    begin(source);
  } else if (play) {
    if (pressed) play.pressed = true;
    duringPlay(report, Boolean(played));
  } else if (report === StateReport.ResizedRepaint) {
    begin(RETURN);
  } else {
    // Before the repaint of a new size, the pulse and the width do not go
    // together: the repaint's report brings back the picture kept.
    if (pressed && report === StateReport.Key) goal = pictureOf(state);
    settled(state);
  }
}

// The compiled program, as the page's scripts reach it. They are bundled
// into one script that Emscripten places inside the script it generates, so
// they see its Module and its views of the program's memory, HEAP32 and
// HEAPU8. The views are replaced when the memory grows: they are read here
// at each use and never kept.

// Whole numbers written into the program's memory from `address` on, as the
// int32 values of an `int*` the program passed.
export function writeInts(address, ...values) {
  for (let i = 0; i < values.length; ++i) HEAP32[(address >> 2) + i] = values[i];
}

// `count` int32 values of the program's memory from `address` on, valid
// until the program runs again.
export function readInts(address, count) {
  return HEAP32.subarray(address >> 2, (address >> 2) + count);
}

export function memoryBytes() {
  return HEAPU8;
}

// The program's answer for a key (Module._qv_route_key); nothing before the
// program runs.
export function routeKey(virtualKey, altHeld) {
  return typeof Module._qv_route_key === 'function' ? Module._qv_route_key(virtualKey, altHeld ? 1 : 0) : 0;
}

// A plan of the program's core as the program lays it out in its memory:
// the number of keys, whether the width and the period stopped short, then
// the keys.
function readPlan(address) {
  const head = readInts(address, 3);
  const count = head[0];
  const plan = { widthStopped: head[1] !== 0, periodStopped: head[2] !== 0 };
  plan.keys = Array.from(readInts(address + 12, count));
  return plan;
}

// The keys that take the display, just repainted, to the state nearest a
// picture on this screen: the duty cycle and the period as a share of the
// width (NaN keeps a default), and the traces as bits
// (Module._qv_plan_picture).
export function planPicture(dutyCycle, periodShare, tracesOn) {
  return readPlan(Module._qv_plan_picture(dutyCycle, periodShare, tracesOn));
}

// The keys to whole steps from the defaults, as links handed out before
// give them (Module._qv_plan_steps).
export function planSteps(widthSteps, periodSteps, tracesOn) {
  return readPlan(Module._qv_plan_steps(widthSteps, periodSteps, tracesOn));
}

// Called with the reason when the program's loader or the program stops.
export function onProgramAbort(handler) {
  Module.onAbort = handler;
}

// From here on the loader hands the program file to `instantiate(imports,
// receive)` (Module.instantiateWasm), which calls `receive(instance)` once
// the program is instantiated, or never.
export function instantiateProgramWith(instantiate) {
  Module.instantiateWasm = (imports, receive) => {
    instantiate(imports, receive);
    return {};
  };
}

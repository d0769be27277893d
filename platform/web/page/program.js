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

#!/usr/bin/env python3
"""Plants each fault of faults.txt, one at a time, in a scratch copy of the
source tree, builds and runs the suites that can see it there, and reports
which faults the tests caught and which survived.

A fault in the portable core or the native platform layers is tried first
against the native unit tests and the Qt offscreen tests; one they miss is
tried against the Windows suite under Wine, then against the page's suite in
Chromium. A fault in the page's scripts is tried against their unit tests
under Node, then against the page's suite; one in the page's C++ against the
page's suite, one in the Windows layer against the Windows suite. Each suite
keeps one build directory in the scratch tree, reused from fault to fault.

A fault whose text is not found exactly once in its file is reported as an
error, so a table that no longer matches the code is noticed. A survivor
that the table explains (its last column says why no pixel can change) is
listed apart from the others. The exit status is 0 only when every fault
applied and every survivor is explained.

Usage: tools/faults/plant.py [--scratch DIR] [--only N,M,...] [--suites S,...] [--check]
  --check   only checks that every fault's text is found exactly once
  --suites  only these of native, page, wine, web (default: all)
"""
import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

SOURCE = pathlib.Path(__file__).resolve().parents[2]
TABLE = pathlib.Path(__file__).with_name("faults.txt")
SEPARATOR = " ¦ "
TEST_TIMEOUT = 300  # seconds; a fault that hangs a test counts as caught
TARGETS = ["quorvane_unit_tests", "quorvane_qt_tests"]
SUITES = ["native", "page", "wine", "web"]
# The browser tests in Chromium; the other engines run the same stories.
WEB_TESTS = ["-L", "browser", "-E", "BrowserEnginesTest|BrowserFeaturesTest"]


def suites_for(path):
    """The suites that can see a fault in this file, in the order tried."""
    if path.startswith("platform/web/page/"):
        return ["page", "web"]
    if path.startswith("platform/web/") or path.startswith("tools/web/"):
        return ["web"]
    if path.startswith("platform/win32/"):
        return ["wine"]
    if path.startswith("platform/qt/"):
        return ["native"]
    return ["native", "wine", "web"]


def unescape(text):
    return text.replace("\\n", "\n")


def read_table(path):
    faults = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split(SEPARATOR)
        if len(fields) not in (4, 5):
            sys.exit(f"{path}:{number}: expected 4 or 5 fields separated by '¦', found {len(fields)}")
        faults.append({
            "line": number,
            "file": fields[0],
            "find": unescape(fields[1]),
            "replace": unescape(fields[2]),
            "seen": fields[3],
            "why_no_pixel": fields[4] if len(fields) == 5 else "",
        })
    return faults


def tracked_files():
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=SOURCE, check=True,
                            capture_output=True).stdout
    return [name for name in listed.decode().split("\0") if name and (SOURCE / name).is_file()]


def copy_tree(scratch):
    src = scratch / "src"
    for name in tracked_files():
        target = src / name
        target.parent.mkdir(parents=True, exist_ok=True)
        original = SOURCE / name
        if not target.exists() or target.read_bytes() != original.read_bytes():
            shutil.copy2(original, target)
    return src


def count_matches(fault):
    path = SOURCE / fault["file"]
    if not path.is_file():
        return None
    return path.read_text().count(fault["find"])


def run(command, cwd, log, timeout=None):
    with open(log, "a") as out:
        out.write("$ " + " ".join(map(str, command)) + "\n")
        out.flush()
        try:
            return subprocess.run(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            out.write("timed out\n")
            return "timeout"


def configure(src, build, log):
    if (build / "CMakeCache.txt").exists():
        return
    status = run(["cmake", "-S", src, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DQUORVANE_BUILD_APP=ON"],
                 SOURCE, log)
    if status != 0:
        sys.exit(f"configuring the scratch build failed; see {log}")


def build(build_dir, log):
    return run(["nice", "-n", "5", "cmake", "--build", build_dir, "-j2", "--target"] + TARGETS, SOURCE, log)


def configure_preset(src, preset, log):
    """A preset's build inside the scratch tree (src/build/PRESET), tests on;
    the browser tests find their packages through a link to this tree's."""
    modules = src / "node_modules"
    if not modules.exists():
        modules.symlink_to(SOURCE / "node_modules")
    if (src / "build" / preset / "CMakeCache.txt").exists():
        return
    if run(["cmake", "--preset", preset, "-DQUORVANE_BUILD_TESTS=ON"], src, log) != 0:
        sys.exit(f"configuring the scratch {preset} build failed; see {log}")


def build_preset(src, preset, log, targets=None):
    command = ["nice", "-n", "5", "cmake", "--build", "--preset", preset, "-j2"]
    return run(command + (["--target"] + targets if targets else []), src, log)


def ctest(src, preset, selection, log):
    """What caught the fault in a preset's tests, or None."""
    result = subprocess.run(["nice", "-n", "5", "ctest", "--preset", preset, "--output-on-failure"] + selection,
                            cwd=src, capture_output=True, text=True, errors="replace")
    with open(log, "a") as out:
        out.write(f"$ ctest --preset {preset} {' '.join(selection)}\n{result.stdout}{result.stderr}")
    if result.returncode == 0:
        return None
    listed = result.stdout.split("The following tests FAILED:")[-1]
    failed = re.findall(r"^\s*\d+ - (\S+)", listed, flags=re.M)
    return f"{preset} ctest: {', '.join(failed[:3]) or 'failed'}"


def page_unit_tests(src, log):
    """What caught the fault in the page scripts' unit tests under Node, or None."""
    env = dict(os.environ, QUORVANE_PAGE_MODULES=str(src / "build" / "web" / "page-modules"))
    result = subprocess.run(["nice", "-n", "5", "node", "--test", src / "tests" / "web" / "unit"], cwd=src, env=env,
                            capture_output=True, text=True, errors="replace", timeout=TEST_TIMEOUT)
    with open(log, "a") as out:
        out.write(f"$ node --test tests/web/unit\n{result.stdout}{result.stderr}")
    if result.returncode == 0:
        return None
    failed = re.findall(r"^\s*not ok \d+ - (.*)$", result.stdout, flags=re.M)
    return f"page unit tests: {', '.join(failed[:3]) or 'failed'}"


class Suite:
    """Builds a suite for the scratch tree as it stands and runs it: run()
    gives what caught the fault, None, or "DOES NOT BUILD"."""

    def __init__(self, name, src, scratch, log):
        self.name, self.src, self.scratch, self.log = name, src, scratch, log
        self.ready = False

    def prepare(self):
        if self.ready:
            return
        if self.name == "native":
            configure(self.src, self.scratch / "build", self.log)
        elif self.name == "wine":
            configure_preset(self.src, "mingw", self.log)
        else:
            configure_preset(self.src, "web", self.log)
        self.ready = True

    def run(self):
        self.prepare()
        src, log = self.src, self.log
        if self.name == "native":
            if build(self.scratch / "build", log) != 0:
                return "DOES NOT BUILD"
            return run_tests(self.scratch / "build", log)
        if self.name == "page":
            if build_preset(src, "web", log, ["quorvane_page_scripts"]) != 0:
                return "DOES NOT BUILD"
            return page_unit_tests(src, log)
        if self.name == "wine":
            if build_preset(src, "mingw", log) != 0:
                return "DOES NOT BUILD"
            return ctest(src, "mingw", [], log)
        if build_preset(src, "web", log) != 0:
            return "DOES NOT BUILD"
        return ctest(src, "web", WEB_TESTS, log)


def failed_tests(output):
    names = []
    for line in output.splitlines():
        if line.startswith("[  FAILED  ] ") and " tests, listed below" not in line and " test, listed below" not in line:
            name = line[len("[  FAILED  ] "):].split(",")[0].split(" (")[0]
            if name not in names:
                names.append(name)
    return names


def run_tests(build_dir, log):
    """What caught the fault: the first test binary that fails and its failed
    tests, or None."""
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = f"offscreen:configfile={build_dir.parent / 'src' / 'tests' / 'offscreen.json'}"
    for target in TARGETS:
        try:
            result = subprocess.run(["nice", "-n", "5", build_dir / "tests" / target, "--gtest_brief=1"],
                                    cwd=build_dir, env=env, capture_output=True, text=True, errors="replace",
                                    timeout=TEST_TIMEOUT)
            status, output = result.returncode, result.stdout + result.stderr
        except subprocess.TimeoutExpired:
            status, output = "timeout", ""
        with open(log, "a") as out:
            out.write(f"$ {target}\n{output}")
        if status != 0:
            names = failed_tests(output)
            shown = ", ".join(names[:3]) + (f" and {len(names) - 3} more" if len(names) > 3 else "")
            return f"{target} ({status}){': ' + shown if names else ''}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scratch", type=pathlib.Path, default=SOURCE / "build" / "faults")
    parser.add_argument("--only", help="comma-separated fault numbers (1-based, in table order)")
    parser.add_argument("--suites", default=",".join(SUITES), help="comma-separated suites to try")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    faults = read_table(TABLE)
    stale = []
    for number, fault in enumerate(faults, 1):
        found = count_matches(fault)
        if found != 1:
            where = "no such file" if found is None else f"found {found} times"
            stale.append(f"fault {number} (table line {fault['line']}): {fault['file']}: {fault['find']!r}: {where}")
    for message in stale:
        print("ERROR", message)
    if args.check:
        layers = {}
        for fault in faults:
            parts = fault["file"].split("/")
            layer = "/".join(parts[:3] if fault["file"].startswith("platform/web/page/") else
                             parts[:2] if parts[0] == "platform" else parts[:1])
            layers[layer] = layers.get(layer, 0) + 1
        print(f"{len(faults)} faults, {len(stale)} not found exactly once")
        for layer, count in sorted(layers.items()):
            print(f"  {layer}: {count}")
        return 1 if stale else 0

    allowed = args.suites.split(",")
    unknown = [name for name in allowed if name not in SUITES]
    if unknown:
        sys.exit(f"no such suite: {', '.join(unknown)}; the suites are {', '.join(SUITES)}")
    chosen = range(1, len(faults) + 1)
    if args.only:
        chosen = [int(n) for n in args.only.split(",")]

    scratch = args.scratch.resolve()
    scratch.mkdir(parents=True, exist_ok=True)
    log = scratch / "plant.log"
    log.write_text("")
    src = copy_tree(scratch)
    suites = {name: Suite(name, src, scratch, log) for name in SUITES}
    needed = {name for number in chosen for name in suites_for(faults[number - 1]["file"]) if name in allowed}
    for name in SUITES:
        if name in needed and suites[name].run() is not None:
            sys.exit(f"the unplanted tree does not build or pass the {name} suite; see {log}")

    caught, survived, explained, broken = [], [], [], []
    for number in chosen:
        fault = faults[number - 1]
        if any(message.startswith(f"fault {number} ") for message in stale):
            continue
        original = (SOURCE / fault["file"]).read_text()
        target = src / fault["file"]
        started = time.monotonic()
        target.write_text(original.replace(fault["find"], fault["replace"], 1))
        tried = []
        try:
            with open(log, "a") as out:
                out.write(f"\n=== fault {number}: {fault['file']}: {fault['find']!r} -> {fault['replace']!r}\n")
            verdict = None
            for name in (name for name in suites_for(fault["file"]) if name in allowed):
                tried.append(name)
                found = suites[name].run()
                if found == "DOES NOT BUILD":
                    broken.append((number, fault))
                    verdict = f"DOES NOT BUILD ({name})"
                    break
                if found:
                    caught.append((number, fault))
                    verdict = f"caught by {found}"
                    break
            if verdict is None and fault["why_no_pixel"]:
                explained.append((number, fault))
                verdict = f"survived (explained) {'+'.join(tried)}"
            elif verdict is None:
                survived.append((number, fault))
                verdict = f"SURVIVED {'+'.join(tried)}"
        finally:
            target.write_text(original)
        print(f"{number:3d} {fault['file']}: {fault['find']!r} -> {fault['replace']!r}: {verdict}"
              f" [{time.monotonic() - started:.0f} s]", flush=True)

    # Leave the scratch builds as the unplanted tree.
    for name in sorted(needed):
        suites[name].run()
    print(f"\n{len(caught)} caught, {len(survived)} survived, {len(explained)} survived with a reason, "
          f"{len(broken)} did not build, {len(stale)} not found exactly once")
    for number, fault in survived:
        print(f"  survivor {number}: {fault['file']}: {fault['seen']}")
    for number, fault in explained:
        print(f"  explained {number}: {fault['file']}: {fault['why_no_pixel']}")
    return 0 if not survived and not broken and not stale else 1


if __name__ == "__main__":
    sys.exit(main())

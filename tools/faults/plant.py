#!/usr/bin/env python3
"""Plants each fault of faults.txt, one at a time, in a scratch copy of the
source tree, builds the native unit tests and the Qt offscreen tests there
(one build directory, reused from fault to fault), runs them, and reports
which faults the tests caught and which survived.

A fault whose text is not found exactly once in its file is reported as an
error, so a table that no longer matches the code is noticed. A survivor
that the table explains (its last column says why no pixel can change) is
listed apart from the others. The exit status is 0 only when every fault
applied and every survivor is explained.

Usage: tools/faults/plant.py [--scratch DIR] [--only N,M,...] [--check]
  --check   only checks that every fault's text is found exactly once
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import time

SOURCE = pathlib.Path(__file__).resolve().parents[2]
TABLE = pathlib.Path(__file__).with_name("faults.txt")
SEPARATOR = " ¦ "
TEST_TIMEOUT = 300  # seconds; a fault that hangs a test counts as caught
TARGETS = ["quorvane_unit_tests", "quorvane_qt_tests"]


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
        print(f"{len(faults)} faults, {len(stale)} not found exactly once")
        return 1 if stale else 0

    chosen = range(1, len(faults) + 1)
    if args.only:
        chosen = [int(n) for n in args.only.split(",")]

    scratch = args.scratch.resolve()
    scratch.mkdir(parents=True, exist_ok=True)
    log = scratch / "plant.log"
    log.write_text("")
    src = copy_tree(scratch)
    build_dir = scratch / "build"
    configure(src, build_dir, log)
    if build(build_dir, log) != 0 or run_tests(build_dir, log) is not None:
        sys.exit(f"the unplanted tree does not build or pass its tests; see {log}")

    caught, survived, explained, broken = [], [], [], []
    for number in chosen:
        fault = faults[number - 1]
        if any(message.startswith(f"fault {number} ") for message in stale):
            continue
        original = (SOURCE / fault["file"]).read_text()
        target = src / fault["file"]
        started = time.monotonic()
        target.write_text(original.replace(fault["find"], fault["replace"], 1))
        try:
            with open(log, "a") as out:
                out.write(f"\n=== fault {number}: {fault['file']}: {fault['find']!r} -> {fault['replace']!r}\n")
            if build(build_dir, log) != 0:
                broken.append((number, fault))
                verdict = "DOES NOT BUILD"
            else:
                failed = run_tests(build_dir, log)
                if failed:
                    caught.append((number, fault))
                    verdict = f"caught by {failed}"
                elif fault["why_no_pixel"]:
                    explained.append((number, fault))
                    verdict = "survived (explained)"
                else:
                    survived.append((number, fault))
                    verdict = "SURVIVED"
        finally:
            target.write_text(original)
        print(f"{number:3d} {fault['file']}: {fault['find']!r} -> {fault['replace']!r}: {verdict}"
              f" [{time.monotonic() - started:.0f} s]", flush=True)

    # Leave the scratch build as the unplanted tree.
    build(build_dir, log)
    print(f"\n{len(caught)} caught, {len(survived)} survived, {len(explained)} survived with a reason, "
          f"{len(broken)} did not build, {len(stale)} not found exactly once")
    for number, fault in survived:
        print(f"  survivor {number}: {fault['file']}: {fault['seen']}")
    for number, fault in explained:
        print(f"  explained {number}: {fault['file']}: {fault['why_no_pixel']}")
    return 0 if not survived and not broken and not stale else 1


if __name__ == "__main__":
    sys.exit(main())

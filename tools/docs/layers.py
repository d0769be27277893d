#!/usr/bin/env python3
"""Draws the program's libraries and what each links to, from the build's own
target graph, as docs/architecture.svg.

Each of the three builds (the Qt program, the Windows program, the web page)
is configured in build/architecture/ with CMake's --graphviz; the libraries and
programs of all three are drawn together, with the toolkit libraries they
link to directly. Tests, benchmarks, the fuzzer, the test pages and the
warning flags are left out. Needs CMake, Graphviz's dot, the toolchains
./test installs (MinGW-w64, Emscripten), and `npm ci` for the page's bundler,
which the web build's configuration looks for.

    tools/docs/layers.py [--output docs/architecture.svg]
"""
import argparse
import pathlib
import re
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[2]

# Each build's program gets the name a user knows it by.
BUILDS = {
    "linux": "quorvane (Qt program)",
    "mingw": "quorvane.exe (Win32 program)",
    "web": "quorvane.js (web page)",
}

LEFT_OUT = re.compile(r"_tests?$|_test_page|_one_file$|^quorvane_warnings$|^quorvane_session_keeper$"
                      r"|^quorvane_sanitizers$|^quorvane_client_probe$|^quorvane-bench$|^quorvane-fuzz$")

NODE = re.compile(r'^\s*"(node\d+)" \[ label = "([^"]+)", shape = (\w+) \];')
EDGE = re.compile(r'^\s*"(node\d+)" -> "(node\d+)".*// (\S+) -> (\S+)$')


def target_graph(preset, scratch):
    """The (name, shape) of every target and the (from, to) of every link in one build."""
    folder = scratch / preset
    dot = scratch / f"{preset}.dot"
    subprocess.run(["cmake", "--preset", preset, "-B", str(folder), "-DQUORVANE_BUILD_TESTS=OFF",
                    f"--graphviz={dot}"], cwd=SOURCE, check=True, stdout=subprocess.DEVNULL)
    shapes, links = {}, set()
    for line in dot.read_text().splitlines():
        if m := NODE.match(line):
            shapes[m.group(2)] = m.group(3)
        elif m := EDGE.match(line):
            links.add((m.group(3), m.group(4)))
    return shapes, links


def ours(name):
    return name.startswith("quorvane") and not LEFT_OUT.search(name)


def layer_graph(scratch):
    """Libraries, programs and toolkits of all builds, and the links between them."""
    kinds, links = {}, set()
    for preset, program in BUILDS.items():
        shapes, edges = target_graph(preset, scratch)
        rename = lambda name: program if name == "quorvane" else name
        for a, b in edges:
            if not ours(a) or (b.startswith("quorvane") and not ours(b)):
                continue
            kinds[rename(a)] = "program" if shapes[a] == "egg" else "library"
            if ours(b):
                kinds[rename(b)] = "program" if shapes[b] == "egg" else "library"
            else:
                kinds.setdefault(b, "toolkit")
            links.add((rename(a), rename(b)))
        for name, shape in shapes.items():
            if ours(name) and shape != "egg":
                kinds.setdefault(name, "library")
    return kinds, links


STYLE = {
    "program": 'shape=box, style="rounded,filled", fillcolor="#dbe8f6"',
    "library": 'shape=box, style=filled, fillcolor="#f4f4f4"',
    "toolkit": 'shape=box, style="dashed"',
}


# The interface library the layers link for the window system; each build
# makes it the backend it has, so its links are drawn dashed.
PLATFORM = "quorvane_platform"


def dot_source(kinds, links):
    lines = ['digraph "Quorvane" {', '  rankdir=TB;', '  node [fontname="Liberation Sans", fontsize=12];',
             '  edge [color="#555555"];']
    for name in sorted(kinds):
        lines.append(f'  "{name}" [{STYLE[kinds[name]]}];')
    for a, b in sorted(links):
        lines.append(f'  "{a}" -> "{b}"{" [style=dashed]" if a == PLATFORM else ""};')
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", type=pathlib.Path, default=SOURCE / "docs" / "architecture.svg")
    parser.add_argument("--scratch", type=pathlib.Path, default=SOURCE / "build" / "architecture")
    args = parser.parse_args()
    args.scratch.mkdir(parents=True, exist_ok=True)
    kinds, links = layer_graph(args.scratch.resolve())
    svg = subprocess.run(["dot", "-Tsvg"], input=dot_source(kinds, links), capture_output=True, text=True,
                         check=True).stdout
    args.output.write_text(svg)
    print(f"{args.output}: {sum(k != 'toolkit' for k in kinds.values())} targets, {len(links)} links")


if __name__ == "__main__":
    sys.exit(main())

# Installs the Debian packages named as arguments that are not installed yet,
# with sudo when not root. Sourced by ./run and ./test.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# libxcb1-dev: on X the Qt program takes keys typed while its dialog opens from
# the X server itself.
BUILD_PACKAGES=(cmake make g++ ccache pkg-config qt6-base-dev libgl-dev libxcb1-dev fonts-liberation fonts-dejavu-core)

# The fuzzer: clang 14 with its runtimes (libFuzzer and the sanitizers), and
# the Qt program's own packages above.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# The Windows program: the MinGW-w64 cross compiler, GoogleTest's sources,
# Wine with its own fonts, and a virtual X server with the tools that drive
# the program and read its screen; icoutils and unzip look inside the zip.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 googletest wine wine64 fonts-wine xvfb xdotool imagemagick icoutils unzip)

# The browser edition: Emscripten (with Node, which runs its tests), the three
# engines its tests run in (Chromium, Firefox ESR, and WebKitGTK's MiniBrowser
# with its WebDriver), a virtual X server with a window manager and xdotool
# for the two that show windows, and the fonts that stand in for Arial.
WEB_PACKAGES=(emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth openbox xdotool fonts-liberation)

# The documentation's commands and pictures: Graphviz draws the layers, the
# benchmarks need Google Benchmark.
DOCS_PACKAGES=(graphviz libbenchmark-dev)

# clang for the fuzzer, with libFuzzer and the sanitizers' runtimes: Debian's
# clang++-14 where it is installed, else the clang++ on the PATH, else what
# QUORVANE_CLANGXX names.
find_program(QUORVANE_CLANGXX NAMES clang++-14 clang++ DOC "clang++ with libFuzzer" REQUIRED)
set(CMAKE_CXX_COMPILER "${QUORVANE_CLANGXX}")

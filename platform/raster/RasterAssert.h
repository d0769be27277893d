// QV_ASSERT(condition, "sentence") checks what the raster code relies on and,
// when it does not hold, says so in the sentence and stops the program. Like
// assert, it is compiled out of release builds (NDEBUG), where neither the
// condition nor the sentence is evaluated; both are still named, so no
// variable or sentence kept for it is left unused.
#pragma once

#ifdef NDEBUG

#define QV_ASSERT(condition, sentence) static_cast<void>(sizeof(static_cast<bool>(condition)) + sizeof(sentence))

#else

#include <cstdio>
#include <cstdlib>

namespace qv {

[[noreturn]] inline void AssertFailed(const char* condition, const char* sentence, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s (%s does not hold)\n", file, line, sentence, condition);
    std::abort();
}

} // namespace qv

#define QV_ASSERT(condition, sentence)                                                                                 \
    ((condition) ? static_cast<void>(0) : ::qv::AssertFailed(#condition, sentence, __FILE__, __LINE__))

#endif

#pragma once

// Marks a function whose loops run by picture or image sizes alone (copying pixel rows, summing
// a ROM), or whose comparisons see only the program's own constants (the INI keys it reads). A
// fuzzing build leaves it out of coverage tracing: its comparisons tell the fuzzer nothing about
// the input and would otherwise take much of each run. Elsewhere it is empty.
#if defined(__clang__)
#define TARNWICK_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define TARNWICK_UNTRACED
#endif

// The same for a loop that only reads a whole buffer from its start to its size, such as a
// checksum: its reads are not checked by AddressSanitizer either.
#if defined(__clang__)
#define TARNWICK_UNTRACED_READS __attribute__((no_sanitize("coverage", "address")))
#else
#define TARNWICK_UNTRACED_READS
#endif

#pragma once
// A benchmark that cannot measure what it is there for ends the program: which benchmark and
// why on stderr, the rows reported before it kept, and a non-zero exit status. It does not
// skip the repetition with SkipWithError: Google Benchmark 1.7 works out the aggregates of a
// repeated benchmark over the repetitions left and crashes when the first one was skipped,
// and a run that ends with fewer rows than it should must not pass for a whole one.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace benchfail {

[[noreturn]] inline void cannotMeasure(const std::string& benchmark, const std::string& why) {
    std::cout.flush();
    std::fflush(stdout);
    std::fprintf(stderr, "%s cannot measure: %s\n", benchmark.c_str(), why.c_str());
    std::fflush(stderr);
    // At once: the program's windows and its database connections are still up.
    std::_Exit(1);
}

}  // namespace benchfail

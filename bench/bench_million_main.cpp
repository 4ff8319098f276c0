// Stand-alone runner of the million-file case (bench/run-bench.sh runs it in a
// process of its own after the main benchmark, so that its peak working set
// is its own).
#include <windows.h>

#include <cstdio>

#include "bench/bench_million.h"

int main() {
    if (GetLogicalDrives() != (1u << 2)) {  // a prefix of run-bench.sh has drive C: only
        std::printf("refusing to run: drives other than C: are present (use run-bench.sh)\n");
        return 2;
    }
    return BenchMillion();
}

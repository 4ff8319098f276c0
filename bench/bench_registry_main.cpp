// Stand-alone runner of the registry half of the benchmark (see
// bench/run-bench.sh <build dir> bench_registry); the combined benchmark calls BenchRegistry() itself.
#include "bench/bench_registry.h"

int main() { return BenchRegistry(); }

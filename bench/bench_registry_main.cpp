// Stand-alone runner of the registry half of the benchmark (see
// run-bench-registry.sh); the combined benchmark calls BenchRegistry() itself.
#include "bench/bench_registry.h"

int main() { return BenchRegistry(); }

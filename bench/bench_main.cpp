// The benchmark: each half builds its own synthetic data inside the
// throw-away prefix, times the engine against the bare system calls and
// prints its figures. Run it through run-bench.sh, never on a real system.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/bench_details.h"
#include "bench/bench_discovery.h"
#include "bench/bench_files.h"
#include "bench/bench_keeplist.h"
#include "bench/bench_registry.h"

namespace {

// A prefix made by run-bench.sh has drive C: only; any other drive (Wine's
// z:, the host's root) means this is not one.
bool InThrowAwayPrefix() { return GetLogicalDrives() == (1u << 2); }

}  // namespace

// Every half, or only the one named: "files", "keeplist", "registry", "discovery" or "details".
int main(int argc, char** argv) {
    if (!InThrowAwayPrefix()) {
        std::printf("refusing to run: drives other than C: are present (use run-bench.sh)\n");
        return 2;
    }
    const char* only = argc > 1 ? argv[1] : "";
    int failures = 0;
    if (!*only || std::strcmp(only, "files") == 0) failures += BenchFiles() != 0;
    std::fflush(stdout);
    if (!*only || std::strcmp(only, "keeplist") == 0) failures += BenchKeepList() != 0;
    std::fflush(stdout);
    if (!*only || std::strcmp(only, "registry") == 0) failures += BenchRegistry() != 0;
    std::fflush(stdout);
    if (!*only || std::strcmp(only, "discovery") == 0) failures += BenchDiscovery() != 0;
    std::fflush(stdout);
    if (!*only || std::strcmp(only, "details") == 0) failures += BenchDetails() != 0;
    return failures;
}

/*
 * Turns command-line names into benchmark runs, always in the fixed order below, whatever order
 * the arguments come in.
 */
#include "Benchmarks.h"

#include <cstdio>
#include <cstring>

// Runs every benchmark, or those named: highlight, loadsave, flow.
int main(int argc, char** argv) {
    const auto wanted = [&](const char* name) {
        if (argc < 2)
            return true;
        // Exact, case-sensitive match; repeating a name still runs its benchmark once.
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], name) == 0)
                return true;
        return false;
    };
    std::printf("QOR core benchmarks (build type: Release for figures worth reading)\n\n");
    if (wanted("highlight"))
        qor::RunHighlightBenchmark();
    if (wanted("loadsave"))
        qor::RunLoadSaveBenchmark();
    if (wanted("flow"))
        qor::RunFlowBenchmark();
    // An unknown name matches nothing and also ends with 0.
    return 0;
}

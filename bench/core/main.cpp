#include "Benchmarks.h"

#include <cstdio>

int main() {
    std::printf("QOR core benchmarks (build type: Release for figures worth reading)\n\n");
    qor::RunHighlightBenchmark();
    qor::RunLoadSaveBenchmark();
    qor::RunFlowBenchmark();
    return 0;
}

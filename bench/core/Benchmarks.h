#pragma once
// The benchmarks of the story document core. Each prints its own figures; main.cpp
// runs them one after the other.

namespace qor {

// Highlight on a headless control, as a multiple of one memchr pass over the text.
void RunHighlightBenchmark();

// Loading and saving stories (bench/core/LoadSaveBench.cpp):
void RunLoadSaveBenchmark();

// The story's flow and the check's findings on it (bench/core/FlowBench.cpp):
void RunFlowBenchmark();

} // namespace qor

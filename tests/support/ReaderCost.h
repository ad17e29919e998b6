#pragma once

#include <QString>

namespace testsupport {

// What reading one file cost, measured in a process of its own (the helper
// reader_cost beside the test programs), so that nothing that ran before in
// the test's process counts.
struct ReaderCost {
    bool finished = false; // the helper ended by itself, not by a signal
    QString outcome;       // the line the helper printed
    double peakMb = 0;     // its peak resident memory
    double cpuSeconds = 0; // its processor time, user and system
};

// What a test holds one reading to: far above what reading a small file is
// meant to cost (64 MB beyond the process itself, 1 s, which a machine
// under the load of parallel builds stretches to twice that), and far below
// what a reader that keeps what a file declares takes (hundreds of
// megabytes). The figures themselves are the benchmark's
// (bench/platform/reader_cost_bench.cpp).
constexpr double kMostGrowthMb = 128;
constexpr double kMostCpuSeconds = 8;

// The helper's peak memory when it reads nothing (measured once).
double helperBaselineMb();

// Reads `file` with `reader` (see tests/cost/reader_cost.cpp) in a process
// of its own.
ReaderCost readerCost(const QString& reader, const QString& file);
// Writes a file of the helper's `shape` at `file`; false when it could not.
bool makeCostShape(const QString& shape, const QString& file);

} // namespace testsupport

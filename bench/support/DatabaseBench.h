#pragma once

#include <functional>

namespace benchsupport {

// The main of a benchmark against the database server that tools/run or
// tools/test started: skipped (status 0) without VORPLANDO_DB_HOST, then the
// benchmark library's own arguments, then `run` (which makes its rows, runs
// the benchmarks and prints its figures). A failure prints "<name>: <why>"
// and gives status 1. The caller makes the Qt application first.
int runDatabaseBenchmarks(int argc, char** argv, const char* name,
                          const std::function<void()>& run);

} // namespace benchsupport

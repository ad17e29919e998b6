#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class QElapsedTimer;

namespace benchmark {
class State;
}

namespace benchsupport {

// The main of a benchmark against the database server that tools/run or
// tools/test started: skipped (status 0) without VORPLANDO_DB_HOST, then the
// benchmark library's own arguments, then `run` (which makes its rows, runs
// the benchmarks and prints its figures). A failure prints "<name>: <why>"
// and gives status 1. The caller makes the Qt application first.
int runDatabaseBenchmarks(int argc, char** argv, const char* name,
                          const std::function<void()>& run);

// The seconds since `timer` started: what one iteration adds to the total of
// its timed part, when the iteration also does work that is not ours to time.
double secondsSince(const QElapsedTimer& timer);

// The mean seconds per iteration of each benchmark, under a name of the
// benchmark's choosing, for the figures printed once all have run. A
// benchmark that was filtered out or failed early has no figure.
class MeanSeconds {
public:
    // `totalSeconds` over all of the state's iterations.
    void record(const benchmark::State& state, const std::string& name, double totalSeconds);
    bool has(const std::string& name) const { return seconds_.count(name) != 0; }
    double at(const std::string& name) const { return seconds_.at(name); }
    // Whether both ran and `theirs` took time, so that ours / theirs can be
    // printed.
    bool comparable(const std::string& ours, const std::string& theirs) const {
        return has(ours) && has(theirs) && at(theirs) > 0;
    }
    double ratio(const std::string& ours, const std::string& theirs) const {
        return at(ours) / at(theirs);
    }

private:
    std::map<std::string, double> seconds_;
};

// One piece of timed work: it runs its iterations and gives the seconds it
// timed over all of them (what it does besides, such as checking a result,
// is not counted).
struct TimedWork {
    std::string name;
    int iterations = 5;
    std::function<double(benchmark::State&)> run;
};

// Ours beside its yardstick, by the names of their TimedWork.
struct Comparison {
    std::string ours;
    std::string theirs;
};

// Runs every piece of work once per repetition, all of them in turn within a
// repetition, so that a busy machine weighs on ours and the yardstick alike;
// then prints, for every comparison, each repetition's two figures and their
// ratio.
void runInTurns(int repetitions, const std::vector<TimedWork>& work,
                const std::vector<Comparison>& comparisons);

} // namespace benchsupport

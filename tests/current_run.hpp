// current_run.hpp: the run a test made current, for tests that drive the parts one call at a
// time and reach the run's layers by name; the program passes its run down and keeps none.
#pragma once

#include "driver/run_object.hpp"

// The run a RunScope made current, nullptr outside one.
RunState*& current_run_slot();
inline RunState& this_run() { return *current_run_slot(); }
inline OutputRun& output_run() { return static_cast<OutputRun&>(this_run()); }
inline SymbolsRun& symbols_run() { return static_cast<SymbolsRun&>(this_run()); }
inline M6809Run& m6809_run() { return static_cast<M6809Run&>(this_run()); }
inline DirectivesRun& directives_run() { return static_cast<DirectivesRun&>(this_run()); }
inline FrontRun& front_run() { return static_cast<FrontRun&>(this_run()); }
inline Run& driver_run() { return static_cast<Run&>(this_run()); }

// Makes run the current one until the scope ends, then the one before it again.
class RunScope {
 public:
  explicit RunScope(RunState& run) : previous_(current_run_slot()) { current_run_slot() = &run; }
  ~RunScope() { current_run_slot() = previous_; }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  RunState* previous_;
};

// driver/run_object.hpp: the run object, which owns everything one assembly uses: each layer's
// state (front end down to the run-wide state) and what the driver itself keeps between steps.
#pragma once

#include "front/front_state.hpp"

// One run of the patcher. Create one per run (in a folder of its own when runs may overlap);
// a new object is the state a run starts from, so nothing needs to be reset.
struct Run : FrontRun {
  bool every_output_opened = false;  // set once the image file is open
  int status = 1;                    // the exit status, once the run has ended
  bool ended = false;                // the steps are over: status is final
  int steps_done = 0;                // how far run_next_step() has come
};

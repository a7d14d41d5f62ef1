#pragma once
// The start-up's clock: with BK_STARTUP_PHASES set in the environment, each
// mark logs (at LOG_DEV) the moment a phase of the start-up ended, on the
// system's monotonic clock, so a program watching the game from outside can
// put the phases beside its own measure of the start. Unset, a mark costs one
// test of a flag.
namespace startup_phases {

bool Enabled();
// Milliseconds of CLOCK_MONOTONIC.
double Now();
// "startup phase=NAME end_ms=T": the phase ended at `at` (now when negative).
void Mark(const char* phase, double at = -1);

} // namespace startup_phases

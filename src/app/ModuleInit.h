#pragma once
// Start-up of every module's process-wide state, in one explicit order, instead
// of relying on the order of static constructors across files.
//
// InitializeModules() runs the foundation's steps (in this order: the log files
// and logger masks, the time sources, the event manager), then every step added
// with AddModuleInitStep, in the order they were added. It is idempotent: later
// calls do nothing. Subsystems above the foundation expose their own
// `void Initialize<Name>Module()` and the executable (or a test fixture) adds it
// with AddModuleInitStep before calling InitializeModules; a step added after
// start-up runs at once.
#include <string>

using ModuleInitStep = void (*)();

void AddModuleInitStep(const std::string& name, ModuleInitStep step);
void InitializeModules();
int ModulesInitialized();

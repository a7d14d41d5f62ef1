#pragma once

// Start-up of the resource layer: the manifest loaders are created once, in
// their fixed order. Added to module start-up with
// AddModuleInitStep("resources", InitializeResourcesModule). Idempotent; the
// first manifest walker also runs it.
void InitializeResourcesModule();

#pragma once
// Start-up of the audio module's process-wide state: the configured engine
// ("AUTOMATIC") and the engine-enabled flag. The sound manager itself is made on
// first use, so that the engine starts only when the program first needs sound.
void InitializeAudioModule();

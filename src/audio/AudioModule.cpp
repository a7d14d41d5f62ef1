/*
 * Starts the audio module by resetting the sound manager's module-wide state.
 */
#include "audio/AudioModule.h"

#include "audio/TSoundManager.h"

void InitializeAudioModule() {
    TSoundManager::ResetModule();
}

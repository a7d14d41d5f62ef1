#pragma once
// The window lost without the game's doing: destroyed by another client, or
// the whole X connection broken (server ended, client killed). Shared by the
// window's source files only.
#include <X11/Xlib.h>

class TWindow;

// Xlib's default on a broken connection prints and ends the process at
// once, before anything is stored. These hooks record the loss instead;
// Xlib then turns later requests on the dead connection into no-ops.
void InstallConnectionLossHooks(Display* display, TWindow* window);

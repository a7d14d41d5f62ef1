#pragma once
// Start-up of the GUI: creates the manager, which registers its drop listener.
// Added as a module start-up step by the executable.
void InitializeGUIModule();

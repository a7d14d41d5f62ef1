/*
 * Creates the GUI manager by asking for its instance once.
 */
#include "gui/GuiModule.h"

#include "gui/TGUIManager.h"

void InitializeGUIModule() {
    TGUIManager::GetInstance();
}

/*
 * Holds the process-wide table of screens and the current, next and exit links that a screen
 * switch reads and writes. Each link shares ownership, so a screen replaced in the table lives on
 * while a link still names it.
 */
#include "screens/TScreenManager.h"

#include <cctype>

#include "platform/os/OsProcess.h"
#include "screens/TScreen.h"

namespace {
int instancesMade = 0;

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

TScreenManager::TScreenManager() {
    // Counts constructions, so a second manager made past GetInstance ends in a fatal error.
    if (++instancesMade > 1)
        os::FatalError("Multiple TScreenManager not allowed");
}

TScreenManager* TScreenManager::GetInstance() {
    // Never destroyed: screens may still be referenced by static objects of other
    // modules while the process ends.
    static TScreenManager* instance = new TScreenManager();
    return instance;
}

void TScreenManager::Set(const std::shared_ptr<TScreen>& screen, const std::string& name) {
    if (!screen)
        return;
    screens[Upper(name.empty() ? screen->GetName() : name)] = screen;
}

std::shared_ptr<TScreen> TScreenManager::Get(const std::string& name) const {
    // Uses find because operator[] would file an empty entry for an unknown name.
    auto it = screens.find(Upper(name));
    return it == screens.end() ? nullptr : it->second;
}

void TScreenManager::SetCurrent(const std::shared_ptr<TScreen>& screen) {
    // Needs both links empty: later switches leave the exit screen alone, and a null screen never
    // becomes it.
    if (!currentScreen && !exitScreen && screen)
        exitScreen = screen;
    currentScreen = screen;
}

void TScreenManager::Clear() {
    screens.clear();
    currentScreen.reset();
    nextScreen.reset();
    exitScreen.reset();
}

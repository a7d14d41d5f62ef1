#pragma once

#include <map>
#include <memory>
#include <string>

class TScreen;

// Keeps the screens by upper-cased name and knows the current, the next and the
// exit screen. Exactly one exists for the whole process.
class TScreenManager {
public:
    static TScreenManager* GetInstance();

    // An empty name files the screen under its own name.
    void Set(const std::shared_ptr<TScreen>& screen, const std::string& name);
    std::shared_ptr<TScreen> Get(const std::string& name) const;
    // The first screen made current also becomes the exit screen unless one is set.
    void SetCurrent(const std::shared_ptr<TScreen>& screen);
    std::shared_ptr<TScreen> GetCurrent() const { return currentScreen; }
    void SetNext(const std::shared_ptr<TScreen>& screen) { nextScreen = screen; }
    std::shared_ptr<TScreen> GetNext() const { return nextScreen; }
    void SetExit(const std::shared_ptr<TScreen>& screen) { exitScreen = screen; }
    std::shared_ptr<TScreen> GetExit() const { return exitScreen; }

    // Drops every screen and link; for tests and for a clean shut-down, so no
    // screen outlives the objects it draws with.
    void Clear();

    std::map<std::string, std::shared_ptr<TScreen>> screens;
    std::shared_ptr<TScreen> currentScreen;
    std::shared_ptr<TScreen> nextScreen;
    std::shared_ptr<TScreen> exitScreen;

private:
    TScreenManager();
    friend struct TScreenManagerTestAccess;
};

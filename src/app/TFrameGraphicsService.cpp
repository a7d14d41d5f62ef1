/*
 * Forwards the spine's graphics calls to the graphics manager, the drawing layer and the window,
 * keeping no state of its own. Clearing, presenting and drawing text are skipped while no window
 * is open, so the loop can run before InitGraphics.
 */
#include "app/TFrameGraphicsService.h"

#include "app/TGraphicsManager.h"
#include "platform/draw2d/Max2D.h"
#include "platform/window/TWindow.h"

int TFrameGraphicsService::SetResolution(int width, int height) {
    // Returns 1 if the size changed; an open window keeps its size until the next InitGraphics.
    return TGraphicsManager::GetInstance()->SetResolution(width, height);
}

int TFrameGraphicsService::SetVSync(int value) {
    return TGraphicsManager::GetInstance()->SetVSync(value);
}

void TFrameGraphicsService::SetHertz(int value) {
    TGraphicsManager::GetInstance()->SetHertz(value);
}

void TFrameGraphicsService::InitGraphics() {
    TGraphicsManager::GetInstance()->InitGraphics();
}

void TFrameGraphicsService::Cls() {
    if (TGraphicsManager::GetInstance()->IsWindowOpen())
        TGraphicsManager::GetInstance()->Cls();
}

void TFrameGraphicsService::Flip(int limitedFPS) {
    if (TGraphicsManager::GetInstance()->IsWindowOpen())
        TGraphicsManager::GetInstance()->Flip(limitedFPS);
}

void TFrameGraphicsService::ToggleFullscreenWindow() {
    TGraphicsManager::GetInstance()->ToggleFullscreenWindow();
}

void TFrameGraphicsService::DrawText(const std::string& text, float x, float y) {
    // Text goes straight to the drawing layer, so the window check has to be made here.
    if (TGraphicsManager::GetInstance()->IsWindowOpen())
        max2d::DrawText(text, x, y);
}

int TFrameGraphicsService::AppTerminate() {
    TWindow& window = TWindow::GetInstance();
    // The request arrives as an event: pump, so a close is seen even in an
    // iteration that did not present a frame.
    if (window.IsOpen())
        window.PollEvents();
    // Read after the pump, so a close request that has just arrived counts in this same iteration.
    return window.AppTerminate() ? 1 : 0;
}

std::string TFrameGraphicsService::EndReason() {
    return TWindow::GetInstance().LossReason();
}

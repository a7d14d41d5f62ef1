/*
 * Passes the spine's input calls on to the mouse and keyboard manager singletons and keeps no
 * state itself, so hits and positions are whatever the managers hold after their last update.
 */
#include "app/TFrameInputService.h"

#include "base/TKeyManager.h"
#include "base/TMouseManager.h"

void TFrameInputService::UpdateMouse() {
    TMouseManager::GetInstance()->Update();
}
void TFrameInputService::UpdateKeyboard() {
    TKeyManager::GetInstance()->Update();
}
int TFrameInputService::IsKeyHit(int key) {
    return TKeyManager::GetInstance()->isHit(key);
}
float TFrameInputService::MouseX() {
    return TMouseManager::GetInstance()->GetX();
}
float TFrameInputService::MouseY() {
    return TMouseManager::GetInstance()->GetY();
}

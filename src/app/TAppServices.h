#pragma once
// The services the spine reaches at run time. Subsystems built later register
// their implementation at start-up; until then a do-nothing default answers.
#include <memory>

#include "app/IGraphicsService.h"
#include "app/IInputService.h"
#include "app/IScreenService.h"

class TAppServices {
public:
    static IGraphicsService& Graphics();
    static IInputService& Input();
    static IScreenService& Screens();

    // nullptr restores the default.
    static void SetGraphics(std::shared_ptr<IGraphicsService> service);
    static void SetInput(std::shared_ptr<IInputService> service);
    static void SetScreens(std::shared_ptr<IScreenService> service);
};

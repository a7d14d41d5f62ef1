#pragma once
// Shared pieces of the GUI suites: a plain widget, a recorder of GUI events,
// and a fixture that drives whole frames with scripted mouse input and a
// clock that only moves when told.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiTestObjects.h"
#include "app/ModuleInit.h"
#include "base/TEventManager.h"
#include "base/TEventSimple.h"
#include "base/TMouseManager.h"
#include "base/TScriptedInput.h"
#include "gui/TGUICoord.h"
#include "gui/TGUIManager.h"
#include "gui/TGUIobject.h"
#include "gui/TTooltipBase.h"

class GuiFixture : public ::testing::Test, public TInputFixtureBase {
protected:
    void SetUp() override {
        InitializeModules();
        mouse = TMouseManager::GetInstance();
        mouse->ResetAll();
        gui().Reset();
        gui().Init();
        TTooltipBase::ResetTypeState();
    }
    void TearDown() override { gui().Reset(); }

    static TGUIManager& gui() { return TGUIManager::GetInstance(); }

    // One update step: input, then the GUI frame for `state`.
    void Frame(int ms = 33, const std::string& state = "test") {
        clock.Advance(ms);
        mouse->Update();
        gui().StartUpdates();
        gui().Update(state);
        gui().EndUpdates();
    }
    void MoveTo(float x, float y) {
        input->x = x;
        input->y = y;
    }
    // Press and release at the pointer; the third frame completes the click.
    void Click(int button = 1) {
        input->Press(button);
        input->Release(button);
        Frame();
        Frame();
        Frame();
    }
    // Frames until the open click series of button 1 has closed.
    void Settle() {
        for (int i = 0; i < 12; ++i)
            Frame();
    }

    TMouseManager* mouse = nullptr;
};

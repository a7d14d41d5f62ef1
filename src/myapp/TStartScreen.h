#pragma once
// The first screen and the one every other screen returns to: the animated
// logo over its own background, the welcome text with the player's name and
// level, the version line, and the five menu buttons.
#include <memory>
#include <string>

#include "base/TEventBase.h"
#include "base/TLowerString.h"
#include "gui/TGUIButton.h"
#include "myapp/TGameScreen.h"
#include "myapp/TVolumePanel.h"

class TStartScreen : public TGameScreen {
public:
    static const TTypeInfo& TypeInfo();
    const TTypeInfo& GetTypeInfo() const override { return TypeInfo(); }

    static constexpr int BUTTON_WIDTH = 400;
    static constexpr int BUTTON_HEIGHT = 50;
    static constexpr int WINDOW_BUTTON_WIDTH = 190;
    // BK_VERSION comes from the top-level CMakeLists.txt, the one place it is set.
    static inline const char* VERSION = "v" BK_VERSION;

    std::shared_ptr<TGUIButton> guiButtonStart;
    std::shared_ptr<TGUIButton> guiButtonProfile;
    std::shared_ptr<TGUIButton> guiButtonFullWindow;
    std::shared_ptr<TGUIButton> guiButtonSmallWindow;
    std::shared_ptr<TGUIButton> guiButtonQuit;
    TLowerString stateName;
    int logoAnimStart = 0;
    int logoAnimTime = 1500;
    float logoScale = 0.0f;
    // The speaker in the corner and its music and effects volumes.
    TVolumePanel volumePanel;

    void Setup() override;
    void PrepareStart() override;
    void Update() override;
    void Render() override;
    void ExtraRender() override {}
    virtual int onClickButtons(const TEventPtr& event);

    // The caption of the start button for a profile at that level.
    static std::string GetStartCaption(int levelNumber);
    // The welcome text; the name is escaped, so it can never change the markup.
    static std::string GetWelcomeText(const std::string& playerName, int levelNumber);
    // The version in gold with its dark shadow line and the credit after it.
    static std::string GetVersionShadowText();
    static std::string GetVersionText();
    // Left edge of the column of buttons for a designed width.
    static int GetButtonColumnX(int designedWidth);
    // Logo scale and alpha `elapsed` ms into an animation of `duration` ms.
    static float GetLogoScale(int elapsed, int duration);
    static float GetLogoAlpha(int elapsed, int duration);

private:
    void CreateButtons();
    void ApplyCaptions();
    std::string _startCaption;
    int _startCaptionLevel = -1;
    // Built once the language is chosen: Render runs every frame.
    std::string _versionShadow;
    std::string _version;
    int _welcomeLevel = -1;
    std::string _welcomeName;
    std::string _welcomeText;
    // The logo in the chosen language, found when the screen starts.
    std::shared_ptr<TSprite> _logo;
};

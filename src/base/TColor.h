#pragma once
// An 8-bit red, green and blue colour with a float alpha. Operations change
// the colour and return it; Create... and Copy give new colours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the drawing layer keeps its current colour. Until the drawing layer
// installs itself (TColor::SetDrawState) a plain in-memory state answers.
class IColorDrawState {
public:
    virtual ~IColorDrawState() = default;
    virtual void SetColor(int r, int g, int b) = 0;
    virtual void SetAlpha(float a) = 0;
    virtual void SetClsColor(int r, int g, int b) = 0;
    virtual void GetColor(int& r, int& g, int& b) = 0;
    virtual float GetAlpha() = 0;
    virtual void GetClsColor(int& r, int& g, int& b) = 0;
};

class TColor : public std::enable_shared_from_this<TColor> {
public:
    int r = 0;
    int g = 0;
    int b = 0;
    float a = 1.0f;

    TColor() = default;
    TColor(int r_, int g_, int b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    TColor(const TColor& o) : std::enable_shared_from_this<TColor>(), r(o.r), g(o.g), b(o.b), a(o.a) {}
    TColor& operator=(const TColor& o);

    static std::shared_ptr<TColor> Create(int r, int g, int b, float a = 1.0f);
    static std::shared_ptr<TColor> CreateGrey(int level, float a = 1.0f);
    static std::shared_ptr<TColor> CreateFromMix(const TColor& c1, const TColor& c2, float f);
    // "red", "green", "blue", "black", "white" (any case) with alpha a; else white, alpha 1.
    static std::shared_ptr<TColor> FromName(const std::string& name, float a = 1.0f);

    // The predefined colours.
    static const TColor& clBlack();
    static const TColor& clWhite();
    static const TColor& clRed();
    static const TColor& clGreen();
    static const TColor& clBlue();

    std::string ToString() const;
    std::shared_ptr<TColor> Copy() const { return std::make_shared<TColor>(*this); }
    TColor& CopyFrom(const TColor* c);

    // Registers this colour (held by a shared_ptr) once, at the end of the list.
    TColor& AddToList();
    static std::shared_ptr<TColor> getFromList(const TColor& c);
    static std::shared_ptr<TColor> getFromListByRGBA(int r, int g, int b, float a);
    static std::vector<std::shared_ptr<TColor>>& List();

    float GetBrightness() const;
    TColor& Mix(const TColor& c, float f);
    TColor& AdjustRelative(float p);
    TColor& AdjustFactor(int n);
    TColor& AdjustSaturationRGB(float p);
    TColor& AdjustSaturation(float p);
    TColor& AdjustBrightness(float p);
    TColor& AdjustAlpha(float v, int absolute);
    TColor& AdjustRGB(int r_, int g_, int b_, int absolute);
    void ToHSL(float& h, float& s, float& l) const;
    TColor& FromHSL(float h, float s, float l);
    void ToHSV(float& h, float& s, float& v) const;
    TColor& FromHSV(float h, float s, float v, float a_);
    TColor& FromInt(uint32_t argb);
    uint32_t ToInt() const;
    std::string ToHex() const;
    TColor& FromHex(const std::string& text);

    void setRGB() const;
    void setCls() const;
    void setRGBA() const;
    TColor& get();
    TColor& getFromClsColor();

    // nullptr restores the in-memory state.
    static void SetDrawState(IColorDrawState* state);
    static IColorDrawState& DrawState();
};

uint32_t ColorAlphaOf(uint32_t argb);
uint32_t ColorRedOf(uint32_t argb);
uint32_t ColorGreenOf(uint32_t argb);
uint32_t ColorBlueOf(uint32_t argb);
uint32_t PackARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b);
// The red value of a grey pixel, else -1.
int GreyLevelOf(uint32_t argb, int fuzzy, int allowTransparent);

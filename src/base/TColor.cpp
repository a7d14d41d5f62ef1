/*
 * Creates, changes, converts and registers colours, and carries them to and from the draw state.
 * The changing methods work in place and return the same object, so calls can be chained; the
 * factories and Copy give separate objects. The channels are public ints that may hold values
 * outside 0..255, so ToInt and ToHex clamp them again on output. Two things are shared by the
 * whole program: the list behind List, and the pointer that DrawState reads to pick between an
 * installed state and the in-memory one.
 */
#include "base/TColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/GeometryText.h"
#include "base/MathHelper.h"
#include "base/StringHelper.h"

namespace {

// Clamps while the value is still a double, so TruncToInt only sees 0..255. A NaN ends up as 0,
// because std::max keeps its first argument when the comparison fails.
int ClampChannel(double v) {
    return MathHelper::TruncToInt(std::min(255.0, std::max(0.0, v)));
}

// The alpha byte: ceil(a x 255) kept inside 0..255, since alpha is not clamped elsewhere.
uint32_t AlphaByte(float a) {
    // Rounding up keeps faint colours visible: an alpha of 0.001 gives 0.255 and so byte 1, and
    // 0.5 gives 127.5 and so 128.
    const double v = std::ceil(static_cast<double>(a) * 255.0);
    // Written as a negated test so that NaN also lands here, before the cast to an unsigned type.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255u : static_cast<uint32_t>(v);
}

// Remembers the last values set, unclamped, so that the set and get methods of TColor work with no
// drawing layer installed. It starts with opaque white as the colour and black as the cls colour.
class TMemoryDrawState : public IColorDrawState {
public:
    void SetColor(int r, int g, int b) override { color = {r, g, b}; }
    void SetAlpha(float a) override { alpha = a; }
    void SetClsColor(int r, int g, int b) override { cls = {r, g, b}; }
    void GetColor(int& r, int& g, int& b) override { r = color[0], g = color[1], b = color[2]; }
    float GetAlpha() override { return alpha; }
    void GetClsColor(int& r, int& g, int& b) override { r = cls[0], g = cls[1], b = cls[2]; }

private:
    std::array<int, 3> color{255, 255, 255};
    std::array<int, 3> cls{0, 0, 0};
    float alpha = 1.0f;
};

// Not owned: whoever installs a state must keep it alive until another one, or nullptr, is set.
IColorDrawState* g_drawState = nullptr;

} // namespace

// Copies the four values only. A colour held by a shared_ptr or registered in the list keeps its
// own identity and ownership.
TColor& TColor::operator=(const TColor& o) {
    r = o.r, g = o.g, b = o.b, a = o.a;
    return *this;
}

std::shared_ptr<TColor> TColor::Create(int r, int g, int b, float a) {
    return std::make_shared<TColor>(r, g, b, a);
}
std::shared_ptr<TColor> TColor::CreateGrey(int level, float a) {
    return Create(level, level, level, a);
}

// Mixes into a copy, so neither c1 nor c2 changes.
std::shared_ptr<TColor> TColor::CreateFromMix(const TColor& c1, const TColor& c2, float f) {
    auto c = c1.Copy();
    c->Mix(c2, f);
    return c;
}

// Each predefined colour is a function-local static, built on first use, so it can be used even
// while other static objects are being initialised. All callers get the same const object and must
// Copy it to change it.
const TColor& TColor::clBlack() {
    static const TColor c(0, 0, 0);
    return c;
}
const TColor& TColor::clWhite() {
    static const TColor c(255, 255, 255);
    return c;
}
const TColor& TColor::clRed() {
    static const TColor c(255, 0, 0);
    return c;
}
const TColor& TColor::clGreen() {
    static const TColor c(0, 255, 0);
    return c;
}
const TColor& TColor::clBlue() {
    static const TColor c(0, 0, 255);
    return c;
}

std::shared_ptr<TColor> TColor::FromName(const std::string& name, float a) {
    const std::string n = StringHelper::ToLowerUnicode(name);
    const TColor* base = nullptr;
    if (n == "red")
        base = &clRed();
    if (n == "green")
        base = &clGreen();
    if (n == "blue")
        base = &clBlue();
    if (n == "black")
        base = &clBlack();
    if (n == "white")
        base = &clWhite();
    // The requested alpha is dropped for an unknown name; only the five known names use it.
    if (!base)
        return Create(255, 255, 255, 1.0f);
    // The alpha goes into a copy, since base points to a constant shared by all callers.
    auto c = base->Copy();
    c->a = a;
    return c;
}

std::string TColor::ToString() const {
    return std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
           geometry_text::Float9(a);
}

// A null source leaves the colour as it is.
TColor& TColor::CopyFrom(const TColor* c) {
    if (c)
        *this = *c;
    return *this;
}

std::vector<std::shared_ptr<TColor>>& TColor::List() {
    static std::vector<std::shared_ptr<TColor>> list;
    return list;
}

TColor& TColor::AddToList() {
    // lock() gives null for a colour on the stack or in a static, as no shared_ptr owns it.
    auto self = weak_from_this().lock();
    if (!self)
        return *this; // only shared colours can be listed
    auto& list = List();
    // Entries are compared by pointer, so the same object moves to the end instead of appearing
    // twice, while two separate colours with equal values both stay.
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    list.push_back(self);
    return *this;
}

// Returns the first match in list order, or null. Alpha is compared exactly, so a computed value
// that differs in its last bit does not match. The result is the registered object itself, so
// changing it changes the list entry.
std::shared_ptr<TColor> TColor::getFromListByRGBA(int r, int g, int b, float a) {
    for (const auto& c : List()) {
        if (c->r == r && c->g == g && c->b == b && c->a == a)
            return c;
    }
    return nullptr;
}

std::shared_ptr<TColor> TColor::getFromList(const TColor& c) {
    return getFromListByRGBA(c.r, c.g, c.b, c.a);
}

// Weighted root of the squared channels on the 0..255 scale. The weights add up to 1, so a grey
// gives its own level, while pure red gives about 139.
float TColor::GetBrightness() const {
    return static_cast<float>(std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b));
}

// Blends linearly from this colour (f = 0) to c (f = 1); f outside that range is clamped. With r =
// 100, c.r = 200 and f = 0.25, the result is 75 + 50 = 125. Alpha is blended too and kept in 0..1.
TColor& TColor::Mix(const TColor& c, float f) {
    const double t = MathHelper::Clamp(f, 0.0f, 1.0f);
    r = ClampChannel(r * (1 - t) + c.r * t);
    g = ClampChannel(g * (1 - t) + c.g * t);
    b = ClampChannel(b * (1 - t) + c.b * t);
    a = static_cast<float>(std::min(1.0, std::max(0.0, a * (1 - t) + c.a * t)));
    return *this;
}

// Scales each channel by 1 + p: with p = 0.5, 100 becomes 150 and 200 stops at 255. Black stays
// black, and the hue can shift once a channel hits the limit.
TColor& TColor::AdjustRelative(float p) {
    r = ClampChannel(r * (1.0 + p));
    g = ClampChannel(g * (1.0 + p));
    b = ClampChannel(b * (1.0 + p));
    return *this;
}

TColor& TColor::AdjustFactor(int n) {
    r = std::clamp(r + n, 0, 255);
    g = std::clamp(g + n, 0, 255);
    b = std::clamp(b + n, 0, 255);
    return *this;
}

// Moves each channel away from the brightness, or towards it for a negative p; p = -1 makes all
// three equal to it. Unlike AdjustSaturation, it does not go through HSL.
TColor& TColor::AdjustSaturationRGB(float p) {
    const double grey = GetBrightness();
    r = ClampChannel(grey + (r - grey) * (1.0 + p));
    g = ClampChannel(grey + (g - grey) * (1.0 + p));
    b = ClampChannel(grey + (b - grey) * (1.0 + p));
    return *this;
}

// Scales the HSL saturation by 1 + p and keeps hue and lightness. A grey has saturation 0 and so
// stays grey for any finite p. Alpha is untouched, as FromHSL writes only the channels.
TColor& TColor::AdjustSaturation(float p) {
    float h, s, l;
    ToHSL(h, s, l);
    return FromHSL(h, MathHelper::Clamp(s * (1.0f + p), 0.0f, 1.0f), l);
}

TColor& TColor::AdjustBrightness(float p) {
    float h, s, l;
    ToHSL(h, s, l);
    return FromHSL(h, s, MathHelper::Clamp(l * (1.0f + p), 0.0f, 1.0f));
}

// Replaces alpha when absolute is nonzero, else adds to it. The result is not clamped here; ToInt
// and ToHex limit it when they make the alpha byte.
TColor& TColor::AdjustAlpha(float v, int absolute) {
    a = absolute ? v : a + v;
    return *this;
}

TColor& TColor::AdjustRGB(int r_, int g_, int b_, int absolute) {
    r = std::clamp(absolute ? r_ : r + r_, 0, 255);
    g = std::clamp(absolute ? g_ : g + g_, 0, 255);
    b = std::clamp(absolute ? b_ : b + b_, 0, 255);
    return *this;
}

TColor& TColor::FromInt(uint32_t argb) {
    r = static_cast<int>(ColorRedOf(argb));
    g = static_cast<int>(ColorGreenOf(argb));
    b = static_cast<int>(ColorBlueOf(argb));
    a = static_cast<float>(ColorAlphaOf(argb)) / 255.0f;
    return *this;
}

// The clamp must come before PackARGB, which only masks: a channel of 256 would otherwise wrap to
// 0 instead of giving 255.
uint32_t TColor::ToInt() const {
    auto ch = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return PackARGB(AlphaByte(a), ch(r), ch(g), ch(b));
}

std::string TColor::ToHex() const {
    char buf[16];
    auto ch = [](int v) { return std::clamp(v, 0, 255); };
    // Alpha is written last, and only when below 1, so an opaque colour gives six digits and
    // others eight. This order differs from ToInt, where alpha is the top byte.
    if (a < 1.0f) {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ch(r), ch(g), ch(b), AlphaByte(a));
    } else {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", ch(r), ch(g), ch(b));
    }
    return buf;
}

// Reads up to four digit pairs as red, green, blue and alpha, after an optional '#'. Components
// without a full pair keep their old value: "#FF8000" sets 255, 128, 0 and leaves alpha alone. A
// pair that does not start as a number gives 0.
TColor& TColor::FromHex(const std::string& text) {
    size_t pos = (!text.empty() && text[0] == '#') ? 1 : 0;
    for (int i = 0; i < 4 && pos + 2 <= text.size(); ++i, pos += 2) {
        const std::string pair = text.substr(pos, 2);
        const int v = static_cast<int>(std::strtol(pair.c_str(), nullptr, 16));
        switch (i) {
        case 0:
            r = v;
            break;
        case 1:
            g = v;
            break;
        case 2:
            b = v;
            break;
        default:
            a = static_cast<float>(v) / 255.0f;
            break;
        }
    }
    return *this;
}

void TColor::SetDrawState(IColorDrawState* state) {
    g_drawState = state;
}

IColorDrawState& TColor::DrawState() {
    // Kept for the whole run, so its values are still there when an installed state is removed.
    // Nothing is copied between the two states on a switch.
    static TMemoryDrawState memory;
    return g_drawState ? *g_drawState : memory;
}

// Leaves the alpha of the draw state as it was; setRGBA sets both.
void TColor::setRGB() const {
    DrawState().SetColor(r, g, b);
}
void TColor::setCls() const {
    DrawState().SetClsColor(r, g, b);
}

void TColor::setRGBA() const {
    DrawState().SetColor(r, g, b);
    DrawState().SetAlpha(a);
}

TColor& TColor::get() {
    DrawState().GetColor(r, g, b);
    a = DrawState().GetAlpha();
    return *this;
}

TColor& TColor::getFromClsColor() {
    DrawState().GetClsColor(r, g, b);
    // The cls colour has no alpha of its own, so the current drawing alpha is used.
    a = DrawState().GetAlpha();
    return *this;
}

uint32_t ColorAlphaOf(uint32_t argb) {
    return (argb >> 24) & 0xFF;
}
uint32_t ColorRedOf(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
uint32_t ColorGreenOf(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
uint32_t ColorBlueOf(uint32_t argb) {
    return argb & 0xFF;
}

uint32_t PackARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

int GreyLevelOf(uint32_t argb, int fuzzy, int allowTransparent) {
    // Only an alpha of exactly 0 counts as transparent; a pixel with alpha 1 is still examined.
    if (ColorAlphaOf(argb) == 0 && !allowTransparent)
        return -1;
    const int r = static_cast<int>(ColorRedOf(argb));
    const int g = static_cast<int>(ColorGreenOf(argb));
    const int b = static_cast<int>(ColorBlueOf(argb));
    // The fuzzy test compares green and blue with red, not with each other, so they may differ by
    // 2: 100, 99, 101 counts as grey and gives 100.
    const bool grey = fuzzy ? (std::abs(r - g) <= 1 && std::abs(r - b) <= 1) : (r == g && r == b);
    return grey ? r : -1;
}

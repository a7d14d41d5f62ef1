/*
 * Checks the translation between X key symbols and the game's key codes, first by a table of known
 * pairs, then by sending each code to a symbol and back.
 */
#include "platform/window/TKeyMap.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

TEST(KeyMap, SymbolsMapToTheGameCodes) {
    struct Case {
        unsigned long sym;
        int code;
    };
    // Several symbols may share a code, as Return and keypad Enter share 13; 0 means the symbol
    // has no code.
    const std::vector<Case> cases = {
        {XK_Escape, 27},   {XK_F12, 123},       {XK_F1, 112},    {XK_a, 65},           {XK_Z, 90},
        {XK_z, 90},        {XK_0, 48},          {XK_9, 57},      {XK_Return, 13},      {XK_KP_Enter, 13},
        {XK_space, 32},    {XK_Left, 37},       {XK_Up, 38},     {XK_Right, 39},       {XK_Down, 40},
        {XK_BackSpace, 8}, {XK_Tab, 9},         {XK_Delete, 46}, {XK_KP_0, 96},        {XK_KP_9, 105},
        {XK_Shift_L, 160}, {XK_Control_R, 163}, {XK_minus, 189}, {XK_underscore, 189}, {XK_question, 191},
        {XK_Prior, 33},    {XK_Next, 34},       {XK_Home, 36},   {XK_End, 35},         {XK_VoidSymbol, 0},
        {XK_Multi_key, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKeyMap::FromKeySym(c.sym), c.code) << std::hex << c.sym;
}

TEST(KeyMap, EveryCodeWithASymbolMapsBackToItself) {
    int mapped = 0;
    for (int code = 1; code < 256; ++code) {
        unsigned long sym = TKeyMap::ToKeySym(code);
        if (sym == 0)
            continue;
        ++mapped;
        // Only this direction can hold for all: Z and z both give 90, so a symbol needn't come
        // back as itself.
        EXPECT_EQ(TKeyMap::FromKeySym(sym), code) << code;
    }
    // Without a minimum the loop would also pass if no code had a symbol at all.
    EXPECT_GT(mapped, 90);
}

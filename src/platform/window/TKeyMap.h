#pragma once
// Maps X key symbols to the game's key codes 1..255 (0 = not a key the game
// knows). The numbering follows the common virtual-key layout: letters are
// their capital ASCII codes, digits their ASCII codes, Escape 27, F1..F12
// 112..123. Both shift states of a key give the same code.
class TKeyMap {
public:
    static constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_PAUSE = 19, KEY_CAPSLOCK = 20,
                         KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_END = 35,
                         KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
                         KEY_INSERT = 45, KEY_DELETE = 46, KEY_0 = 48, KEY_A = 65, KEY_NUM0 = 96,
                         KEY_NUMMULTIPLY = 106, KEY_NUMADD = 107, KEY_NUMSUBTRACT = 109, KEY_NUMDECIMAL = 110,
                         KEY_NUMDIVIDE = 111, KEY_F1 = 112, KEY_F12 = 123, KEY_NUMLOCK = 144,
                         KEY_SCROLLLOCK = 145, KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162,
                         KEY_RCONTROL = 163, KEY_LALT = 164, KEY_RALT = 165, KEY_SEMICOLON = 186,
                         KEY_EQUALS = 187, KEY_COMMA = 188, KEY_MINUS = 189, KEY_PERIOD = 190,
                         KEY_SLASH = 191, KEY_TILDE = 192, KEY_OPENBRACKET = 219, KEY_BACKSLASH = 220,
                         KEY_CLOSEBRACKET = 221, KEY_QUOTES = 222;

    static int FromKeySym(unsigned long keysym);
    // the inverse for the keys that have a symbol, used to inject test input
    static unsigned long ToKeySym(int code);
};

/*
 * Translates between X key symbols and the game's key codes in both directions. Letters, digits,
 * numpad digits and F1 to F12 are contiguous ranges on both sides and are converted by an offset;
 * the remaining keys go through a table that both directions search from the top. Several symbols
 * may share a code, so the way back yields one representative symbol and not necessarily the one
 * that came in.
 */
#include "platform/window/TKeyMap.h"

#include <X11/keysym.h>

namespace {
// One row of the table. Rows may repeat a code, and their order then matters, because ToKeySym
// takes the first row of a code.
struct KeyPair {
    unsigned long sym;
    int code;
};

// keys without a simple ASCII relation
constexpr KeyPair kTable[] = {
    {XK_BackSpace, TKeyMap::KEY_BACKSPACE},
    {XK_Tab, TKeyMap::KEY_TAB},
    {XK_ISO_Left_Tab, TKeyMap::KEY_TAB},
    {XK_Return, TKeyMap::KEY_ENTER},
    {XK_KP_Enter, TKeyMap::KEY_ENTER},
    {XK_Pause, TKeyMap::KEY_PAUSE},
    {XK_Caps_Lock, TKeyMap::KEY_CAPSLOCK},
    {XK_Escape, TKeyMap::KEY_ESCAPE},
    {XK_space, TKeyMap::KEY_SPACE},
    {XK_Prior, TKeyMap::KEY_PAGEUP},
    {XK_Next, TKeyMap::KEY_PAGEDOWN},
    {XK_End, TKeyMap::KEY_END},
    {XK_Home, TKeyMap::KEY_HOME},
    {XK_Left, TKeyMap::KEY_LEFT},
    {XK_Up, TKeyMap::KEY_UP},
    {XK_Right, TKeyMap::KEY_RIGHT},
    {XK_Down, TKeyMap::KEY_DOWN},
    {XK_Insert, TKeyMap::KEY_INSERT},
    {XK_Delete, TKeyMap::KEY_DELETE},
    {XK_KP_Multiply, TKeyMap::KEY_NUMMULTIPLY},
    {XK_KP_Add, TKeyMap::KEY_NUMADD},
    {XK_KP_Subtract, TKeyMap::KEY_NUMSUBTRACT},
    {XK_KP_Decimal, TKeyMap::KEY_NUMDECIMAL},
    {XK_KP_Divide, TKeyMap::KEY_NUMDIVIDE},
    {XK_Num_Lock, TKeyMap::KEY_NUMLOCK},
    {XK_Scroll_Lock, TKeyMap::KEY_SCROLLLOCK},
    {XK_Shift_L, TKeyMap::KEY_LSHIFT},
    {XK_Shift_R, TKeyMap::KEY_RSHIFT},
    {XK_Control_L, TKeyMap::KEY_LCONTROL},
    {XK_Control_R, TKeyMap::KEY_RCONTROL},
    {XK_Alt_L, TKeyMap::KEY_LALT},
    {XK_Alt_R, TKeyMap::KEY_RALT},
    {XK_ISO_Level3_Shift, TKeyMap::KEY_RALT},
    {XK_semicolon, TKeyMap::KEY_SEMICOLON},
    {XK_colon, TKeyMap::KEY_SEMICOLON},
    {XK_equal, TKeyMap::KEY_EQUALS},
    {XK_plus, TKeyMap::KEY_EQUALS},
    {XK_comma, TKeyMap::KEY_COMMA},
    {XK_less, TKeyMap::KEY_COMMA},
    {XK_minus, TKeyMap::KEY_MINUS},
    {XK_underscore, TKeyMap::KEY_MINUS},
    {XK_period, TKeyMap::KEY_PERIOD},
    {XK_greater, TKeyMap::KEY_PERIOD},
    {XK_slash, TKeyMap::KEY_SLASH},
    {XK_question, TKeyMap::KEY_SLASH},
    {XK_grave, TKeyMap::KEY_TILDE},
    {XK_asciitilde, TKeyMap::KEY_TILDE},
    {XK_bracketleft, TKeyMap::KEY_OPENBRACKET},
    {XK_braceleft, TKeyMap::KEY_OPENBRACKET},
    {XK_backslash, TKeyMap::KEY_BACKSLASH},
    {XK_bar, TKeyMap::KEY_BACKSLASH},
    {XK_bracketright, TKeyMap::KEY_CLOSEBRACKET},
    {XK_braceright, TKeyMap::KEY_CLOSEBRACKET},
    {XK_apostrophe, TKeyMap::KEY_QUOTES},
    {XK_quotedbl, TKeyMap::KEY_QUOTES},
    // numpad with Num Lock off
    {XK_KP_Insert, TKeyMap::KEY_NUM0},
    {XK_KP_End, TKeyMap::KEY_NUM0 + 1},
    {XK_KP_Down, TKeyMap::KEY_NUM0 + 2},
    {XK_KP_Next, TKeyMap::KEY_NUM0 + 3},
    {XK_KP_Left, TKeyMap::KEY_NUM0 + 4},
    {XK_KP_Begin, TKeyMap::KEY_NUM0 + 5},
    {XK_KP_Right, TKeyMap::KEY_NUM0 + 6},
    {XK_KP_Home, TKeyMap::KEY_NUM0 + 7},
    {XK_KP_Up, TKeyMap::KEY_NUM0 + 8},
    {XK_KP_Prior, TKeyMap::KEY_NUM0 + 9},
    {XK_KP_Delete, TKeyMap::KEY_NUMDECIMAL},
};
} // namespace

int TKeyMap::FromKeySym(unsigned long sym) {
    // XK_c lies 2 after XK_a and becomes 2 + 65 = 67.
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<int>(sym - XK_a) + KEY_A;
    // Capitals land on the same codes, so a key pressed with Shift and let go without it is still
    // one key.
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<int>(sym - XK_A) + KEY_A;
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<int>(sym - XK_0) + KEY_0;
    // Numpad digits keep codes apart from the digit row: XK_KP_5 gives 96 + 5 = 101, the code the
    // table also gives XK_KP_Begin for the same key with Num Lock off.
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<int>(sym - XK_KP_0) + KEY_NUM0;
    if (sym >= XK_F1 && sym <= XK_F12)
        return static_cast<int>(sym - XK_F1) + KEY_F1;
    for (const KeyPair& p : kTable)
        if (p.sym == sym)
            return p.code;
    // TInput accepts codes from 1 up, so an unknown symbol passed on as 0 is ignored there.
    return 0;
}

// The code ranges tested here do not overlap, so their order is free. Letters come back in lower
// case: XK_A maps to 65, and 65 maps to XK_a.
unsigned long TKeyMap::ToKeySym(int code) {
    if (code >= KEY_A && code < KEY_A + 26)
        return XK_a + static_cast<unsigned long>(code - KEY_A);
    if (code >= KEY_0 && code < KEY_0 + 10)
        return XK_0 + static_cast<unsigned long>(code - KEY_0);
    // Codes 96 to 105 return the digit symbols, so the table's Num Lock off rows for these codes
    // are not reached from here. Likewise 110 finds XK_KP_Decimal before XK_KP_Delete.
    if (code >= KEY_NUM0 && code < KEY_NUM0 + 10)
        return XK_KP_0 + static_cast<unsigned long>(code - KEY_NUM0);
    if (code >= KEY_F1 && code <= KEY_F12)
        return XK_F1 + static_cast<unsigned long>(code - KEY_F1);
    // the first entry of a code is its unshifted symbol
    for (const KeyPair& p : kTable)
        if (p.code == code)
            return p.sym;
    return 0;
}

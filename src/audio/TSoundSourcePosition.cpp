/*
 * Numbers positions from one shared counter, starting at 1, for their GUIDs.
 */
#include "audio/TSoundSourcePosition.h"

int TSoundSourcePosition::_lastID = 0;

TSoundSourcePosition::TSoundSourcePosition() : ID(++_lastID) {}

std::string TSoundSourcePosition::GetGUID() {
    return GetClassIdentifier() + "-" + std::to_string(ID);
}

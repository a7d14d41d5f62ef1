/*
 * Answers questions about a sweet kind by using its id as the row number of one constant table,
 * after IsKind has checked the range.
 */
#include "game/TSweetTypes.h"

#include "resources/TSprite.h"

namespace {

struct Kind {
    const char* key;
    const char* title;
    // Number of the picture in the loading order of the game's sweet files.
    int picture;
};

// Rows must stay in the order of the id constants. The picture number is independent of the id: id
// 2 gives "sweet_5".
const Kind kKinds[TSweetTypes::count] = {
    {"none", "", 0},
    {"lollipop_blue_boodle", "Blue Boodle", 1},
    {"lollipop_red_raspberry", "Red Raspberry", 5},
    {"candy_honey_hunger", "Honey Hunger", 4},
    {"chocolatebar_green_forest_hazelnut", "Green Forest Hazelnut", 7},
    {"candy_pink_pomelo", "Pink Pomelo", 3},
    {"chocolatebar_blue_nougat_bam", "Blue Nougat Bam", 2},
    {"candy_purple_princess", "Purple Princess", 6},
    {"chocolatebar_banana_bugaboo", "Banana Bugaboo", 8},
};

// Guards each table access; NONE and 9 both fail, although GetIndex lets 9 through unchanged.
bool IsKind(int id) {
    return id >= 1 && id < TSweetTypes::count;
}

} // namespace

int TSweetTypes::GetAtIndex(int i) {
    return i > 0 ? i : 0;
}

int TSweetTypes::GetIndex(int id) {
    return (id >= 0 && id <= 9) ? id : 0;
}

std::string TSweetTypes::GetAsString(int id) {
    return IsKind(id) ? kKinds[id].key : "none";
}

std::string TSweetTypes::GetTitle(int id) {
    return IsKind(id) ? kKinds[id].title : "";
}

std::string TSweetTypes::GetSpriteName(int id) {
    return IsKind(id) ? "sweet_" + std::to_string(kKinds[id].picture) : "";
}

std::shared_ptr<TSprite> TSweetTypes::GetSweetSprite(int id) {
    if (!IsKind(id))
        return nullptr;
    return GetSpriteFromRegistry(GetSpriteName(id));
}

#pragma once
// The kinds of sweet, by id, with their keys, titles and pictures.
#include <memory>
#include <string>

class TSprite;

class TSweetTypes {
public:
    static constexpr int NONE = 0;
    static constexpr int LOLLIPOP_BLUE_BOODLE = 1;
    static constexpr int LOLLIPOP_RED_RASPBERRY = 2;
    static constexpr int CANDY_HONEY_HUNGER = 3;
    static constexpr int CHOCOLATEBAR_GREEN_FOREST_HAZELNUT = 4;
    static constexpr int CANDY_PINK_POMELO = 5;
    static constexpr int CHOCOLATEBAR_BLUE_NOUGAT_BAM = 6;
    static constexpr int CANDY_PURPLE_PRINCESS = 7;
    static constexpr int CHOCOLATEBAR_BANANA_BUGABOO = 8;
    // Ids including NONE.
    static constexpr int count = 9;

    // i for i > 0, else 0.
    static int GetAtIndex(int i);
    // id for 0 <= id <= 9, else 0 (stored profiles may hold 9).
    static int GetIndex(int id);
    // "none" for NONE and for every id that is not a kind.
    static std::string GetAsString(int id);
    // The name shown when a kind is introduced; "" for NONE and unknown ids.
    static std::string GetTitle(int id);
    // Registry name of the kind's picture ("sweet_1" .. "sweet_8"); "" for
    // ids that are not kinds.
    static std::string GetSpriteName(int id);
    // The kind's picture from the registry; null for ids that are not kinds.
    static std::shared_ptr<TSprite> GetSweetSprite(int id);
};

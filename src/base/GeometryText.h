#pragma once
// Number texts shared by the geometry and colour types.
#include <string>

namespace geometry_text {

bool IsWhole(double v);
// Nine significant places, decimal point always shown.
std::string Float9(double v);
// An integer text for whole numbers, else Float9.
std::string Number(double v);
// Whole numbers as integers only when every value is whole.
std::string Join(const double* values, int count, const char* separator);

} // namespace geometry_text

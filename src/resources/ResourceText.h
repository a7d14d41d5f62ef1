#pragma once

#include <string>
#include <vector>

// Small text helpers of the resource layer: names, keys and manifest values
// are ASCII words compared without regard to case, and numbers read from
// files never throw or overflow.
namespace ResText {

std::string Lower(const std::string& s);
std::string Upper(const std::string& s);
std::string Trim(const std::string& s);
// Splits at every `sep`; an empty text gives one empty part.
std::vector<std::string> Split(const std::string& s, char sep);
// Leading blanks allowed, trailing characters ignored, a non-number is 0,
// out-of-range values are clamped.
int ToInt(const std::string& s);
double ToDouble(const std::string& s);

} // namespace ResText

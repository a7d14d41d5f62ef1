#pragma once
// Where the tests find the project's data files, and the layout facts the
// pictures must satisfy.
#include <string>

// The project folder (BK_SOURCE_DIR, set by CTest) joined with `relative`.
std::string ProjectPath(const std::string& relative);
bool FileExists(const std::string& path);

// The designed screen the pictures are laid out on.
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

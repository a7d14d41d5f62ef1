#pragma once
// The game's folder for a test run and the files the game leaves in it.
#include <string>

namespace harness {

struct FolderOptions {
    // Link the music tracks into res/sfx (the effects are always there).
    bool music = true;
};

// A fresh folder with config/ (real, writable, the manifests linked in) and
// res/ (linked, or rebuilt from links when pieces are left out); its
// absolute path. Relative names are taken from the test's own folder.
std::string PrepareFolder(const std::string& name, const FolderOptions& options = {});
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Writes the text, creating the folders on the way.
bool WriteFileText(const std::string& path, const std::string& text);
// The value="..." of a `key` element of a stored data file; "" without one.
std::string StoredValue(const std::string& xml, const std::string& key);

} // namespace harness

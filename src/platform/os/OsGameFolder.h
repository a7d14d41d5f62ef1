#pragma once
// Where an installed game keeps its files. Installed under a prefix P, the
// program is P/bin/<name> and its read-only data P/share/<name>/ (res/ and the
// manifests under config/); packaged for Debian, P/games/<name> and
// P/share/games/<name>/. The game always works with relative paths
// ("config/settings.xml", "res/gfx/bg.png", "log.app.txt"), so an installed run
// makes the user's own game folder its working directory and links the
// read-only data into it; a run from the source or a build tree keeps the
// working directory it was started in.
#include <string>

namespace os {

// The read-only data folder P/share/<name> when `exePath` is P/bin/<anything>,
// or P/share/games/<name> when it is P/games/<anything> (where Debian puts
// games), that folder has a res/ folder and P is not a source tree (it has no
// CMakeLists.txt); "" otherwise.
std::string InstalledDataDir(const std::string& exePath, const std::string& name);

// $XDG_DATA_HOME/<name>, or $HOME/.local/share/<name> when XDG_DATA_HOME is
// unset, empty or relative (relative values are ignored, as the base-directory
// rules say); the home folder comes from the password database when HOME is
// unset or relative. "" when no home folder is known.
std::string UserGameFolder(const std::string& name);

// Makes `userDir` (and any missing parents, mode 0700) and links into it:
// res -> dataDir/res and config/<file> -> dataDir/config/<file> for every
// file there, config/ being a real folder of the user's. A link that points
// elsewhere (the prefix moved) is replaced; a real file or folder of the
// user's under one of those names is left alone. False with `error` set when
// the folder or a needed link cannot be made.
bool LinkInstalledData(const std::string& dataDir, const std::string& userDir, std::string& error);

// Called first thing in main, before the log file is created: when this
// executable runs from an installed prefix, makes the user's game folder the
// working directory with the data linked in. Ends the process with a clear
// message when that folder cannot be made, since nothing could be stored.
// Returns 1 when it changed the working directory, 0 when it left it alone.
int EnterGameFolder(const std::string& name);

} // namespace os

#pragma once
// The desktop's folders and file lists that stand in for a phone's media store: the user's music folder
// and the recently used files, as the desktop itself records them (XDG user directories, and the
// recent-files list "recently-used.xbel" that desktop applications share), both read through GLib.
#include <string>
#include <vector>

namespace Platform::DesktopFolders {

// The user's music folder ("XDG_MUSIC_DIR"), or "<home>/Music" when the desktop names none.
std::string Music();
// Where the desktop keeps its recent-files list ("<XDG data home>/recently-used.xbel").
std::string RecentFilesList();
// The local files of a recent-files list (the desktop's when `listPath` is empty), most recently used
// first; empty when there is no list.
std::vector<std::string> RecentFiles(const std::string& listPath = "");
// Reads the XDG settings again (tests that point them at another folder).
void Reload();

}  // namespace Platform::DesktopFolders

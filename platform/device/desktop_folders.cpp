/*
 * Asks GLib for the desktop's music folder and for the local files in a bookmark list. RecentFiles
 * loads the list, turns its URIs into paths, sorts them by last visit and returns the paths alone.
 * Music answers from GLib's cached folder settings, which Reload refreshes.
 */
#include "platform/device/desktop_folders.h"

#include <glib.h>

#include <algorithm>
#include <memory>

#include "platform/core/log.h"

namespace Platform::DesktopFolders {

std::string Music() {
  // GLib owns this string, so it is copied on return and must not be freed.
  if (const gchar* music = g_get_user_special_dir(G_USER_DIRECTORY_MUSIC)) return music;
  return std::string(g_get_home_dir()) + "/Music";
}

std::string RecentFilesList() { return std::string(g_get_user_data_dir()) + "/recently-used.xbel"; }

std::vector<std::string> RecentFiles(const std::string& listPath) {
  const std::string path = listPath.empty() ? RecentFilesList() : listPath;
  std::unique_ptr<GBookmarkFile, decltype(&g_bookmark_file_free)> bookmarks(g_bookmark_file_new(), &g_bookmark_file_free);
  GError* error = nullptr;
  if (!g_bookmark_file_load_from_file(bookmarks.get(), path.c_str(), &error)) {
    // No list is the usual case on a desktop without one; a damaged list is worth a line.
    if (error && error->domain != G_FILE_ERROR) Log::Warning("Recent files ", path, " couldn't be read: ", error->message);
    g_clear_error(&error);
    return {};
  }
  gsize count = 0;
  gchar** uris = g_bookmark_file_get_uris(bookmarks.get(), &count);
  std::vector<std::pair<std::string, gint64>> files;
  for (gsize i = 0; i < count; ++i) {
    gchar* file = g_filename_from_uri(uris[i], nullptr, nullptr);  // null for addresses that are not local files
    if (!file) continue;
    GDateTime* visited = g_bookmark_file_get_visited_date_time(bookmarks.get(), uris[i], nullptr);
    // An entry without a visit time counts as 0, the 1970 epoch, and so sorts behind later dates.
    files.emplace_back(file, visited ? g_date_time_to_unix(visited) : 0);
    g_free(file);
  }
  g_strfreev(uris);
  // The sort is stable, so entries visited in the same second keep the list's order.
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> paths;
  paths.reserve(files.size());
  for (auto& [file, when] : files) paths.push_back(std::move(file));
  return paths;
}

void Reload() { g_reload_user_special_dirs_cache(); }

}  // namespace Platform::DesktopFolders

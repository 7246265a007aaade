#pragma once
// The content system: objects addressed by text keys through the catalogue (content_catalog.h), in local
// bundles of the content folder or in remote bundles fetched from the content server and kept in a cache in
// the persistent-data folder. Every remote bundle is checked against the SHA-256 of the catalogue before it is
// cached or used; a damaged download fails and is not kept, and a damaged cached file is fetched again.
//
// All calls are made on the main thread and return at once; their operations complete during later frames
// (the Content step of the current world). Loaded objects are reference counted: each successful load
// holds one reference until it is released, and an object whose last reference goes is forgotten, so the
// next load of its key makes it anew.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/content/content_catalog.h"
#include "platform/content/content_operation.h"
#include "platform/content/content_worker.h"

namespace Platform {

class WebRequest;

class ContentSystem {
 public:
  struct Settings {
    // Folder holding catalog.json and the local bundles.
    std::string contentPath;
    // Folder where downloaded bundles are kept.
    std::string cachePath;
    // http://, https:// or file:// address of the folder that holds the remote bundles.
    std::string serverUrl;
    // A download that receives nothing for this long fails.
    double stallSeconds = 30;
    // Limit for one whole download; 0 means none.
    double timeoutSeconds = 0;
  };

  // The build's settings: the application's content folder, "ContentCache" in the persistent-data folder, and
  // the server of the build setting "contentServer", by default the folder "content-server" beside the content
  // folder (file://), which the content build fills, so downloads work without a network.
  static Settings DefaultSettings();
  // The one content system, made with the default settings on first use.
  static ContentSystem& Instance();
  // Main thread, once per frame: completes the operations whose work has finished. The world system calls it;
  // code without a frame loop may call it itself.
  static void Poll();

  // Starts over with other settings: running operations fail, loaded objects are forgotten, and the catalogue
  // is read again when next needed.
  void Configure(Settings settings);
  const Settings& GetSettings() const { return _settings; }

  // Reads the catalogue in the background. Later calls return the same operation. Every other call starts
  // it when needed and waits for it.
  std::shared_ptr<ContentOperation> InitializeAsync();
  // True once the catalogue has been read (successfully or not).
  bool IsInitializationDone() const;
  // The catalogue, once read; null before and when it could not be read.
  const ContentCatalog* Catalog() const { return _catalog.get(); }

  // Loads the object behind a key, downloading its remote bundle first when needed. Loads of a key that is
  // loaded or loading share one object.
  std::shared_ptr<ContentLoadOperation> LoadAssetAsync(const std::string& key) { return Load(key, nullptr, ""); }
  // As above, failing when the object is not exactly a T.
  template <typename T> std::shared_ptr<ContentLoadOperation> LoadAssetAsync(const std::string& key) {
    return Load(key, Detail::ContentTypeKey<T>(), LoadedObject::Demangle(typeid(T).name()));
  }
  // The bytes still to download for a key: 0 when its bundle is local or cached and intact.
  std::shared_ptr<ContentSizeOperation> GetDownloadSizeAsync(const std::string& key);
  // Brings the bundle behind a key into the cache (progress follows the download). The operation is kept
  // until it is released.
  std::shared_ptr<ContentDownloadOperation> DownloadDependenciesAsync(const std::string& key);

  // Gives back one reference to a loaded object. False (and logged) for an object the system does not hold.
  bool Release(const LoadedObject& object);
  // Gives back what an operation holds: a load's reference, a download. Releasing twice is logged and ignored.
  void Release(const std::shared_ptr<ContentOperation>& operation);

  // References held on the object of a key (0 when it is not loaded).
  int ReferenceCount(std::string_view key) const;
  // Objects currently loaded.
  size_t LoadedCount() const;
  // Where the cached copy of a remote bundle lives (whether or not it is there).
  std::string CachedBundlePath(const ContentBundleInfo& bundle) const;
  // The address a remote bundle is fetched from.
  std::string RemoteBundleUrl(const ContentBundleInfo& bundle) const;

  ContentSystem(const ContentSystem&) = delete;
  ContentSystem& operator=(const ContentSystem&) = delete;

 private:
  struct Asset {
    bool loaded = false;
    LoadedObject object;
    int references = 0;
    std::vector<std::shared_ptr<ContentLoadOperation>> waiters;
  };
  struct RemoteBundle {
    enum class Phase { Unchecked, Checking, Downloading, Ready } phase = Phase::Unchecked;
    std::vector<std::function<void(bool intact)>> checkWaiters;
    std::vector<std::function<void(const std::string& error)>> waiters;
    std::vector<std::weak_ptr<ContentOperation>> watchers;  // operations whose progress follows the download
    std::shared_ptr<WebRequest> request;
  };

  ContentSystem();
  std::shared_ptr<ContentLoadOperation> Load(const std::string& key, const void* type, std::string typeName);
  void PollNow();
  void WhenInitialized(std::function<void()> start);
  void Later(std::function<void()> step);
  bool Resolve(const std::string& key, ContentEntry& entry, std::string& error) const;
  // The bundle `entry` lives in when that bundle is downloaded rather than shipped; nullptr otherwise.
  const ContentBundleInfo* RemoteBundleOf(const ContentEntry& entry) const;
  // Once the catalogue is read, resolves the key of `op` and runs `then` with its remote bundle (or nullptr);
  // fails `op` instead when the key is unknown or the system was configured again meanwhile.
  void WhenResolved(const std::shared_ptr<ContentOperation>& op,
                    std::function<void(const ContentBundleInfo* remote)> then);
  void StartLoad(const std::shared_ptr<ContentLoadOperation>& op);
  void LoadFile(const std::string& key, const ContentEntry& entry);
  void FinishAsset(const std::string& key, LoadedObject object, const std::string& error);
  void CheckBundle(const std::string& name, std::function<void(bool intact)> done);
  void EnsureBundle(const std::string& name, const std::shared_ptr<ContentOperation>& watcher,
                    std::function<void(const std::string& error)> done);
  void StartCheck(const std::string& name);
  void StartDownload(const std::string& name);
  void FinishDownload(const std::string& name);
  void EndBundle(const std::string& name, RemoteBundle::Phase phase, const std::string& error);
  std::string LocalFilePath(const ContentEntry& entry) const;

  Settings _settings;
  std::uint64_t _generation = 0;  // bumped by Configure, so work of an earlier configuration is ignored
  std::shared_ptr<ContentOperation> _initialization;
  std::unique_ptr<ContentCatalog> _catalog;
  std::string _catalogError;
  std::vector<std::function<void()>> _afterInitialization;
  std::vector<std::function<void()>> _later;
  std::vector<std::function<void()>> _laterRunning;
  std::map<std::string, Asset, std::less<>> _assets;
  std::unordered_map<const void*, std::string> _keysByObject;
  std::map<std::string, RemoteBundle, std::less<>> _remote;
  std::vector<std::string> _downloading;
  ContentWorker _worker;
};

}  // namespace Platform

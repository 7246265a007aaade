/*
 * Loads objects by content key, and checks, sizes and downloads the remote bundles behind them. A
 * request first waits for the catalogue; a load then resolves its key, gets a remote bundle into
 * the cache, runs the loader and shares one counted object among all who asked for that key. File
 * work is posted to _worker as two functions: the first holds only copies and a shared result, the
 * second changes the system's state. Progress, finished downloads and queued steps are handled in
 * PollNow. Configure raises _generation, and callbacks that carry an older number drop their
 * result or fail their operation.
 */
#include "platform/content/content_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/content/content_loaders.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/sha256.h"
#include "platform/net/url_encoding.h"
#include "platform/net/web_request.h"
#include "platform/net/world_system_slot.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// What operations of an earlier configuration fail with.
constexpr const char* kRestarted = "Content system restarted";

// The slot is made on first use; the functions that queue work call EnsureInstalled on it, so
// polling is set up before there is something to wait for.
WorldSystemSlot& PollSlot() {
  static WorldSystemSlot slot(World::Phase::Content, [] { ContentSystem::Poll(); });
  return slot;
}

// A path standing in an address: everything but unreserved characters and '/' encoded.
std::string EncodePath(std::string_view path) { return PercentEncode(path, "/"); }

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

ContentSystem::Settings ContentSystem::DefaultSettings() {
  Settings s;
  s.contentPath = Application::ContentPath().empty() ? "." : Application::ContentPath();
  s.cachePath = (fs::path(Application::PersistentDataPath()) / "ContentCache").string();
  s.serverUrl = BuildSettings::GetString("contentServer");
  if (s.serverUrl.empty()) {
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist; if it still fails, the
    // absolute path is used with its ".." left in.
    fs::path server = fs::weakly_canonical(fs::absolute(fs::path(s.contentPath) / ".." / "content-server"), ec);
    if (ec) server = fs::absolute(fs::path(s.contentPath) / ".." / "content-server");
    s.serverUrl = "file://" + EncodePath(server.string());
  }
  return s;
}

ContentSystem& ContentSystem::Instance() {
  static ContentSystem system;
  return system;
}

ContentSystem::ContentSystem() : _settings(DefaultSettings()) {
  // PollNow swaps these two queues, so both get storage that is reused from poll to poll.
  _later.reserve(32);
  _laterRunning.reserve(32);
}

void ContentSystem::Poll() { Instance().PollNow(); }

void ContentSystem::PollNow() {
  // Worker results come first, then downloads, then queued steps, so a step queued by either of
  // the first two still runs in this poll.
  _worker.Poll();
  // Progress of running downloads, and their ends.
  for (size_t i = 0; i < _downloading.size();) {
    // An element is erased in place when its bundle or request is gone or its download has ended,
    // so i advances only past downloads still running.
    auto it = _remote.find(_downloading[i]);
    if (it == _remote.end() || !it->second.request) {
      _downloading.erase(_downloading.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    RemoteBundle& bundle = it->second;
    if (bundle.request->IsDone()) {
      // The name is copied because the erase destroys the string it came from.
      std::string name = _downloading[i];
      _downloading.erase(_downloading.begin() + static_cast<std::ptrdiff_t>(i));
      FinishDownload(name);
      continue;
    }
    float progress = bundle.request->Progress();
    // Watchers are held weakly: reporting progress does not keep an operation alive that its
    // caller has dropped.
    for (auto& w : bundle.watchers)
      if (auto op = w.lock(); op && !op->IsDone()) op->Report(progress);
    ++i;
  }
  // Steps queued by calls and completions; steps they queue in turn run in the same poll.
  while (!_later.empty()) {
    // Running steps may call Later, which would invalidate an iteration over _later itself; the
    // swap lets them fill the other vector. The loop ends when no step queues another, so a step
    // must not requeue itself without an end.
    _laterRunning.swap(_later);
    for (auto& step : _laterRunning) step();
    _laterRunning.clear();
  }
}

void ContentSystem::Later(std::function<void()> step) {
  PollSlot().EnsureInstalled();
  _later.push_back(std::move(step));
}

void ContentSystem::Configure(Settings settings) {
  // Raised before anything else, so that callbacks already under way find their copy of the number
  // outdated.
  ++_generation;
  _settings = std::move(settings);
  const std::string restarted = kRestarted;
  // Whatever was running fails; nothing of the old configuration survives.
  for (auto& [name, bundle] : _remote) {
    if (bundle.request) bundle.request->Abort();
    // The callbacks are copied into queued steps because the maps are cleared below, and so that
    // they run after the reset is complete. A size request fails on seeing the new generation; a
    // load's bundle callback just returns, because the load's operations are failed through
    // _assets.
    for (auto& w : bundle.checkWaiters) Later([w] { w(false); });
    for (auto& w : bundle.waiters) Later([w, restarted] { w(restarted); });
  }
  _remote.clear();
  _downloading.clear();
  for (auto& [key, asset] : _assets)
    for (auto& op : asset.waiters) Later([op, restarted] { op->Fail(restarted); });
  _assets.clear();
  _keysByObject.clear();
  // The catalogue read that is still running will return early on the changed generation and leave
  // its operation unfinished, so it is failed here.
  if (_initialization && !_initialization->IsDone()) {
    auto init = _initialization;
    Later([init, restarted] { init->Fail(restarted); });
  }
  _catalog.reset();
  _catalogError = restarted;
  auto waiting = std::move(_afterInitialization);
  _afterInitialization.clear();
  // With no operation held, the next InitializeAsync reads the catalogue at the new content path.
  _initialization.reset();
  // Operations that were waiting for the old catalogue see the new generation and fail.
  for (auto& start : waiting) Later(std::move(start));
}

std::shared_ptr<ContentOperation> ContentSystem::InitializeAsync() {
  // A finished operation is returned too, even a failed one, so the catalogue is read again only
  // after Configure.
  if (_initialization) return _initialization;
  auto op = std::make_shared<ContentOperation>("catalog");
  _initialization = op;
  PollSlot().EnsureInstalled();
  struct Result {
    std::unique_ptr<ContentCatalog> catalog;
    std::string error;
  };
  auto result = std::make_shared<Result>();
  std::string contentPath = _settings.contentPath;
  std::string cachePath = _settings.cachePath;
  std::uint64_t generation = _generation;
  _worker.Post(
      [result, contentPath, cachePath] {
        std::string path = (fs::path(contentPath) / ContentCatalog::kFileName).string();
        auto text = ReadFile(path);
        if (!text) {
          result->error = "Couldn't read the content catalogue " + path;
        } else if (auto catalog = ContentCatalog::Parse(*text, &result->error)) {
          result->catalog = std::make_unique<ContentCatalog>(std::move(*catalog));
        } else {
          // Parse has put its reason into result->error, which is wrapped here with the path.
          result->error = "The content catalogue " + path + " is invalid: " + result->error;
        }
        // Downloads cut off by an earlier run leave partial files; they are never used, so they go.
        std::error_code ec;
        // If the cache folder does not exist yet, ec is set and the loop ends before its first
        // round.
        for (fs::recursive_directory_iterator it(cachePath, ec), end; !ec && it != end; it.increment(ec))
          if (it->is_regular_file(ec) && it->path().extension() == ".part") fs::remove(it->path(), ec);
      },
      [this, op, result, generation] {
        // Configure has already failed op, and this catalogue belongs to the old settings.
        if (generation != _generation) return;
        _catalog = std::move(result->catalog);
        _catalogError = result->error;
        if (_catalog) {
          Log::Info("Content catalogue read: ", _catalog->Entries().size(), " keys in ", _catalog->Bundles().size(),
                    " bundles");
          op->Succeed();
        } else {
          Log::Error(_catalogError);
          op->Fail(_catalogError);
        }
        // The waiting starts run after a failed read too: Resolve then finds no catalogue and
        // gives each of them _catalogError.
        auto waiting = std::move(_afterInitialization);
        _afterInitialization.clear();
        for (auto& start : waiting) start();
      });
  return op;
}

bool ContentSystem::IsInitializationDone() const { return _initialization && _initialization->IsDone(); }

void ContentSystem::WhenInitialized(std::function<void()> start) {
  PollSlot().EnsureInstalled();
  // Even with the catalogue at hand the start is queued, so an operation cannot complete inside
  // the call that created it, before the caller can listen to it.
  if (IsInitializationDone()) {
    Later(std::move(start));
    return;
  }
  // If a read is already running, InitializeAsync returns it and the start waits in the list;
  // otherwise this call begins the read.
  _afterInitialization.push_back(std::move(start));
  InitializeAsync();
}

bool ContentSystem::Resolve(const std::string& key, ContentEntry& entry, std::string& error) const {
  // This comes before the template lookup, so templates cannot be loaded without a catalogue
  // either.
  if (!_catalog) {
    error = "The content catalogue is unavailable: " + _catalogError;
    return false;
  }
  if (const ContentEntry* e = _catalog->Find(key)) {
    entry = *e;
    return true;
  }
  // Object templates are registered in code; a key the catalogue does not list may still name one.
  if (Templates::Has(key)) {
    // The empty bundle and path mean that no download and no file check follow.
    entry = ContentEntry{key, "", "", "template"};
    return true;
  }
  error = "No content under the key '" + key + "'";
  return false;
}

// Call this after Resolve has succeeded, since it needs the catalogue. The result points into the
// catalogue and must not be kept past Configure; null means shipped content or a template.
const ContentBundleInfo* ContentSystem::RemoteBundleOf(const ContentEntry& entry) const {
  const ContentBundleInfo* bundle = entry.bundle.empty() ? nullptr : _catalog->Bundle(entry.bundle);
  return bundle && bundle->remote ? bundle : nullptr;
}

// The shared start of size and download requests: it fails the operation on a restart or an
// unknown key, and otherwise calls `then` with the remote bundle, or null when there is nothing to
// fetch.
void ContentSystem::WhenResolved(const std::shared_ptr<ContentOperation>& op,
                                 std::function<void(const ContentBundleInfo* remote)> then) {
  std::uint64_t generation = _generation;
  WhenInitialized([this, op, generation, then = std::move(then)] {
    if (generation != _generation) return op->Fail(kRestarted);
    ContentEntry entry;
    std::string error;
    if (!Resolve(op->Key(), entry, error)) return op->Fail(error);
    then(RemoteBundleOf(entry));
  });
}

std::string ContentSystem::LocalFilePath(const ContentEntry& entry) const {
  if (entry.bundle.empty()) return "";
  // The lookup cannot miss: AddEntry refuses an entry whose bundle is unknown.
  const ContentBundleInfo* bundle = _catalog->Bundle(entry.bundle);
  if (bundle->remote) return CachedBundlePath(*bundle);
  return (fs::path(_settings.contentPath) / bundle->localFolder / entry.path).string();
}

std::string ContentSystem::CachedBundlePath(const ContentBundleInfo& bundle) const {
  // The bundle's name becomes a folder, which keeps equal file names of different bundles apart:
  // "song_abc" with "songs/abc.ogg" is stored as "song_abc/abc.ogg" in the cache.
  return (fs::path(_settings.cachePath) / bundle.name / FileName(bundle.remotePath)).string();
}

std::string ContentSystem::RemoteBundleUrl(const ContentBundleInfo& bundle) const {
  // Trailing slashes are dropped so that the join has exactly one: a base ending in "files//" and
  // the path "songs/a b.ogg" give "files/songs/a%20b.ogg".
  std::string base = _settings.serverUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + EncodePath(bundle.remotePath);
}

// ---- Loads ----

std::shared_ptr<ContentLoadOperation> ContentSystem::Load(const std::string& key, const void* type,
                                                          std::string typeName) {
  auto op = std::make_shared<ContentLoadOperation>(key);
  // The expected type is only stored here and compared in FinishAsset, once the object exists;
  // null accepts any type.
  op->_expectedType = type;
  op->_expectedTypeName = std::move(typeName);
  std::uint64_t generation = _generation;
  WhenInitialized([this, op, generation] {
    if (generation == _generation) StartLoad(op);
    else op->Fail(kRestarted);
  });
  return op;
}

void ContentSystem::StartLoad(const std::shared_ptr<ContentLoadOperation>& op) {
  ContentEntry entry;
  std::string error;
  if (!Resolve(op->Key(), entry, error)) {
    op->Fail(error);
    return;
  }
  // The first request for a key creates its asset. The operation joins the waiters before the
  // tests below because FinishAsset serves whoever is in that list.
  Asset& asset = _assets[op->Key()];
  asset.waiters.push_back(op);
  if (asset.loaded) {
    // Already loaded: share it.
    FinishAsset(op->Key(), asset.object, "");
    return;
  }
  // Another waiter beside op means that an earlier request has started this load, since
  // FinishAsset empties the list when a load ends.
  if (asset.waiters.size() > 1) {
    // Already loading: wait for that load, following its download if there is one.
    if (const ContentBundleInfo* remote = RemoteBundleOf(entry)) _remote[remote->name].watchers.push_back(op);
    return;
  }
  if (const ContentBundleInfo* bundle = RemoteBundleOf(entry)) {
    // The callback outlives this call, so it takes copies. It needs only the key, because op
    // already waits in the asset; op is passed to EnsureBundle as the watcher that gets the
    // download's progress.
    std::string key = op->Key();
    std::uint64_t generation = _generation;
    EnsureBundle(bundle->name, op, [this, key, entry, generation](const std::string& failure) {
      if (generation != _generation) return;
      if (!failure.empty()) FinishAsset(key, {}, failure);
      else LoadFile(key, entry);
    });
    return;
  }
  LoadFile(op->Key(), entry);
}

void ContentSystem::LoadFile(const std::string& key, const ContentEntry& entry) {
  ContentFile file{key, entry.type, LocalFilePath(entry), entry.bundle};
  struct Result {
    LoadedObject object;
    std::string error;
  };
  // One function serves both threads, so a missing file or a throwing loader ends as the same
  // error text on either. A template has an empty path and skips the file check.
  auto load = [](const ContentFile& f, Result& r) {
    try {
      std::error_code ec;
      if (!f.path.empty() && !fs::is_regular_file(f.path, ec))
        throw std::runtime_error("The file of '" + f.key + "' is missing: " + f.path);
      r.object = ContentLoaders::Load(f);
    } catch (const std::exception& e) {
      r.error = e.what();
    }
  };
  std::uint64_t generation = _generation;
  // Main-thread loaders run as a queued step of PollNow instead of on the worker.
  if (ContentLoaders::ThreadOf(entry.type) == ContentLoaders::Thread::Main) {
    Later([this, file, key, load, generation] {
      if (generation != _generation) return;
      Result r;
      load(file, r);
      FinishAsset(key, r.object, r.error);
    });
    return;
  }
  // Shared because this call returns before the worker has filled the result.
  auto result = std::make_shared<Result>();
  _worker.Post([file, result, load] { load(file, *result); },
               [this, key, result, generation] {
                 if (generation == _generation) FinishAsset(key, result->object, result->error);
               });
}

void ContentSystem::FinishAsset(const std::string& key, LoadedObject object, const std::string& error) {
  auto it = _assets.find(key);
  if (it == _assets.end()) return;
  Asset& asset = it->second;
  // The list is taken out first: completing an operation can run listeners that change the asset
  // or erase it.
  auto waiters = std::move(asset.waiters);
  asset.waiters.clear();
  if (!error.empty()) {
    // A failed first load leaves no asset behind, so the next request for the key tries again.
    if (!asset.loaded) _assets.erase(it);
    Log::Error("Content load of '", key, "' failed: ", error);
    for (auto& op : waiters) op->Fail(error);
    return;
  }
  if (!asset.loaded) {
    asset.loaded = true;
    asset.object = object;
    // Release is given only an object, so its identity must lead back to the key.
    _keysByObject[object.Identity()] = key;
  }
  // References are taken before any listener runs, since a listener may release them at once.
  std::vector<std::string> failures(waiters.size());
  // Each operation with a fitting type takes one reference. With two waiters, one of them
  // expecting another type, the count rises by 1, one succeeds and the other fails.
  for (size_t i = 0; i < waiters.size(); ++i) {
    auto& op = waiters[i];
    if (op->_expectedType && object.TypeKey() != op->_expectedType) {
      failures[i] = "The content under '" + key + "' is a " + object.TypeName() + ", not a " + op->_expectedTypeName;
      continue;
    }
    ++asset.references;
    op->_result = object;
  }
  // When every waiter expected another type, nobody could release the object, so it is dropped
  // now.
  if (asset.references == 0) {
    _keysByObject.erase(object.Identity());
    _assets.erase(it);
  }
  // This loop uses only local lists, since a listener that releases its object may erase the
  // asset.
  for (size_t i = 0; i < waiters.size(); ++i) {
    if (failures[i].empty()) waiters[i]->Succeed();
    else waiters[i]->Fail(failures[i]);
  }
}

// ---- Release and counts ----

bool ContentSystem::Release(const LoadedObject& object) {
  auto k = _keysByObject.find(object.Identity());
  if (!object || k == _keysByObject.end()) {
    Log::Warning("Release of an object the content system does not hold (", object ? object.TypeName() : "none", ")");
    return false;
  }
  auto it = _assets.find(k->second);
  // An asset with operations still waiting is kept even when its count reaches zero.
  if (it != _assets.end() && --it->second.references <= 0 && it->second.waiters.empty()) {
    _assets.erase(it);
    _keysByObject.erase(k);
  }
  return true;
}

void ContentSystem::Release(const std::shared_ptr<ContentOperation>& operation) {
  if (!operation) return;
  if (auto* load = dynamic_cast<ContentLoadOperation*>(operation.get())) {
    // Without this guard a second release of one operation would take away a reference held by
    // someone else.
    if (load->_released) {
      Log::Warning("Content operation for '", load->Key(), "' released twice");
      return;
    }
    load->_released = true;
    if (load->Succeeded() && load->_result) Release(load->_result);
    return;
  }
  // Releasing a download only marks it as released; the file stays in the cache.
  if (auto* download = dynamic_cast<ContentDownloadOperation*>(operation.get())) {
    if (download->_released) Log::Warning("Content operation for '", download->Key(), "' released twice");
    download->_released = true;
  }
}

// The count is also 0 for a key whose first load is still running.
int ContentSystem::ReferenceCount(std::string_view key) const {
  auto it = _assets.find(key);
  return it == _assets.end() ? 0 : it->second.references;
}

size_t ContentSystem::LoadedCount() const {
  // Assets still being loaded are in the map too, so they are filtered out.
  return static_cast<size_t>(std::count_if(_assets.begin(), _assets.end(), [](const auto& a) { return a.second.loaded; }));
}

// ---- Sizes and downloads ----

std::shared_ptr<ContentSizeOperation> ContentSystem::GetDownloadSizeAsync(const std::string& key) {
  auto op = std::make_shared<ContentSizeOperation>(key);
  WhenResolved(op, [this, op](const ContentBundleInfo* bundle) {
    if (!bundle) {
      op->_size = 0;
      Log::Info("Download size of ", op->Key(), ": 0 bytes (shipped)");
      return op->Succeed();
    }
    // The size is copied because the bundle pointer leads into the catalogue, which Configure may
    // discard before the check ends.
    std::int64_t size = bundle->size;
    std::uint64_t generation = _generation;
    CheckBundle(bundle->name, [this, op, size, generation](bool intact) {
      if (generation != _generation) return op->Fail(kRestarted);
      // Only an intact cached file counts as 0; a bundle partly downloaded still reports its full
      // size.
      op->_size = intact ? 0 : size;
      Log::Info("Download size of ", op->Key(), ": ", op->_size, " bytes");
      op->Succeed();
    });
  });
  return op;
}

std::shared_ptr<ContentDownloadOperation> ContentSystem::DownloadDependenciesAsync(const std::string& key) {
  auto op = std::make_shared<ContentDownloadOperation>(key);
  WhenResolved(op, [this, op](const ContentBundleInfo* bundle) {
    if (!bundle) return op->Succeed();
    // Configure passes the restart message to the bundle's waiters, so this callback fails the
    // operation then as well.
    EnsureBundle(bundle->name, op, [op](const std::string& failure) {
      if (failure.empty()) op->Succeed();
      else op->Fail(failure);
    });
  });
  return op;
}

void ContentSystem::CheckBundle(const std::string& name, std::function<void(bool intact)> done) {
  RemoteBundle& bundle = _remote[name];
  // Questions asked during a check share its answer, and a running download counts as not intact
  // without being waited for. Asking does not start a download by itself.
  switch (bundle.phase) {
    case RemoteBundle::Phase::Ready: Later([done] { done(true); }); return;
    case RemoteBundle::Phase::Downloading: Later([done] { done(false); }); return;
    case RemoteBundle::Phase::Checking: bundle.checkWaiters.push_back(std::move(done)); return;
    case RemoteBundle::Phase::Unchecked:
      bundle.checkWaiters.push_back(std::move(done));
      StartCheck(name);
      return;
  }
}

void ContentSystem::EnsureBundle(const std::string& name, const std::shared_ptr<ContentOperation>& watcher,
                                 std::function<void(const std::string& error)> done) {
  RemoteBundle& bundle = _remote[name];
  if (bundle.phase == RemoteBundle::Phase::Ready) {
    Later([done] { done(""); });
    return;
  }
  // During a check or a download it is enough to join the list. Otherwise a check starts, and it
  // goes on to the download if the copy is not intact, because this list is no longer empty.
  bundle.waiters.push_back(std::move(done));
  if (watcher) bundle.watchers.push_back(watcher);
  if (bundle.phase == RemoteBundle::Phase::Unchecked) StartCheck(name);
}

void ContentSystem::StartCheck(const std::string& name) {
  const ContentBundleInfo& info = *_catalog->Bundle(name);
  _remote[name].phase = RemoteBundle::Phase::Checking;
  struct Result {
    bool intact = false;
    std::string note;
  };
  auto result = std::make_shared<Result>();
  std::string path = CachedBundlePath(info);
  std::string expected = info.sha256;
  std::uint64_t generation = _generation;
  _worker.Post(
      [result, path, expected] {
        std::error_code ec;
        // The bundle's folder is created even when no copy is cached, so that the download has a
        // place to write to.
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (!fs::exists(path, ec)) return;
        auto digest = Sha256::OfFile(path);
        // A file whose digest cannot be computed counts as damaged too.
        result->intact = digest && *digest == expected;
        if (!result->intact) {
          // A damaged copy is never used: it goes, and the bundle is fetched again.
          fs::remove(path, ec);
          result->note = "the cached copy " + path + " was damaged and has been removed";
        }
      },
      [this, name, result, generation] {
        if (generation != _generation) return;
        auto it = _remote.find(name);
        if (it == _remote.end()) return;
        RemoteBundle& bundle = it->second;
        if (!result->note.empty()) Log::Warning("Bundle '", name, "': ", result->note);
        // Taken out before EndBundle, whose callbacks may reach Configure and clear the map that
        // holds the bundle.
        auto checkWaiters = std::move(bundle.checkWaiters);
        bundle.checkWaiters.clear();
        if (result->intact) {
          EndBundle(name, RemoteBundle::Phase::Ready, "");
        } else if (!bundle.waiters.empty()) {
          StartDownload(name);
        } else {
          // Only the state was asked for, so nothing is fetched and the next request checks the
          // file again.
          bundle.phase = RemoteBundle::Phase::Unchecked;
        }
        // These run last, when the phase already shows the outcome.
        for (auto& w : checkWaiters) w(result->intact);
      });
}

void ContentSystem::StartDownload(const std::string& name) {
  const ContentBundleInfo& info = *_catalog->Bundle(name);
  RemoteBundle& bundle = _remote[name];
  bundle.phase = RemoteBundle::Phase::Downloading;
  WebRequest::Options options;
  // The download goes to a ".part" file, so an unfinished one never bears the name that StartCheck
  // looks for.
  options.saveToFile = CachedBundlePath(info) + ".part";
  options.computeSha256 = true;
  options.stallSeconds = _settings.stallSeconds;
  options.timeoutSeconds = _settings.timeoutSeconds;
  std::string url = RemoteBundleUrl(info);
  Log::Info("Downloading bundle '", name, "' from ", url);
  bundle.request = WebRequest::Get(url, options);
  // PollNow follows the downloads in this list and calls FinishDownload when one ends.
  _downloading.push_back(name);
}

void ContentSystem::FinishDownload(const std::string& name) {
  auto it = _remote.find(name);
  if (it == _remote.end()) return;
  const ContentBundleInfo& info = *_catalog->Bundle(name);
  // The request is moved to a local, which keeps its address, error and digest readable to the end
  // of this function while the bundle no longer holds it.
  std::shared_ptr<WebRequest> request = std::move(it->second.request);
  it->second.request.reset();
  if (!request->Succeeded()) {
    // Going back to Unchecked lets the next request check and download again.
    EndBundle(name, RemoteBundle::Phase::Unchecked,
              "Couldn't download bundle '" + name + "' from " + request->Url() + ": " + request->Error());
    return;
  }
  std::string part = CachedBundlePath(info) + ".part";
  std::string target = CachedBundlePath(info);
  std::string error;
  if (request->BodySha256() != info.sha256)
    error = "Bundle '" + name + "' from " + request->Url() + " is damaged: its SHA-256 is " + request->BodySha256() +
            ", the catalogue expects " + info.sha256;
  // One text carries the outcome through both functions: a wrong digest fills it beforehand and
  // makes the worker only delete the file, and a failed rename fills it there. Until the second
  // function runs, the phase stays Downloading, so new requests join the waiters.
  auto failure = std::make_shared<std::string>(std::move(error));
  std::uint64_t generation = _generation;
  _worker.Post(
      [failure, part, target] {
        std::error_code ec;
        if (!failure->empty()) {
          fs::remove(part, ec);
          return;
        }
        // The file gets its final name only after the digest has matched; both names are in one
        // folder, so it is renamed without copying.
        fs::rename(part, target, ec);
        if (ec) {
          *failure = "Couldn't store " + target + ": " + ec.message();
          fs::remove(part, ec);
        }
      },
      [this, name, failure, generation] {
        if (generation != _generation) return;
        if (failure->empty()) Log::Info("Bundle '", name, "' downloaded and verified");
        EndBundle(name, failure->empty() ? RemoteBundle::Phase::Ready : RemoteBundle::Phase::Unchecked, *failure);
      });
}

void ContentSystem::EndBundle(const std::string& name, RemoteBundle::Phase phase, const std::string& error) {
  auto it = _remote.find(name);
  if (it == _remote.end()) return;
  RemoteBundle& bundle = it->second;
  // The phase is set and the lists are emptied before the waiters run, so a waiter that asks for
  // the bundle again sees its new state and is not called twice.
  bundle.phase = phase;
  auto waiters = std::move(bundle.waiters);
  bundle.waiters.clear();
  bundle.watchers.clear();
  if (!error.empty()) Log::Error(error);
  // An empty error tells the waiters that the file is in the cache; otherwise all of them get the
  // same message.
  for (auto& w : waiters) w(error);
}

}  // namespace Platform

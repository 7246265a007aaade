/*
 * Keeps the table of loader functions by content type and runs the right one for a file. The table
 * is built on first use with the built-in types, and Register adds to it or replaces what is
 * there. Callers ask ThreadOf where a type belongs and then call Load on that thread, since Load
 * itself runs the loader wherever it is called. One mutex guards the table, and it is never held
 * while a loader runs.
 */
#include "platform/content/content_loaders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/content/json_asset.h"
#include "platform/content/template_asset.h"
#include "platform/content/text_asset.h"
#include "platform/core/templates.h"

namespace Platform {
namespace {

struct Registration {
  ContentLoaders::Loader loader;
  ContentLoaders::Thread thread;
};

std::string ReadWhole(const ContentFile& file) { return ContentLoaders::ReadAll(file); }

struct Registry {
  // Registration happens on the main thread, lookups also on the worker: a lock keeps them apart.
  std::mutex mutex;
  std::map<std::string, Registration, std::less<>> loaders;

  Registry() {
    loaders["text"] = {[](const ContentFile& f) { return LoadedObject::Of(std::make_shared<TextAsset>(f.key, ReadWhole(f))); },
                       ContentLoaders::Thread::Worker};
    // Both types share one loader, so "bytes" content also arrives as a TextAsset, with the file's
    // bytes unchanged.
    loaders["bytes"] = loaders["text"];
    loaders["json"] = {[](const ContentFile& f) {
                         auto value = nlohmann::ordered_json::parse(ReadWhole(f), nullptr, false);
                         if (value.is_discarded()) throw std::runtime_error(f.path + " is not valid JSON");
                         return LoadedObject::Of(std::make_shared<JsonAsset>(f.key, std::move(value)));
                       },
                       ContentLoaders::Thread::Worker};
    loaders["template"] = {[](const ContentFile& f) {
                             // A template has no file, so the key must be registered in code by
                             // the time the load runs.
                             if (!Templates::Has(f.key)) throw std::runtime_error("No template registered under '" + f.key + "'");
                             return LoadedObject::Of(std::make_shared<TemplateAsset>(f.key));
                           },
                           ContentLoaders::Thread::Main};
  }
};

// A function-local static is built once, even when threads race, so the built-in loaders are in
// place before Register can replace one.
Registry& Loaders() {
  static Registry registry;
  return registry;
}

}  // namespace

std::string ContentLoaders::ReadAll(const ContentFile& file) {
  // Reads errno at the moment it is called, so the error has to be made before close, which may
  // overwrite errno.
  auto fail = [&] { return std::runtime_error("Couldn't read " + file.path + ": " + std::strerror(errno)); };
  int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw fail();
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    auto error = fail();
    ::close(fd);
    throw error;
  }
  // Sized from the file, then filled by as many reads as it takes: no stream buffers, no second copy.
  std::string data(static_cast<size_t>(info.st_size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      auto error = fail();
      ::close(fd);
      throw error;
    }
    // The file became shorter after its size was taken; the resize below then cuts off the unread
    // zero bytes. Growth after that point is not read.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

void ContentLoaders::Register(std::string type, Loader loader, Thread thread) {
  std::lock_guard lock(Loaders().mutex);
  Loaders().loaders[std::move(type)] = {std::move(loader), thread};
}

bool ContentLoaders::Has(std::string_view type) {
  std::lock_guard lock(Loaders().mutex);
  return Loaders().loaders.find(type) != Loaders().loaders.end();
}

ContentLoaders::Thread ContentLoaders::ThreadOf(std::string_view type) {
  std::lock_guard lock(Loaders().mutex);
  auto it = Loaders().loaders.find(type);
  // A type without a loader can go to the worker, as Load then just copies the ContentFile.
  return it == Loaders().loaders.end() ? Thread::Worker : it->second.thread;
}

LoadedObject ContentLoaders::Load(const ContentFile& file) {
  Loader loader;
  {
    // The loader is copied under the lock and called after it is let go. A slow load thus does not
    // block lookups, a loader may query the registry without deadlock, and a replacement cannot
    // destroy a function in use.
    std::lock_guard lock(Loaders().mutex);
    auto it = Loaders().loaders.find(file.type);
    if (it != Loaders().loaders.end()) loader = it->second.loader;
  }
  if (!loader) return LoadedObject::Of(std::make_shared<ContentFile>(file));
  LoadedObject object = loader(file);
  // Turns an empty result into an error, so callers never receive an empty object as a success.
  if (!object) throw std::runtime_error("The " + file.type + " loader made nothing of " + file.key);
  return object;
}

}  // namespace Platform

// The texture cache shared by the content system's worker and the main thread's picture loader: threads that
// read one file at once keep one texture, whatever the path's spelling.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/render/texture_cache.h"

namespace Platform {
namespace {

TEST(TextureCache, ThreadsReadingOneFileAtOnceKeepOneTexture) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kovo_texture_cache_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "picture.png").string();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 10, 10, 255));
  ASSERT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);

  TextureCache::Clear();
  constexpr int kThreads = 4, kLoads = 20;
  std::vector<std::vector<std::shared_ptr<Texture>>> loaded(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Half the threads name the file another way.
    const std::string path = t % 2 ? (dir / "." / "picture.png").string() : file;
    threads.emplace_back([&loaded, t, path] {
      for (int i = 0; i < kLoads; ++i) loaded[static_cast<size_t>(t)].push_back(TextureCache::Load(path));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<const Texture*> distinct;
  for (const auto& list : loaded)
    for (const auto& texture : list) {
      ASSERT_NE(texture, nullptr);
      distinct.insert(texture.get());
    }
  EXPECT_EQ(distinct.size(), 1u);
  EXPECT_EQ((*distinct.begin())->Width(), 64);
  EXPECT_EQ(TextureCache::LiveCount(), 1u);
  loaded.clear();
  EXPECT_EQ(TextureCache::LiveCount(), 0u);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace Platform

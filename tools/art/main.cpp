// kovo_art_tool: writes the content manifest, composes layout pictures, draws contact sheets and checks the
// built content set.
#include <CLI/CLI.hpp>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/art/contact_sheet.h"
#include "platform/core/file_util.h"
#include "tools/art/content_checker.h"
#include "tools/art/content_manifest.h"
#include "tools/art/layer_compositor.h"

namespace {

// Both a file that does not open and malformed JSON end in an exception, which main prints before
// it returns 1.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  return nlohmann::json::parse(in);
}

// Writes `json` to `path` unless the file already holds it, so that what depends on it is not rebuilt.
void WriteJson(const std::string& path, const nlohmann::ordered_json& json) {
  const std::string text = json.dump(2) + "\n";
  // ReadFile gives an optional, and an empty one never equals a string, so a file that cannot be
  // read goes on to be written.
  if (Platform::ReadFile(path) == text) return;
  std::error_code ec;
  // The error code is not looked at: a bare file name has an empty parent path, which is no reason
  // to stop, and a folder that is really missing makes the write below fail with its own message.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string error;
  if (!Platform::WriteFileAtomic(path, text, false, &error)) throw std::runtime_error(error);
}

// The content manifest and the nine-slice table from the content build's list of files.
void WriteManifest(const std::string& listPath, const std::string& areasPath, const std::string& manifestPath,
                   const std::string& slicesPath) {
  const auto list = Platform::ReadFile(listPath);
  if (!list) throw std::runtime_error("cannot read " + listPath);
  std::string error;
  const auto manifest = Kovo::Tools::Art::ContentManifest::Parse(*list, error);
  if (!manifest) throw std::runtime_error(listPath + ": " + error);
  const auto areasText = Platform::ReadFile(areasPath);
  if (!areasText) throw std::runtime_error("cannot read " + areasPath);
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object
  // either. Broken JSON and JSON of the wrong type therefore share the message below.
  const auto areas = nlohmann::ordered_json::parse(*areasText, nullptr, false);
  if (!areas.is_object()) throw std::runtime_error(areasPath + ": not a JSON object of areas by picture");
  // Both inputs are read and checked before the first write, so a bad list or bad areas leave the
  // two outputs as they were. The writes are separate: if the second fails, the first stays done.
  WriteJson(manifestPath, manifest->Manifest());
  WriteJson(slicesPath, manifest->Slices(areas));
  std::cout << "content manifest: " << manifest->Size() << " files\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kovo::Tools::Art;
  CLI::App app{"Kovo content art tool"};
  // Exactly one subcommand is accepted, so one branch of the chain below runs, and the subcommands
  // can share variables.
  app.require_subcommand(1);

  // The manifest path is an output for the manifest command but an input for sheet and check.
  std::string root, layoutPath, outPath, manifestPath, fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int columns = 10, cell = 180;
  std::string match;

  std::string listPath, areasPath, slicesPath;
  auto* writeManifest = app.add_subcommand("manifest", "write the content manifest and the nine-slice table from the list of files");
  writeManifest->add_option("--list", listPath, "list of the content build's files (key<tab>value lines)")->required();
  writeManifest->add_option("--areas", areasPath, "named areas inside pictures (JSON object)")->required();
  writeManifest->add_option("--manifest", manifestPath, "content manifest to write")->required();
  writeManifest->add_option("--slices", slicesPath, "nine-slice table to write")->required();

  auto* compose = app.add_subcommand("compose", "draw a picture from a layout document");
  compose->add_option("--root", root, "folder the layout's file names are relative to")->required();
  compose->add_option("--layout", layoutPath, "layout document (JSON)")->required();
  compose->add_option("--out", outPath, "PNG to write")->required();

  auto* sheet = app.add_subcommand("sheet", "draw a contact sheet of every picture in a manifest");
  sheet->add_option("--root", root, "content build folder")->required();
  sheet->add_option("--manifest", manifestPath, "content manifest")->required();
  sheet->add_option("--out", outPath, "PNG to write")->required();
  sheet->add_option("--font", fontPath, "font of the captions");
  sheet->add_option("--columns", columns, "thumbnails per row");
  sheet->add_option("--cell", cell, "thumbnail size in pixels");
  sheet->add_option("--match", match, "only pictures whose file name contains this text");

  auto* check = app.add_subcommand("check", "check the built content against its manifest");
  check->add_option("--root", root, "content build folder")->required();
  check->add_option("--manifest", manifestPath, "content manifest")->required();

  // On a bad command line or a help request this macro returns from main, before anything is read
  // or written.
  CLI11_PARSE(app, argc, argv);
  try {
    if (*writeManifest) {
      WriteManifest(listPath, areasPath, manifestPath, slicesPath);
    } else if (*compose) {
      LayerCompositor compositor(root);
      compositor.Compose(ReadJson(layoutPath)).Save(outPath);
    } else if (*sheet) {
      std::vector<std::string> files;
      const nlohmann::json manifest = ReadJson(manifestPath);
      // A manifest without a files list throws here, and so does an entry without a file name
      // below.
      for (const auto& entry : manifest.at("files")) {
        const std::string file = entry.at("file").get<std::string>();
        // An empty match text is found at position 0 of any name, so without the option every
        // image is taken. An entry without a kind counts as no image.
        if (entry.value("kind", std::string()) == "image" && file.find(match) != std::string::npos) files.push_back(file);
      }
      ContactSheet(columns, cell, fontPath).Render(root, files).Save(outPath);
      std::cout << "contact sheet of " << files.size() << " pictures: " << outPath << "\n";
    } else if (*check) {
      ContentChecker checker(root);
      const auto problems = checker.Check(ReadJson(manifestPath));
      // Problems are results and not exceptions: they are all printed to standard output, and one
      // is enough for exit code 1.
      for (const auto& line : problems) std::cout << "FAILED " << line << "\n";
      const int failed = static_cast<int>(problems.size());
      std::cout << "content check: " << checker.FilesChecked() << " files, " << failed << " problems\n";
      // This branch returns by itself and does not reach the call at the end of main, so it has to
      // shut SDL_image down here.
      IMG_Quit();
      return failed == 0 ? 0 : 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "kovo_art_tool: " << e.what() << "\n";
    IMG_Quit();
    return 1;
  }
  IMG_Quit();
  return 0;
}

// kovo_bundle_pack: packs the content build folder into the game's content folder and the default content
// server's folder. See bundle_packer.h for what goes where.
#include <CLI/CLI.hpp>

#include <iostream>

#include "tools/bundle_pack/bundle_packer.h"

int main(int argc, char** argv) {
  CLI::App app{"Packs the produced content into the game's content folder and the content server's folder"};
  Kovo::Tools::BundlePacker::Options options;
  app.add_option("--build", options.buildDir, "content build folder the producers wrote")->required();
  app.add_option("--out", options.outDir, "the game's content folder")->required();
  app.add_option("--server", options.serverDir, "the default content server's folder")->required();
  app.add_option("--resources", options.resourceDirs, "folders copied into the built-in resources as they stand");
  // CLI11_PARSE returns from main by itself on --help or a bad or missing option, so nothing below
  // runs until all three required folders have been given.
  CLI11_PARSE(app, argc, argv);

  Kovo::Tools::BundlePacker::Report report;
  std::string error;
  // The packer is a temporary that is gone after this line, so whatever the run has to tell must
  // come back through report and error.
  bool ok = Kovo::Tools::BundlePacker(options).Pack(report, error);
  // Warnings are printed before the result is looked at, so they also show when packing fails; on
  // their own they leave the exit code at 0.
  for (const auto& w : report.warnings) std::cerr << "kovo_bundle_pack: warning: " << w << "\n";
  if (!ok) {
    std::cerr << "kovo_bundle_pack: " << error << "\n";
    return 1;
  }
  std::cout << "kovo_bundle_pack: " << report.songs << " songs (" << report.remoteSongs << " remote), "
            << report.resources << " resources; " << report.filesWritten << " files written, " << report.filesRemoved
            << " removed\n";
  return 0;
}

#pragma once
// Runs the built game binary as a player would, for the tests of whole runs through the command line.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace KovoTesting {

struct BinaryRun {
  int exitCode = -1;
  std::string output;
};

// The game binary with arguments (no shell words from outside: every argument is the test's own), output and
// errors together; `environment` ("NAME=value ...") is set for the run. Bounded: a run that would never end
// fails instead of holding the suite.
inline BinaryRun RunGameBinary(const std::string& arguments, const std::string& environment = "") {
  const std::string command = "env " + environment + " timeout -k 10 300 " + std::string(KOVO_BINARY_DIR) +
                              "/app/kovo " + arguments + " 2>&1";
  BinaryRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace KovoTesting

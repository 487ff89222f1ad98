/*
 * Runs a command without a shell and gathers everything it prints. The child's standard output and
 * error both go to the write end of one pipe. The parent closes its own write end, reads to end of
 * file, and only then reaps the child with wait4, which also fills the usage record.
 */
#include "support/ExternalTool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

extern char** environ;

namespace {

// Closes both ends of a pipe on every path.
struct TPipe {
  int Ends[2] = {-1, -1};
  TPipe() {
    if (pipe(Ends) != 0) Ends[0] = Ends[1] = -1;
  }
  ~TPipe() {
    for (int& End : Ends)
      if (End >= 0) close(End);
  }
  void CloseEnd(int which) {
    close(Ends[which]);
    Ends[which] = -1;
  }
};

std::string ReadAll(int fd) {
  std::string Text;
  std::array<char, 4096> Buffer;
  for (ssize_t N; (N = read(fd, Buffer.data(), Buffer.size())) > 0;) Text.append(Buffer.data(), N);
  return Text;
}

}  // namespace

TToolRun RunExternalTool(const std::vector<std::string>& args) {
  TToolRun Run;
  if (args.empty()) return Run;
  TPipe Output;
  // Without a pipe, ExitCode stays -1, the same as for a tool that cannot be started.
  if (Output.Ends[0] < 0) return Run;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Output.Ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&Actions, Output.Ends[1], STDERR_FILENO);
  std::vector<char*> Argv;
  for (const std::string& Arg : args) Argv.push_back(const_cast<char*>(Arg.c_str()));
  Argv.push_back(nullptr);
  pid_t Child = 0;
  const int Started = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  // The parent must close its copy of the write end, or read would never see end of file while the
  // child runs or after it exits.
  Output.CloseEnd(1);
  if (Started != 0) return Run;
  Run.Output = ReadAll(Output.Ends[0]);
  int Status = 0;
  if (wait4(Child, &Status, 0, &Run.Usage) == Child && WIFEXITED(Status)) Run.ExitCode = WEXITSTATUS(Status);
  return Run;
}

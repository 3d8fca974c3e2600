/*
 * Starts a program directly from an argument list, collects what it prints to stderr and waits for
 * it to end. runTool builds on runProcess and turns every result but exit code 0 into an Error
 * that carries the collected text.
 */
#include "assetgen/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assetgen/Util.h"

extern char** environ;

namespace assetgen {

ProcessResult runProcess(const std::vector<std::string>& argv) {
  ProcessResult result;
  if (argv.empty()) return result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.errors = std::strerror(errno);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The pipe is close-on-exec, but the copy made here is not, so the tool keeps its stderr and
  // inherits neither original pipe end.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawnp returns the error number itself, so errno is not consulted here.
  if (rc != 0) {
    ::close(pipeFds[0]);
    result.errors = "cannot run " + argv[0] + ": " + std::strerror(rc);
    return result;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      // Past 64 KiB the text is dropped but reading goes on; a tool facing a full pipe would block
      // and never exit.
      if (result.errors.size() < 64 * 1024) result.errors.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

void runTool(const std::vector<std::string>& argv) {
  ProcessResult r = runProcess(argv);
  if (r.exitCode == 0) return;
  while (!r.errors.empty() && (r.errors.back() == '\n' || r.errors.back() == '\r')) r.errors.pop_back();
  throw Error(argv[0] + " failed (exit " + std::to_string(r.exitCode) + ")" + (r.errors.empty() ? "" : ": " + r.errors));
}

}  // namespace assetgen

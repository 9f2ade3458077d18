/*
 * Turns a fatal signal or an uncaught exception into a text report in the data folder, then lets
 * the process die by that signal or by an abort. InstallCrashReport fills the static buffers and
 * registers both handlers; each handler takes a stack trace and passes it to WriteReport, which
 * adds the version and the kept transcript lines. Both handlers share g_reporting, so a crash
 * during the reporting does not start a second report. Without GRITLINE_CRASH_REPORT the two
 * public functions are stubs.
 */
#include "platform/host/CrashReport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "platform/core/Application.h"
#include "platform/core/TranscriptTail.h"

#if GRITLINE_CRASH_REPORT
#define BACKWARD_HAS_DW 1
#include <ucontext.h>

#include <backward.hpp>
#endif

namespace gl {

#if GRITLINE_CRASH_REPORT
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// Prepared at install, so the handler builds no strings of its own before it writes.
char g_dir[1024];
char g_version[64];
// Set before the trace is taken and not cleared again: a fault raised while the report is being
// written goes straight to the signal's default action.
volatile std::sig_atomic_t g_reporting = 0;
// A stack overflow leaves no stack for the handler: it runs on this one.
// libdw resolves symbols deep down the stack: the handler gets a megabyte.
alignas(16) char g_altStack[1024 * 1024];

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (a bad memory access)";
    case SIGABRT:
      return "SIGABRT (aborted)";
    case SIGFPE:
      return "SIGFPE (an arithmetic fault)";
    case SIGILL:
      return "SIGILL (an illegal instruction)";
    case SIGBUS:
      return "SIGBUS (a bad memory access)";
  }
  return "a fatal signal";
}

// The stamp is in UTC. The longest path is 1023 + 7 + 15 + 4 = 1049 characters, which fits the
// caller's 1200.
FILE* OpenReport(char* path, size_t size) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::snprintf(path, size, "%s/crash-%s.txt", g_dir, stamp);
  return std::fopen(path, "w");
}

void WriteReport(const char* what, backward::StackTrace& trace) {
  char path[1200];
  FILE* f = OpenReport(path, sizeof path);
  // When the file cannot be opened, the whole report goes to the console instead.
  FILE* out = f ? f : stderr;
  std::fprintf(out, "Gritline %s crashed: %s\n\n", g_version, what);
  backward::Printer printer;
  printer.color_mode = backward::ColorMode::never;
  printer.address = true;
  printer.snippet = false;
  printer.print(trace, out);
  std::fprintf(out, "\nLast transcript lines (oldest first):\n");
  TranscriptTail::ForEach([&](const char* line) { std::fprintf(out, "%s\n", line); });
  if (f) {
    std::fclose(f);
    std::fprintf(stderr,
                 "gritline: crashed: %s\ngritline: a crash report is in %s: please send it to "
                 "the developers with a note of what you were doing\n",
                 what, path);
  }
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  if (!g_reporting) {
    g_reporting = 1;
    backward::StackTrace trace;
    void* pc = nullptr;
#ifdef REG_RIP
    pc = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#endif
    // Starting at the faulting instruction keeps the handler's own frames out of the trace, which
    // is limited to 48 frames.
    if (pc)
      trace.load_from(pc, 48, context, info ? info->si_addr : nullptr);
    else
      trace.load_here(48, context, info ? info->si_addr : nullptr);
    WriteReport(SignalName(sig), trace);
  }
  // Ends the process as the signal would have, so a shell or a test sees the same death.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnTerminate() {
  char what[512] = "std::terminate";
  // Rethrowing is how the message of an exception of unknown type is reached. With no current
  // exception the default text stays.
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      std::snprintf(what, sizeof what, "an uncaught exception: %s", ex.what());
    } catch (...) {
      std::snprintf(what, sizeof what, "an uncaught exception that is not a std::exception");
    }
  }
  if (!g_reporting) {
    g_reporting = 1;
    backward::StackTrace trace;
    trace.load_here(48);
    WriteReport(what, trace);
  }
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void InstallCrashReport(const std::string& dataDir) {
  std::snprintf(g_dir, sizeof g_dir, "%s", dataDir.c_str());
  std::snprintf(g_version, sizeof g_version, "%s", Application::version().c_str());
  stack_t alt{};
  alt.ss_sp = g_altStack;
  alt.ss_size = sizeof g_altStack;
  sigaltstack(&alt, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &OnFatalSignal;
  // SA_ONSTACK selects the alternate stack, and SA_NODEFER leaves the signal unblocked inside its
  // handler, so the final raise is delivered at once.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
  std::set_terminate(&OnTerminate);
  TranscriptTail::Keep(true);
}

bool CrashReportsAvailable() { return true; }

#else

void InstallCrashReport(const std::string&) {}
bool CrashReportsAvailable() { return false; }

#endif

}  // namespace gl

#pragma once
#include <string>

namespace gl {

// After this, a fatal signal (a segmentation fault, an abort, a bad instruction or division) or
// an exception nothing caught writes a report a player can send: the version, what happened, a
// symbolised stack trace and the last transcript lines, in crash-YYYYMMDD-HHMMSS.txt in the
// data folder. The console says where it is, and the process then ends as it would have
// without the report (killed by the same signal, or aborted). `dataDir` must exist.
void InstallCrashReport(const std::string& dataDir);

// Whether this build writes crash reports (a build without backward-cpp and libdw does not).
bool CrashReportsAvailable();

}  // namespace gl

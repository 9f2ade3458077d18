#pragma once

namespace gl {

// Milliseconds since the program started running its own code (static start-up, just after the
// dynamic loader hands over): the wait a player sees from launch to the first frame, less the
// loader's few milliseconds, which a benchmark timing the whole process can add back.
double MsSinceStartup();

}  // namespace gl

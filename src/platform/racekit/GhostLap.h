#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/racekit/PoseTrack.h"

namespace gl {

// One recorded lap of the player's car: what a ghost replays.
struct GhostLap {
  std::string track;  // the race scene the lap was driven on
  float lapTime = 0;  // seconds
  PoseTrack poses;

  // The best lap of a track, kept in the data directory as "ghost-TRACK.lap": a small binary
  // file with a version and the track's name, so a lap is only ever replayed where it was
  // driven. Writes go through a temporary file, so a crash never leaves half a lap.
  static std::string FileFor(const std::string& dataDir, const std::string& track);
  bool Save(const std::string& path) const;
  // Null, with a log line naming the file and what was wrong, when the file is missing (no line
  // then), unreadable, of another version or of another track.
  static std::shared_ptr<const GhostLap> Load(const std::string& path, const std::string& track);

  static constexpr uint32_t kVersion = 1;
};

}  // namespace gl

/*
 * Turns a lap into a flat binary file and back. Save builds the whole image in memory with PutU32
 * and PutF32, writes it beside the target and renames it into place; Load walks the same fields in
 * the same order through Reader and returns a lap only when each check passes. A change to the
 * field order or sizes has to be made in both, together with kPoseBytes and kVersion.
 */
#include "platform/racekit/GhostLap.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"

namespace gl {
namespace {

constexpr char kMagic[4] = {'G', 'L', 'A', 'P'};
// Enough for a lap of an hour at 60 poses a second; a larger count is a damaged file.
constexpr uint32_t kMaxPoses = 60u * 60u * 60u;
constexpr uint32_t kMaxTrackName = 256;
// Five 4-byte values: x, y, z, rotation and step.
constexpr size_t kPoseBytes = 20;

// The file holds little-endian values whatever the machine.
void PutU32(std::string& out, uint32_t v) {
  // Lowest byte first: 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutF32(std::string& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}

// Reads past the end return zero or empty text and clear ok, which stays false, so Load can read
// several fields and test once. It refers to the data, which must outlive it.
struct Reader {
  const std::string& data;
  size_t at = 0;
  bool ok = true;
  uint32_t U32() {
    if (at + 4 > data.size()) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    // Without the uint8_t cast a byte above 127 could sign-extend and set the higher bits too.
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(data[at + size_t(i)])) << (8 * i);
    at += 4;
    return v;
  }
  float F32() {
    uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string Text(size_t n) {
    if (at + n > data.size()) {
      ok = false;
      return {};
    }
    std::string s = data.substr(at, n);
    at += n;
    return s;
  }
};

// Only letters, digits, '-' and '_' reach the file name, whatever the scene is called.
std::string SafeName(const std::string& track) {
  // "Sea Side" and "Sea_Side" share one file name; the track name stored inside tells them apart
  // in Load.
  std::string out;
  for (unsigned char c : track)
    out.push_back(std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_');
  return out.empty() ? std::string("_") : out;
}

}  // namespace

std::string GhostLap::FileFor(const std::string& dataDir, const std::string& track) {
  if (dataDir.empty()) return {};
  return (std::filesystem::path(dataDir) / ("ghost-" + SafeName(track) + ".lap")).string();
}

bool GhostLap::Save(const std::string& path) const {
  if (path.empty()) return false;
  // The length is passed because kMagic has no closing zero.
  std::string out(kMagic, 4);
  PutU32(out, kVersion);
  PutU32(out, uint32_t(track.size()));
  out += track;
  PutF32(out, lapTime);
  PutF32(out, poses.stepTime);
  PutU32(out, uint32_t(poses.size()));
  for (size_t i = 0; i < poses.size(); ++i) {
    const PoseTrack::Packed& p = poses.poses()[i];
    PutU32(out, uint32_t(p.x));
    PutU32(out, uint32_t(p.y));
    PutU32(out, uint32_t(p.z));
    PutU32(out, p.rotation);
    PutU32(out, poses.poseSteps()[i]);
  }
  std::string tmp = path + ".tmp";
  {
    // The inner scope closes the stream before the rename, so the buffered bytes are out by then.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    if (!f) {
      Log::Error("GhostRecorder: cannot write the best lap to " + tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    Log::Error("GhostRecorder: cannot replace " + path + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::shared_ptr<const GhostLap> GhostLap::Load(const std::string& path, const std::string& track) {
  if (path.empty()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  std::ifstream f(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto ignored = [&](const std::string& why) {
    Log::Warning("GhostRecorder: ignoring the saved lap " + path + ": " + why);
    return nullptr;
  };
  if (!f.good() && !f.eof()) return ignored("it cannot be read");
  Reader in{data};
  // A file under four bytes also ends here, as Text then returns an empty string.
  if (in.Text(4) != std::string(kMagic, 4)) return ignored("it is not a lap file");
  uint32_t version = in.U32();
  if (!in.ok) return ignored("it is cut short");
  // Checked before the fields that follow, whose layout belongs to the version.
  if (version != kVersion)
    return ignored("it is of version " + std::to_string(version) + ", this game reads version " +
                   std::to_string(kVersion));
  uint32_t nameLength = in.U32();
  if (!in.ok) return ignored("it is cut short");
  if (nameLength > kMaxTrackName) return ignored("its track name is damaged");
  std::string fileTrack = in.Text(nameLength);
  if (!in.ok) return ignored("it is cut short");
  if (fileTrack != track)
    return ignored("it was driven on \"" + fileTrack + "\", not on \"" + track + "\"");
  auto lap = std::make_shared<GhostLap>();
  lap->track = fileTrack;
  lap->lapTime = in.F32();
  lap->poses.stepTime = in.F32();
  uint32_t count = in.U32();
  if (!in.ok) return ignored("it is cut short");
  if (!std::isfinite(lap->lapTime) || lap->lapTime <= 0 || !std::isfinite(lap->poses.stepTime) ||
      lap->poses.stepTime <= 0 || count == 0 || count > kMaxPoses)
    return ignored("its lap time, step time or pose count is out of range");
  // Checked before the vectors are sized: 100 poses need exactly 2000 bytes left, and trailing
  // bytes are refused too.
  if (data.size() - in.at != size_t(count) * kPoseBytes)
    return ignored("its pose count does not match");
  std::vector<PoseTrack::Packed> poses(count);
  std::vector<uint32_t> steps(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The cast brings back negative coordinates that Save stored as unsigned.
    poses[i].x = int32_t(in.U32());
    poses[i].y = int32_t(in.U32());
    poses[i].z = int32_t(in.U32());
    poses[i].rotation = in.U32();
    steps[i] = in.U32();
  }
  if (!lap->poses.SetPoses(std::move(poses), std::move(steps)))
    return ignored("its poses are out of order");
  return lap;
}

}  // namespace gl

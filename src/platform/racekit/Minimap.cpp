/*
 * Draws a top-down track map by filling a LineDrawing with one stroke and a set of dots. The late
 * update first needs the road line, which is fitted to the rect once; the centre, scale and rect
 * size found then are what later place each racer through the same projection as the line. The
 * stroke and dots are rebuilt on each update after that, while the racer list is kept between
 * searches.
 */
#include "platform/racekit/Minimap.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PathSource.h"
#include "platform/core/Time.h"
#include "platform/racekit/PathCircuit.h"
#include "platform/racekit/RacerStats.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/RectTransform.h"

namespace gl {
namespace {
// Matches by dynamic_cast, so the first component that implements PathSource is taken, whatever
// its concrete type.
PathSource* SourceOn(GameObject* o) {
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (auto* s = dynamic_cast<PathSource*>(c.get())) return s;
  return nullptr;
}
}  // namespace

bool Minimap::ReadTrack() {
  PathSource* source = SourceOn(pathSource.get());
  // An assigned object that carries no PathSource also falls back to the circuit.
  if (!source)
    if (auto* circuit = Engine::Current()->FindObjectOfType<PathCircuit>()) source = circuit;
  if (!source) return false;
  std::vector<glm::vec3> line = source->RoadLine();
  // Failing here leaves track_ empty, so LateUpdate tries again next frame.
  if (line.size() < 2) return false;
  if (auto* rt = gameObject()->GetComponent<RectTransform>())
    size_ = glm::max(rt->sizeDelta, glm::vec2(1));
  glm::vec2 lo(line[0].x, line[0].z), hi = lo;
  for (const glm::vec3& p : line) {
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  }
  centre_ = (lo + hi) * 0.5f;
  glm::vec2 room = glm::max(size_ - 2 * margin, glm::vec2(1));
  glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-3f));
  // The smaller ratio fits both axes: a 200 by 100 rect with margin 10 leaves 180 by 80, and a 900
  // by 200 m track gets min(0.2, 0.4) = 0.2 pixels per metre.
  pxPerMetre_ = std::min(room.x / extent.x, room.y / extent.y);
  track_.clear();
  // Project reads centre_, size_ and pxPerMetre_, so this must come after all three are set.
  for (const glm::vec3& p : line) track_.push_back(Project(p));
  return true;
}

glm::vec2 Minimap::Project(const glm::vec3& world) const {
  if (pxPerMetre_ <= 0) return glm::vec2(0.5f);
  // Seen from above with +z up the map, +x points to the left.
  glm::vec2 px = glm::vec2(centre_.x - world.x, world.z - centre_.y) * pxPerMetre_;
  return glm::vec2(0.5f) + px / size_;
}

void Minimap::LateUpdate() {
  if (track_.empty() && !ReadTrack()) return;
  auto* drawing = gameObject()->GetComponent<LineDrawing>();
  if (!drawing) drawing = gameObject()->AddComponent<LineDrawing>();
  // Replaces the strokes rather than adding to them, so they don't pile up frame by frame.
  drawing->strokes.assign(1, LineDrawing::Stroke{track_, true, trackWidth, trackColor});
  drawing->dots.clear();
  // The start goes under the racers, who cross it.
  if (startColor.a > 0) drawing->dots.push_back({track_.front(), startDotSize * 0.5f, startColor});
  auto put = [&](glm::vec2 at, float size, Color color) {
    drawing->dots.push_back({at, size * 0.5f, color, dotRimColor.a > 0 ? dotRim : 0, dotRimColor});
  };
  LineDrawing::Dot player{};
  bool havePlayer = false;
  // The list is kept and looked for again twice a second, or at once when a racer in it is
  // gone or there is none yet.
  bool stale = racers_.empty() || Time::frameCount() - racersFound_ >= kRefindFrames;
  for (auto& r : racers_) stale = stale || !r;
  if (stale) {
    racers_.clear();
    for (RacerStats* r : RacerStats::FindAll()) racers_.emplace_back(r);
    racersFound_ = Time::frameCount();
  }
  for (RacerStats* r : racers_) {
    // Checked every frame, so a racer knocked out or switched off loses its dot without waiting
    // for the next search.
    if (r->knockedOut || !r->gameObject()->activeInHierarchy()) continue;
    glm::vec2 at = Project(r->gameObject()->transform().position());
    if (r->CompareTag("Player")) {
      player = {at, playerDotSize * 0.5f, playerColor};
      havePlayer = true;
    } else {
      put(at, racerDotSize, racerColor);
    }
  }
  // The player's dot goes on top, where a rival alongside cannot cover it.
  if (havePlayer) put(player.at, playerDotSize, playerColor);
}

void Minimap::Reflect(Reflector& r) {
  r.Field("pathSource", pathSource);
  r.Field("margin", margin);
  r.Field("trackColor", trackColor);
  r.Field("trackWidth", trackWidth);
  r.Field("racerColor", racerColor);
  r.Field("racerDotSize", racerDotSize);
  r.Field("playerColor", playerColor);
  r.Field("playerDotSize", playerDotSize);
  r.Field("dotRimColor", dotRimColor);
  r.Field("dotRim", dotRim);
  r.Field("startColor", startColor);
  r.Field("startDotSize", startDotSize);
}

}  // namespace gl

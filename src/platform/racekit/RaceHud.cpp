#include "platform/racekit/RaceHud.h"

#include "platform/core/Engine.h"
#include "platform/racekit/StandingsBoard.h"

namespace gl {

void RaceHud::RefreshStandings() {
  standings.clear();
  for (RacerStats* s : Engine::Current()->FindObjectsOfType<RacerStats>()) standings.emplace_back(s);
  ShowStandings();
}

void RaceHud::Update() { ShowStandings(); }

void RaceHud::ShowStandings() {
  if (!standingsText) return;
  std::vector<RacerStats*> order;
  if (auto* board = Engine::Current()->FindObjectOfType<StandingsBoard>()) {
    order = board->Ranked();
  } else {
    for (auto& s : standings)
      if (s) order.push_back(s.get());
  }
  std::string lines;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) lines += "\n";
    lines += std::to_string(i + 1) + "  " + order[i]->racerName;
  }
  standingsText->setText(lines);
}

void RaceHud::Reflect(Reflector& r) {
  r.Field("standingsText", standingsText);
  r.Field("standings", standings);
  r.Method("RefreshStandings", &RaceHud::RefreshStandings);
}

}  // namespace gl

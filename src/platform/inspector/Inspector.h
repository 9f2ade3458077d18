#pragma once
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace gl {

class Engine;

// The developers' inspector over a running game (inspector builds only): F1 opens the scene
// tree, the selected object's transform and reflected fields, live and editable, the
// preference store, a frame-time graph and the transcript's last lines. F3 shows the graph
// alone. It draws with Dear ImGui into the game's own GL context, after the game's UI.
class Inspector {
 public:
  Inspector(SDL_Window* window, void* glContext);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // True when the inspector took the event (its keys, or input aimed at its windows), so the
  // game does not see it as well.
  bool HandleEvent(const SDL_Event& event);
  // `frameMs`: the time since the previous frame; `renderMs`: the world's draw time.
  void Draw(Engine& engine, float frameMs, float renderMs);
  bool open() const { return open_; }
  bool graphShown() const { return graph_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool open_ = false;
  bool graph_ = false;
};

}  // namespace gl

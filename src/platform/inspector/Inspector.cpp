// Built only with GRITLINE_INSPECTOR: without it this file is empty and no build carries ImGui.
#if GRITLINE_INSPECTOR
#include "platform/inspector/Inspector.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Prefs.h"
#include "platform/core/TranscriptTail.h"
#include "platform/inspector/InspectorFields.h"

namespace gl {

namespace {
// At 60 frames a second this is four seconds of history.
constexpr int kGraphFrames = 240;
}  // namespace

struct Inspector::Impl {
  // A ring of frame times in milliseconds. It starts as zeros, which count in the mean until 240
  // frames have been drawn.
  std::array<float, kGraphFrames> frames{};
  // The slot to be written next, which is therefore also the oldest sample.
  int next = 0;
  // The selection is a weak reference: the object may be destroyed while it is shown.
  Ref<GameObject> selected;
  bool followTail = true;
};

// The ImGui context comes first, because GetIO and both backends work on the current one. The
// shader version string matches the 3.3 core context that the window host creates.
Inspector::Inspector(SDL_Window* window, void* glContext) : impl_(std::make_unique<Impl>()) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // a developer's layout is not worth a file in the player's folder
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  TranscriptTail::Keep(true);
}

// Undoes the constructor in reverse: the backends need the ImGui context, and the OpenGL one also
// needs the GL context to free its objects. That is why the window host resets the inspector
// before it deletes its GL context.
Inspector::~Inspector() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

// True means the event is used up: the host then skips it, and neither the game's UI nor its input
// sees it. F1 and F3 are handled before the check for open windows, since they must work while
// nothing is shown.
bool Inspector::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    if (e.key.keysym.sym == SDLK_F1) {
      open_ = !open_;
      return true;
    }
    // The graph takes the place of the plain frame-time numbers in these builds.
    if (e.key.keysym.sym == SDLK_F3) {
      graph_ = !graph_;
      return true;
    }
  }
  // The game was not told of the press, so it is not told of the release either.
  if (e.type == SDL_KEYUP && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_F3))
    return true;
  // ImGui renews its capture flags only in NewFrame, which Draw skips while both windows are
  // closed. Without this return, a flag left set from the last shown frame could go on swallowing
  // the game's input.
  if (!open_ && !graph_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

namespace {

void Graph(const std::array<float, kGraphFrames>& frames, int next, float renderMs) {
  float worst = 0, sum = 0;
  for (float f : frames) {
    worst = std::max(worst, f);
    sum += f;
  }
  char label[96];
  std::snprintf(label, sizeof label, "frame %.1f ms (mean %.1f, worst %.1f), draw %.1f ms",
                frames[(next + kGraphFrames - 1) % kGraphFrames], sum / kGraphFrames, worst,
                renderMs);
  ImGui::TextUnformatted(label);
  // A 60 Hz frame is the line to stay under; the scale keeps it in view.
  ImGui::PlotLines("##frames", frames.data(), kGraphFrames, next, "16.7 ms = 60 Hz", 0.f,
                   std::max(33.4f, worst * 1.1f), ImVec2(ImGui::GetContentRegionAvail().x, 80));
}

void Tree(GameObject& obj, Ref<GameObject>& selected) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (obj.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected.get() == &obj) flags |= ImGuiTreeNodeFlags_Selected;
  if (!obj.activeSelf()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
  // The object's address is the node's ID, so objects that share a name still open and close
  // separately.
  bool open = ImGui::TreeNodeEx(&obj, flags, "%s", obj.name.c_str());
  // Popped before the children are drawn, so the grey marks only objects that are switched off
  // themselves, not those below them.
  if (!obj.activeSelf()) ImGui::PopStyleColor();
  // A click on the arrow only opens or closes the node and leaves the selection alone.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = Ref<GameObject>(&obj);
  if (open) {
    for (auto& child : obj.children()) Tree(*child, selected);
    ImGui::TreePop();
  }
}

// One field, edited with the widget its scene-file value suggests; anything else (references,
// lists, records) as its JSON text, applied on Enter.
void Field(Engine& engine, Component& c, const std::string& name, const Json& value) {
  ImGui::PushID(name.c_str());
  // Stays null unless a widget reports an edit, and null means nothing is applied. Typing null
  // into the JSON box therefore changes nothing.
  Json changed;
  if (value.is_boolean()) {
    bool v = value.get<bool>();
    if (ImGui::Checkbox(name.c_str(), &v)) changed = v;
  } else if (value.is_number_integer()) {
    // Integers must be tested before is_number, which is true for them too and would give them the
    // float widget.
    int v = value.get<int>();
    if (ImGui::InputInt(name.c_str(), &v)) changed = v;
  } else if (value.is_number()) {
    float v = value.get<float>();
    if (ImGui::DragFloat(name.c_str(), &v, 0.01f, 0, 0, "%.4g")) changed = v;
  } else if (value.is_string()) {
    char buf[512];
    // The buffer is refilled from the field every frame. ImGui keeps its own copy of the text
    // while the box is being edited, so half-typed input survives this.
    std::snprintf(buf, sizeof buf, "%s", value.get<std::string>().c_str());
    if (ImGui::InputText(name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue))
      changed = std::string(buf);
  } else if (value.is_array() && value.size() == 3 &&
             std::all_of(value.begin(), value.end(), [](const Json& n) { return n.is_number(); })) {
    // Any array of exactly three numbers lands here, such as [0, 1.5, 0]; one of two or four
    // numbers gets the JSON box.
    float v[3] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    if (ImGui::DragFloat3(name.c_str(), v, 0.01f)) changed = Json::array({v[0], v[1], v[2]});
  } else {
    char buf[2048];
    std::snprintf(buf, sizeof buf, "%s", value.dump().c_str());
    if (ImGui::InputText(name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) {
      // The false turns exceptions off: malformed text gives a discarded value, and the field
      // keeps what it had.
      Json parsed = Json::parse(buf, nullptr, false);
      if (!parsed.is_discarded()) changed = parsed;
    }
  }
  if (!changed.is_null()) ApplyField(engine, c, name, changed);
  ImGui::PopID();
}

void Selection(Engine& engine, GameObject& obj) {
  bool active = obj.activeSelf();
  if (ImGui::Checkbox("active", &active)) obj.SetActive(active);
  ImGui::SameLine();
  ImGui::Text("%s  tag %s", obj.name.c_str(), obj.tag.c_str());
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    Transform& t = obj.transform();
    // Position and scale are edited in place, the widget writing three floats from x onwards.
    // Rotation goes through a copy of its Euler angles and is set only on an edit, so merely
    // showing it never writes it back.
    ImGui::DragFloat3("position", &t.localPosition.x, 0.01f);
    glm::vec3 euler = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.setLocalEulerAngles(euler);
    ImGui::DragFloat3("scale", &t.localScale.x, 0.01f);
  }
  for (auto& component : obj.components()) {
    Component& c = *component;
    // Keeps apart the widgets of components that have the same type or field names.
    ImGui::PushID(&c);
    if (ImGui::CollapsingHeader(c.typeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      bool enabled = c.enabled();
      if (ImGui::Checkbox("enabled", &enabled)) c.setEnabled(enabled);
      // Read anew each frame while the header is open, so the values follow the running game. The
      // local must stay: items() refers to the Json it is called on and would outlive a temporary.
      Json fields = ReadFields(c);
      for (auto& [name, value] : fields.items()) Field(engine, c, name, value);
    }
    ImGui::PopID();
  }
}

void PrefsTable(Engine& engine) {
  // EndTable may be called only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("prefs", 3,
                         ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY |
                             ImGuiTableFlags_Resizable))
    return;
  ImGui::TableSetupColumn("key");
  ImGui::TableSetupColumn("kind");
  ImGui::TableSetupColumn("value");
  ImGui::TableHeadersRow();
  for (auto& [key, value] : engine.prefs().all()) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(key.c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(PrefKindName(value));
    ImGui::TableNextColumn();
    // Whatever is neither an int nor a float is taken to be a string. std::get throws on any other
    // type, so a new kind of preference needs its own branch before the last one.
    if (auto* i = std::get_if<int32_t>(&value))
      ImGui::Text("%d", *i);
    else if (auto* f = std::get_if<float>(&value))
      ImGui::Text("%.6g", *f);
    else
      ImGui::TextUnformatted(std::get<std::string>(value).c_str());
  }
  ImGui::EndTable();
}

void Tail(bool& follow) {
  ImGui::Checkbox("follow", &follow);
  ImGui::BeginChild("tail", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  // Drawn unformatted, so a percent sign in a line is not read as a format.
  TranscriptTail::ForEach([](const char* line) { ImGui::TextUnformatted(line); });
  // The cursor is now just past the last line; 1 aligns that spot with the bottom edge, so the
  // newest line stays in view.
  if (follow) ImGui::SetScrollHereY(1.f);
  ImGui::EndChild();
}

}  // namespace

// The host calls this last in its own Draw, so the windows lie on top of the world and the UI, and
// an edit made here shows in the world from the next frame on.
void Inspector::Draw(Engine& engine, float frameMs, float renderMs) {
  Impl& m = *impl_;
  // Recorded even while nothing is shown, so the graph already has its history when it is opened.
  m.frames[m.next] = frameMs;
  m.next = (m.next + 1) % kGraphFrames;
  if (!open_ && !graph_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // Only while the inspector is closed, as that window has the same graph at its top.
  if (graph_ && !open_) {
    // With no ini file to restore from, this places the window once per run; after that it stays
    // where it was dragged.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 130), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame time", &graph_)) Graph(m.frames, m.next, renderMs);
    // End is due whatever Begin returned, and so is EndChild after BeginChild. The tab bar and tab
    // items differ: their End calls belong inside the if.
    ImGui::End();
  }
  if (open_) {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 680), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector (F1)", &open_)) {
      Graph(m.frames, m.next, renderMs);
      if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
          // The tree takes 40% of the height left, for instance 240 of 600 pixels, and the
          // selection gets the rest.
          ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.4f), true);
          for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
            if (scene->roots().empty()) continue;
            ImGui::TextDisabled("%s", scene->name.c_str());
            for (auto& root : scene->roots()) Tree(*root, m.selected);
          }
          ImGui::EndChild();
          ImGui::BeginChild("selection");
          if (GameObject* obj = m.selected.get())
            Selection(engine, *obj);
          else
            ImGui::TextDisabled("Select an object in the tree.");
          ImGui::EndChild();
          ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Preferences")) {
          PrefsTable(engine);
          ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Transcript")) {
          Tail(m.followTail);
          ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
      }
    }
    ImGui::End();
  }
  // Closes the frame begun by NewFrame; the early return above skips both together, so they stay
  // paired.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace gl
#endif

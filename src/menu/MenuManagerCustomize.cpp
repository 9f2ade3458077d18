// Paint and rim finishes: previews on the showroom models, the cart, and each vehicle's applied
// finishes, stored per vehicle and put back whenever the garage is created.
#include <map>
#include <memory>

#include "menu/MenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "progress/PrefKeys.h"

namespace {
// The garage's finish materials, held for the engine's life. A vehicle's body and rim
// materials are shared assets that its race template uses too; holding them here keeps the
// applied finish on them when the garage's models go with their scene, so the race draws the
// car in the finish the player chose.
struct FinishMaterials {
  std::map<std::string, std::shared_ptr<gl::Material>> byPath;
};

gl::Material* MaterialOf(const gl::AssetRef& ref) {
  if (ref.empty()) return nullptr;
  auto& held = gl::Engine::Current()->State<FinishMaterials>().byPath;
  auto& m = held[ref.path];
  if (!m) m = gl::Material::Load(ref.path);
  return m.get();
}

gl::AssetRef TextureRefOf(const gl::Material& m) {
  return m.mainTexture ? gl::AssetRef{m.mainTexture->name} : gl::AssetRef{};
}

// The finish's texture for vehicle v, or null when it has no usable entry.
std::shared_ptr<gl::Texture> FinishTexture(const MenuManager::VisualUpgrade& f, int v) {
  if (v < 0 || v >= static_cast<int>(f.visualUpgrade.size())) return nullptr;
  const gl::AssetRef& tex = f.visualUpgrade[v].texture;
  return tex.empty() ? nullptr : gl::Texture::Load(tex.path);
}

std::string Unconfigured(const char* what, int index) {
  return std::string("You haven't properly configured ") + what +
         " customizations for this vehicle! Ensure you have assigned a material for your vehicle "
         "and the index [" +
         std::to_string(index) + "] of this customization exists or isn't null.";
}
}  // namespace

void MenuManager::CheckForUnlockedCustomizations() {
  MenuVehicle* v = currentVehicle();
  if (!v) return;
  for (VisualUpgrade& f : bodyColors)
    f.unlocked = gl::Prefs::GetInt(keys::BodyColor(f.ID, v->name)) == 1;
  for (VisualUpgrade& f : rims)
    f.unlocked = gl::Prefs::GetInt(keys::VehicleRim(f.ID, v->name)) == 1;
}

namespace {
// One preview step shared by paint and rim: the first preview remembers what was shown, so a
// revert always goes back to the texture from before it; with several finishes of one ID the
// last one wins.
void Preview(std::vector<MenuManager::VisualUpgrade>& finishes, int id, int vehicle,
             gl::Material& mat, gl::AssetRef& last, int& selected, int& price, const char* what) {
  if (last.empty()) last = TextureRefOf(mat);
  for (int i = 0; i < static_cast<int>(finishes.size()); ++i) {
    MenuManager::VisualUpgrade& f = finishes[i];
    if (f.ID != id) continue;
    selected = i;
    price = f.unlocked ? 0 : f.price;
    if (auto tex = FinishTexture(f, vehicle))
      mat.mainTexture = tex;
    else
      gl::Log::Info(Unconfigured(what, i));
  }
}
}  // namespace

void MenuManager::SelectColor(int id) {
  MenuVehicle* v = currentVehicle();
  gl::Material* body = v ? MaterialOf(v->vehicleBody) : nullptr;
  if (!body) return;
  Preview(bodyColors, id, vehicleIndex, *body, lastColTex, selectedColorID, bodyColPrice, "color");
  UpdateUI();
}

void MenuManager::SelectRim(int id) {
  MenuVehicle* v = currentVehicle();
  gl::Material* rim = v ? MaterialOf(v->VehicleRims) : nullptr;
  if (!rim) return;
  Preview(rims, id, vehicleIndex, *rim, lastRimTex, selectedRimID, rimPrice, "rim");
  UpdateUI();
}

namespace {
// Makes finish p owned and current for vehicle v and shows it. The keys are written even when
// the finish cannot be shown, so a mended scene shows it next time.
void Apply(std::vector<MenuManager::VisualUpgrade>& finishes, int p, int v,
           const std::string& ownedKey, const std::string& currentKey, gl::Material* mat,
           const char* what) {
  MenuManager::VisualUpgrade& f = finishes[p];
  f.unlocked = true;
  if (!gl::Prefs::HasKey(ownedKey)) gl::Prefs::SetInt(ownedKey, 1);
  gl::Prefs::SetInt(currentKey, p);
  auto tex = FinishTexture(f, v);
  if (mat && tex)
    mat->mainTexture = tex;
  else
    gl::Log::Error(Unconfigured(what, p));
}

bool InList(size_t size, int index, const char* list, const std::string& vehicle) {
  if (index >= 0 && index < static_cast<int>(size)) return true;
  gl::Log::Warning("MenuManager: " + std::string(list) + " index " + std::to_string(index) +
                   " for vehicle \"" + vehicle + "\" is outside the list of " +
                   std::to_string(size) + "; skipped");
  return false;
}
}  // namespace

void MenuManager::ApplyColorCustomization(int p, int v) {
  if (v < 0 || v >= static_cast<int>(menuVehicles.size())) return;
  MenuVehicle& veh = menuVehicles[v];
  if (!InList(bodyColors.size(), p, "paint", veh.name)) return;
  Apply(bodyColors, p, v, keys::BodyColor(bodyColors[p].ID, veh.name),
        keys::CurrentBodyColor(veh.name), MaterialOf(veh.vehicleBody), "color");
  lastColTex = {};
}

void MenuManager::ApplyRimCustomization(int r, int v) {
  if (v < 0 || v >= static_cast<int>(menuVehicles.size())) return;
  MenuVehicle& veh = menuVehicles[v];
  if (!InList(rims.size(), r, "rim", veh.name)) return;
  Apply(rims, r, v, keys::VehicleRim(rims[r].ID, veh.name), keys::CurrentRim(veh.name),
        MaterialOf(veh.VehicleRims), "rim");
  lastRimTex = {};
}

void MenuManager::ApplyCustomizationChanges() {
  if (selectedColorID >= 0) ApplyColorCustomization(selectedColorID, vehicleIndex);
  if (selectedRimID >= 0) ApplyRimCustomization(selectedRimID, vehicleIndex);
  Back();
}

void MenuManager::LoadCustomizations() {
  for (int v = 0; v < static_cast<int>(menuVehicles.size()); ++v) {
    const std::string& name = menuVehicles[v].name;
    // Applying stores the index again: a value that is not an int applies nothing.
    if (auto paint = gl::Prefs::ReadInt(keys::CurrentBodyColor(name)))
      ApplyColorCustomization(*paint, v);
    if (auto rim = gl::Prefs::ReadInt(keys::CurrentRim(name))) ApplyRimCustomization(*rim, v);
  }
}

void MenuManager::RevertCustomizationChanges() {
  MenuVehicle* v = currentVehicle();
  if (v && !lastColTex.empty())
    if (gl::Material* body = MaterialOf(v->vehicleBody))
      body->mainTexture = gl::Texture::Load(lastColTex.path);
  if (v && !lastRimTex.empty())
    if (gl::Material* rim = MaterialOf(v->VehicleRims))
      rim->mainTexture = gl::Texture::Load(lastRimTex.path);
  incartCr = bodyColPrice = rimPrice = upgradePrice = 0;
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  lastColTex = {};
  lastRimTex = {};
}

void MenuManager::MarkWornFinishes() {
  MenuVehicle* v = currentVehicle();
  // What the model shows is what the swatches mark: a preview while it lasts, else the finish
  // applied to the car (its factory paint among them).
  auto mark = [&](std::vector<VisualUpgrade>& finishes, const gl::AssetRef& material) {
    gl::Material* m = v ? MaterialOf(material) : nullptr;
    const gl::AssetRef worn = m ? TextureRefOf(*m) : gl::AssetRef{};
    for (VisualUpgrade& f : finishes) {
      bool wears = !worn.empty() && vehicleIndex >= 0 &&
                   vehicleIndex < static_cast<int>(f.visualUpgrade.size()) &&
                   f.visualUpgrade[vehicleIndex].texture.path == worn.path;
      Show(f.chosenMark.get(), wears);
    }
  };
  mark(bodyColors, v ? v->vehicleBody : gl::AssetRef{});
  mark(rims, v ? v->VehicleRims : gl::AssetRef{});
}

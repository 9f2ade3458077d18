// Paint and rim finishes. Until the customization screen lands the garage keeps each
// vehicle's authored finish: nothing is previewed, so there is nothing to restore.
#include "menu/MenuManager.h"

void MenuManager::LoadCustomizations() {}

void MenuManager::CheckForUnlockedCustomizations() {}

void MenuManager::RevertCustomizationChanges() {
  bodyColPrice = rimPrice = upgradePrice = 0;
  incartCr = 0;
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
}

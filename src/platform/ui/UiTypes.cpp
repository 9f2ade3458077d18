/*
 * Binds the UI component classes to text names in the TypeRegistry, all through one function that
 * keeps no state of its own.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/BackKeyControl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/CounterRow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyBindButton.h"
#include "platform/ui/LineDrawing.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/ScreenInset.h"
#include "platform/ui/ScreenStates.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gl {

// The bindings are made when this is called, not at static initialisation, so code that relies on
// them must run after it.
void RegisterUiTypes() {
  // Each name is a plain string the compiler does not check against the class: renaming a class
  // leaves its registered name unchanged.
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<ScreenInset>("ScreenInset");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<BackKeyControl>("BackKeyControl");
  TypeRegistry::Register<KeyBindButton>("KeyBindButton");
  TypeRegistry::Register<CounterRow>("CounterRow");
  // Registering a control does not make it take the pointer: SelectableOf and Interactable test
  // for Button, Toggle, Slider, Dropdown and InputField by class, so a new kind needs a case in
  // both.
  TypeRegistry::Register<Toggle>("Toggle");
  TypeRegistry::Register<Slider>("Slider");
  TypeRegistry::Register<Dropdown>("Dropdown");
  TypeRegistry::Register<InputField>("InputField");
  TypeRegistry::Register<RowLayout>("RowLayout");
  TypeRegistry::Register<ColumnLayout>("ColumnLayout");
  TypeRegistry::Register<GridLayout>("GridLayout");
  TypeRegistry::Register<ScreenStates>("ScreenStates");
  TypeRegistry::Register<ScrollRect>("ScrollRect");
  TypeRegistry::Register<LineDrawing>("LineDrawing");
  TypeRegistry::Register<PanelTransition>("PanelTransition");
}

}  // namespace gl

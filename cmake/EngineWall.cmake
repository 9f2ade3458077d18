# Tests of the engine/game wall: a source compiled with the include roots of the engine or of
# the racing kit must not find a game header (nor, from the engine, a kit header); and inside
# the engine, a module's sources must not find a header of a module above it or beside it
# (render never sees physics, core never sees serialize). Each probe
# passes only when the compiler says that very header is missing, so a probe that fails for
# any other reason (a bad flag, a missing library) does not pass as a wall.
set(WALL_PROBE_DIR "${CMAKE_BINARY_DIR}/wall-probes")

function(add_wall_probe name target header)
  string(MAKE_C_IDENTIFIER "${name}" file)
  set(source "${WALL_PROBE_DIR}/${file}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n")
  string(REPLACE "." "\\." header_re "${header}")
  add_test(NAME "EngineWall.${name}"
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>,;-I>" "${source}"
    COMMAND_EXPAND_LISTS)
  set_tests_properties("EngineWall.${name}" PROPERTIES
    PASS_REGULAR_EXPRESSION "${header_re}'?:? (No such file|file not found)")
endfunction()

foreach(game_header race/RaceManager.h progress/PrefKeys.h shell/RewardManager.h menu/MenuManager.h
    career/LevelManager.h)
  get_filename_component(folder "${game_header}" DIRECTORY)
  add_wall_probe("EngineSeesNo_${folder}" platform "${game_header}")
  add_wall_probe("RacekitSeesNo_${folder}" racekit "${game_header}")
endforeach()
add_wall_probe("EngineSeesNoRacekit" platform "platform/racekit/RaceHud.h")

# The probes' own control: the same flags do find the engine's and the kit's headers.
file(WRITE "${WALL_PROBE_DIR}/control.cpp"
  "#include \"platform/core/Engine.h\"\n#include \"platform/racekit/RaceHud.h\"\n")
add_test(NAME "EngineWall.KitFlagsFindEngineAndKit"
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
    "-I$<JOIN:$<TARGET_PROPERTY:racekit,INTERFACE_INCLUDE_DIRECTORIES>,;-I>" "${WALL_PROBE_DIR}/control.cpp"
  COMMAND_EXPAND_LISTS)

# The engine's module order: each module against every module it may not use, directly or
# through the modules it uses. One header stands for its module.
set(MODULE_HEADER_core platform/core/Engine.h)
set(MODULE_HEADER_serialize platform/serialize/SceneIO.h)
set(MODULE_HEADER_physics platform/physics/Rigidbody.h)
set(MODULE_HEADER_render platform/render/Camera.h)
set(MODULE_HEADER_audio platform/audio/AudioSource.h)
set(MODULE_HEADER_ui platform/ui/Text.h)
set(MODULE_HEADER_vehicle platform/vehicle/VehicleController.h)
set(MODULE_HEADER_services platform/services/AdService.h)
set(MODULE_HEADER_inspector platform/inspector/InspectorFields.h)
set(MODULE_HEADER_host platform/host/HeadlessHost.h)
function(module_reach module out)
  set(reach ${module})
  foreach(used ${ENGINE_USES_${module}})
    module_reach(${used} below)
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()
foreach(module ${ENGINE_MODULE_ORDER})
  module_reach(${module} reach)
  foreach(other ${ENGINE_MODULE_ORDER})
    if(NOT other IN_LIST reach)
      add_wall_probe("${module}SeesNo_${other}" platform_${module} "${MODULE_HEADER_${other}}")
    endif()
  endforeach()
endforeach()

# The probes' own control for the modules: each finds the headers of what it uses.
foreach(module ${ENGINE_MODULE_ORDER})
  module_reach(${module} reach)
  set(control "${WALL_PROBE_DIR}/control_${module}.cpp")
  file(WRITE "${control}" "")
  foreach(used ${reach})
    file(APPEND "${control}" "#include \"${MODULE_HEADER_${used}}\"\n")
  endforeach()
  add_test(NAME "EngineWall.${module}FindsWhatItUses"
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
      "-I$<JOIN:$<TARGET_PROPERTY:platform_${module},INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
      "${control}"
    COMMAND_EXPAND_LISTS)
endforeach()

# The include lines themselves draw no cycle between engine folders, whatever the targets say.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME EngineWall.NoFolderCycles
  COMMAND ${Python3_EXECUTABLE} "${PROJECT_SOURCE_DIR}/scripts/engine_cycles")

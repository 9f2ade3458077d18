# Tests of the engine/game wall: a source compiled with the include roots of the engine or of
# the racing kit must not find a game header (nor, from the engine, a kit header). Each probe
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
      "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" "${source}"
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
    "-I$<JOIN:$<TARGET_PROPERTY:racekit,INCLUDE_DIRECTORIES>,;-I>" "${WALL_PROBE_DIR}/control.cpp"
  COMMAND_EXPAND_LISTS)

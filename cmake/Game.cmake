# The game is one library, tl_game: its subsystems are the folders core/, hand/, traps/, audio/,
# ui/ and services/, each with one CMakeLists.txt that adds its sources with tl_game_sources()
# and one registration function (register_<folder>.h). Inside the library the subsystems may
# call each other as the game's design asks; the engine's libraries below it stay separate and
# strictly layered, and know nothing of the game.

set(TL_GAME_SUBSYSTEMS core hand traps audio ui services)

function(tl_game_library)
  add_library(tl_game)
  target_include_directories(tl_game PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(tl_game PRIVATE ${TL_WARNINGS})
  target_link_libraries(tl_game PUBLIC eng_core eng_io eng_time eng_scene eng_prefab eng_platform
                                       eng_physics eng_rope eng_render eng_ui eng_tween eng_anim
                                       eng_audio eng_net eng_services eng_ads eng_video tl::json)
  foreach(subsystem ${TL_GAME_SUBSYSTEMS})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${subsystem}/CMakeLists.txt)
      add_subdirectory(${subsystem})
    endif()
  endforeach()
endfunction()

# tl_game_sources(file ...): sources of the calling subsystem folder, relative to it.
function(tl_game_sources)
  target_sources(tl_game PRIVATE ${ARGN})
  tl_fuzz_coroutine_exception(tl_game ${ARGN})
endfunction()

# Every outside library is reached through one tl:: target defined here, so a module's
# CMakeLists names `tl::box2d` and never cares how it was found. In the browser build the
# portable ones are header-only stand-ins (their headers come from a staged include folder;
# that build compiles, it does not link).

function(tl_alias name)
  add_library(tl::${name} INTERFACE IMPORTED GLOBAL)
  if(ARGN)
    set_target_properties(tl::${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

if(TL_WEB)
  foreach(lib json box2d sqlite curl cli11 threads)
    tl_alias(${lib})
  endforeach()
  include_directories(SYSTEM ${TL_WEB_INCLUDE})
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(box2d REQUIRED)
find_package(CLI11 QUIET)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The local services backend for development and tests (tools/services); never in the game.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(AV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)

tl_alias(json nlohmann_json::nlohmann_json)
tl_alias(box2d box2d::box2d)
tl_alias(sqlite PkgConfig::SQLITE)
tl_alias(curl PkgConfig::CURL)
tl_alias(httplib PkgConfig::HTTPLIB)
tl_alias(threads Threads::Threads)
if(TARGET CLI11::CLI11)
  tl_alias(cli11 CLI11::CLI11)
else()
  tl_alias(cli11)  # header-only; /usr/include/CLI
endif()
tl_alias(sdl2 PkgConfig::SDL2)
tl_alias(sdl2_image PkgConfig::SDL2_IMAGE)
tl_alias(sdl2_ttf PkgConfig::SDL2_TTF)
tl_alias(sdl2_mixer PkgConfig::SDL2_MIXER)
tl_alias(av PkgConfig::AV)

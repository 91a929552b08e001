# tl_art: renders every content/art/*.svg to <build>/content/art/*.png with rsvg-convert
# (Debian's librsvg2-bin), at the size the SVG declares. The sprite loader reads them there.
if(TARGET tl_art)
  return()
endif()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB TL_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/art/*.svg)
set(TL_ART_OUTPUTS)
foreach(svg ${TL_ART_SOURCES})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${CMAKE_BINARY_DIR}/content/art/${stem}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/content/art
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering art/${stem}.png")
  list(APPEND TL_ART_OUTPUTS ${png})
endforeach()
add_custom_target(tl_art ALL DEPENDS ${TL_ART_OUTPUTS})

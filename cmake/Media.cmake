# The game's pictures and sounds, made at build time from sources of our own:
# - each SVG under data/art is rendered to a PNG by librsvg's rsvg-convert, and a manifest (sprites.txt)
#   lists each sprite's resource path, size and sliced border (an SVG's "<!-- slice: L B R T -->");
# - tools/soundgen synthesises the effects and the music as WAV files.
# Without rsvg-convert (scripts/setup installs librsvg2-bin) the pictures are left out and the game draws
# placeholders.

set(PEXLA_ART_DIR "${CMAKE_BINARY_DIR}/art")
set(PEXLA_SOUND_DIR "${CMAKE_BINARY_DIR}/sound")
set(_art_src "${CMAKE_SOURCE_DIR}/data/art")

find_program(RSVG_CONVERT rsvg-convert)
file(GLOB_RECURSE _art_svgs CONFIGURE_DEPENDS "${_art_src}/*.svg")
list(SORT _art_svgs)
set(_art_manifest "# Generated from data/art by cmake/Media.cmake: path width height border-left bottom right top\n")
set(_art_pngs "")
foreach(_svg IN LISTS _art_svgs)
  file(RELATIVE_PATH _rel "${_art_src}" "${_svg}")
  string(REGEX REPLACE "\\.svg$" "" _path "${_rel}")
  file(READ "${_svg}" _head LIMIT 400)
  if(NOT _head MATCHES "<svg[^>]* width=\"([0-9.]+)\" height=\"([0-9.]+)\"")
    message(FATAL_ERROR "Art: ${_svg} has no width and height on its <svg> element.")
  endif()
  set(_line "${_path} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  if(_head MATCHES "<!-- slice: ([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) -->")
    string(APPEND _line " ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")
  else()
    string(APPEND _line " 0 0 0 0")
  endif()
  string(APPEND _art_manifest "${_line}\n")
  if(RSVG_CONVERT)
    set(_png "${PEXLA_ART_DIR}/${_path}.png")
    get_filename_component(_png_dir "${_png}" DIRECTORY)
    add_custom_command(OUTPUT "${_png}"
                       COMMAND ${CMAKE_COMMAND} -E make_directory "${_png_dir}"
                       COMMAND ${RSVG_CONVERT} -o "${_png}" "${_svg}"
                       DEPENDS "${_svg}" VERBATIM)
    list(APPEND _art_pngs "${_png}")
  endif()
endforeach()
if(NOT RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (run scripts/setup): the game will draw placeholders for its pictures.")
endif()
file(GENERATE OUTPUT "${PEXLA_ART_DIR}/sprites.txt" CONTENT "${_art_manifest}")

set(_sound_names click game_start game_over game_win panel_open hint eraser panel_close right wrong wheel_spin
                 achievement click_locked moving_rock right_completion menu_music game_music)
set(_sound_files "")
foreach(_name IN LISTS _sound_names)
  list(APPEND _sound_files "${PEXLA_SOUND_DIR}/${_name}.wav")
endforeach()
add_custom_command(OUTPUT ${_sound_files}
                   COMMAND pexla-soundgen "${PEXLA_SOUND_DIR}"
                   DEPENDS pexla-soundgen VERBATIM
                   COMMENT "Synthesising the game's sounds")

add_custom_target(pexla_media ALL DEPENDS ${_art_pngs} ${_sound_files})

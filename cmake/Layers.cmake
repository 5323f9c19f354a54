# SPDX-License-Identifier: MIT
# notaline_layer(FOLDER [LINKS...]) makes the library notaline_FOLDER from
# the sources of src/FOLDER, on the layers it is given to link.
#
# A layer's headers are included as "FOLDER/Name.h" through an include root
# of the layer's own (a folder in the build tree whose one entry points at
# src/FOLDER), never through src/ as a whole. So a library sees the headers
# of the layers below it that it links, and an include against the order of
# the layers does not build.
function(notaline_layer folder)
  set(target notaline_${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})

  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})

  # The layers below are public links: a layer's own headers speak in their
  # types (an Error, a staged replacement), so whoever includes them needs
  # theirs too. Nothing links upwards.
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

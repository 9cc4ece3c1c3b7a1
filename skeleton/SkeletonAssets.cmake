# tc_skeleton(NAME DIR [RIG rig.json] [OUTPUTS var]): builds one skeleton from layered part
# drawings. DIR holds the artist's parts.json and one SVG per part; RIG (default DIR/rig.json
# when it exists) gives set-up offsets and animations. Each SVG is rendered to PNG in the build
# tree, then skelpack packs the PNGs into ${TC_ASSET_DIR}/NAME.png + NAME.atlas and assembles
# NAME.json. The three file names (no folder) are returned in `var` so the caller can claim
# them; the custom commands belong to the calling directory, so call it where the target that
# depends on the outputs is defined. Formats and workflow: docs/skeleton.md.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
find_program(TC_SKEL_RSVG rsvg-convert)

function(tc_skeleton name dir)
  cmake_parse_arguments(TCS "" "RIG;OUTPUTS" "" ${ARGN})
  if(NOT TC_SKEL_RSVG)
    message(FATAL_ERROR "tc_skeleton: rsvg-convert not found (package librsvg2-bin)")
  endif()
  set(parts ${dir}/parts.json)
  if(NOT EXISTS ${parts})
    message(FATAL_ERROR "tc_skeleton(${name}): ${parts} is missing")
  endif()
  set(rig_args "")
  set(rig_dep "")
  if(TCS_RIG)
    set(rig_args --rig ${TCS_RIG})
    set(rig_dep ${TCS_RIG})
  elseif(EXISTS ${dir}/rig.json)
    set(rig_args --rig ${dir}/rig.json)
    set(rig_dep ${dir}/rig.json)
  endif()
  set(work ${CMAKE_BINARY_DIR}/skeleton_work/${name})
  file(MAKE_DIRECTORY ${work})
  # Re-configure when the parts list changes (it names the pictures).
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${parts})
  file(READ ${parts} parts_text)
  string(JSON nparts LENGTH "${parts_text}" parts)
  math(EXPR last "${nparts} - 1")
  set(pngs "")
  foreach(i RANGE ${last})
    string(JSON file ERROR_VARIABLE no_file GET "${parts_text}" parts ${i} file)
    if(no_file)
      string(JSON file GET "${parts_text}" parts ${i} name)
      set(file "${file}.svg")
    endif()
    get_filename_component(stem ${file} NAME_WE)
    set(png ${work}/${stem}.png)
    if(NOT png IN_LIST pngs)
      add_custom_command(OUTPUT ${png}
        COMMAND ${TC_SKEL_RSVG} --format=png --output ${png}.tmp ${dir}/${file}
        COMMAND ${CMAKE_COMMAND} -E rename ${png}.tmp ${png}
        DEPENDS ${dir}/${file}
        COMMENT "Rendering ${name}/${stem}"
        VERBATIM)
      list(APPEND pngs ${png})
    endif()
  endforeach()
  set(outs ${TC_ASSET_DIR}/${name}.json ${TC_ASSET_DIR}/${name}.atlas ${TC_ASSET_DIR}/${name}.png)
  add_custom_command(OUTPUT ${outs}
    COMMAND $<TARGET_FILE:skelpack> build --name ${name} --parts ${parts} --images ${work} ${rig_args}
            --out ${TC_ASSET_DIR}
    DEPENDS skelpack ${parts} ${rig_dep} ${pngs}
    COMMENT "Packing skeleton ${name}"
    VERBATIM)
  if(TCS_OUTPUTS)
    set(${TCS_OUTPUTS} ${name}.json ${name}.atlas ${name}.png PARENT_SCOPE)
  endif()
endfunction()

# Checks that kovra30 runs down its layers, in its includes and in its link lines: every
# source of a folder includes from its own folder and from the folders below it only, and
# every library and program of a folder links only libraries of those folders;
# computation neither includes nor links Qt, and only numerics includes and links GSL.
# Run as
#   cmake -DSOURCE_DIR=<kovra30 folder> -DQT_HEADERS_DIR=<folder of Qt's headers>
#         -DLINKS=<the link lines that the build wrote> -P check_layers.cmake
# A folder with sources must have a rule here, so a new layer is placed on purpose.

cmake_minimum_required(VERSION 3.22)

# Folders below each layer, from which its files may include (as "folder/file.h") and
# whose libraries it may link.
set(below_model "")
set(below_report model)
set(below_numerics "")
set(below_import model report)
set(below_analysis model report numerics)
set(below_testing model report numerics import analysis picture)
set(below_picture model)
set(below_plot model report analysis picture)
set(below_devices model picture)
set(below_gui/kit report)
set(below_gui model report numerics import analysis picture plot devices gui/kit)
set(below_app model report numerics import analysis picture plot devices gui/kit gui)
set(below_tools model report numerics import analysis testing picture plot devices gui/kit gui)
set(below_testing/gui picture devices gui/kit gui)
set(layers model report numerics import analysis testing picture plot devices gui/kit gui app
    tools testing/gui)

# Tests of these layers may also use the program's test helpers in testing/, and those of
# the windows the helpers in testing/gui/.
set(tests_use_testing numerics analysis picture plot devices gui/kit gui app)
set(tests_use_testing/gui gui/kit gui app)
# Layers without Qt: they include no Qt header at all and link no Qt.
set(without_qt model report numerics import analysis testing picture plot)
# The one layer over GSL.
set(gsl_layers numerics)
# Targets of the tree outside kovra30 that its targets may link: the tests' shared helpers.
set(shared_libraries test_helpers)

if(NOT SOURCE_DIR OR NOT QT_HEADERS_DIR OR NOT LINKS)
  message(FATAL_ERROR "give -DSOURCE_DIR=<kovra30 folder>, -DQT_HEADERS_DIR=<Qt's headers> "
                      "and -DLINKS=<link lines>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)

set(faults "")
layer_check_sources("${SOURCE_DIR}" sources)
foreach(source IN LISTS sources)
  if(source MATCHES "^(gui/kit|testing/gui)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(source MATCHES "^([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  else()
    set(layer "")
  endif()
  if(NOT layer IN_LIST layers)
    list(APPEND faults "${source}: the folder '${layer}' is not a layer of check_layers.cmake")
    continue()
  endif()
  set(allowed ${below_${layer}})
  if(source MATCHES "_test\\.cpp$" AND layer IN_LIST tests_use_testing)
    list(APPEND allowed testing)
  endif()
  if(source MATCHES "_test\\.cpp$" AND layer IN_LIST tests_use_testing/gui)
    list(APPEND allowed testing/gui)
  endif()

  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    set(fault "")
    if(include MATCHES "include[ \t]*\"([^\"]*)\"")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "^(gui/kit|testing/gui)/")
        set(target_layer ${CMAKE_MATCH_1})
      elseif(target MATCHES "^([^/]+)/")
        set(target_layer ${CMAKE_MATCH_1})
      else()
        set(target_layer ${layer})  # a file of its own folder
      endif()
      if(target MATCHES "(^|/)\\.\\./")
        set(fault "climbs out of its folder")
      elseif(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed)
        if(target_layer IN_LIST layers)
          set(fault "includes from ${target_layer}, which is not below ${layer}")
        else()
          set(fault "includes from '${target_layer}', which is no folder of kovra30")
        endif()
      endif()
    elseif(include MATCHES "include[ \t]*<gsl/")
      if(NOT layer IN_LIST gsl_layers)
        set(fault "includes GSL, which only ${gsl_layers} may")
      endif()
    else()
      layer_check_qt_module("${include}" "${QT_HEADERS_DIR}" module)
      if(module AND layer IN_LIST without_qt)
        set(fault "includes Qt, which ${layer} must not")
      endif()
    endif()
    if(fault)
      add_include_fault(faults "${SOURCE_DIR}" "${source}" "${include}" "${fault}")
    endif()
  endforeach()
endforeach()

layer_check_links("${LINKS}" faults targets)

report_layer_faults(kovra30 "${faults}" "${sources}" ${targets})

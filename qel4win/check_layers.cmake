# Checks that qel4win runs down its layers, in its includes and in its link lines: every
# source of a folder includes headers of its own folder and of the folders below it (before
# it in the README's table) only, and every library and program of a folder links only
# libraries of those folders; the computation (dataset, tables, vpa, analyses, reports)
# and the tools over it neither include nor link Qt, session nothing of Qt beyond Qt Core,
# and no layer links GSL. Run as
#   cmake -DSOURCE_DIR=<qel4win folder> -DQT_HEADERS_DIR=<folder of Qt's headers>
#         -DLINKS=<the link lines that the build wrote> -P check_layers.cmake
# Headers are included by their folder ("session/session.h"), from which the check reads
# their layer. A folder with sources must have a rule here, so a new layer is placed on purpose.

cmake_minimum_required(VERSION 3.22)

# Folders below each layer, whose headers it may include and whose libraries it may link.
set(below_dataset "")
set(below_tables dataset)
set(below_vpa dataset)
set(below_analyses dataset tables vpa)
set(below_reports dataset tables vpa analyses)
set(below_session dataset tables vpa analyses reports)
set(below_help "")
set(below_gui dataset tables vpa analyses reports session)
set(below_app dataset tables vpa analyses reports session gui)
set(below_testing dataset tables vpa analyses reports session gui)
set(below_tools dataset tables vpa analyses reports)
set(layers dataset tables vpa analyses reports session help gui app testing tools)
# The tests of every layer may also use the helpers in testing/.
set(tests_use_testing ${layers})
# Layers without Qt, and the layer of Qt Core alone.
set(without_qt dataset tables vpa analyses reports tools)
set(qt_core_only session)
# No layer of qel4win uses GSL.
set(gsl_layers "")
# Targets of the tree outside qel4win that its targets may link: the tests' shared helpers.
set(shared_libraries test_helpers)

if(NOT SOURCE_DIR OR NOT QT_HEADERS_DIR OR NOT LINKS)
  message(FATAL_ERROR "give -DSOURCE_DIR=<qel4win folder>, -DQT_HEADERS_DIR=<Qt's headers> "
                      "and -DLINKS=<link lines>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)

layer_check_sources("${SOURCE_DIR}" sources)

set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^([^/]+)/[^/]+$")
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

  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    set(fault "")
    if(include MATCHES "include[ \t]*\"([^\"]*)\"")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "(^|/)\\.\\./")
        set(fault "climbs out of its folder")
      elseif(target MATCHES "^([^/]+)/")
        set(target_layer ${CMAKE_MATCH_1})
        if(NOT target_layer IN_LIST layers)
          set(fault "includes from '${target_layer}', which is no folder of qel4win")
        elseif(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed)
          set(fault "includes from ${target_layer}, which is not below ${layer}")
        endif()
      elseif(EXISTS "${SOURCE_DIR}/${layer}/${target}")
        # A header of the file's own folder, named without it.
        set(fault "names no folder: headers of qel4win are included as \"${layer}/${target}\"")
      endif()
      # Other bare names are the shared test helpers (testing/ at the root of the tree) and
      # the files that moc writes.
    else()
      layer_check_qt_module("${include}" "${QT_HEADERS_DIR}" module)
      if(module AND layer IN_LIST without_qt)
        set(fault "includes Qt, which ${layer} must not")
      elseif(module AND layer IN_LIST qt_core_only AND NOT module STREQUAL "QtCore")
        set(fault "includes a Qt header beyond Qt Core, which ${layer} must not")
      endif()
    endif()
    if(fault)
      add_include_fault(faults "${SOURCE_DIR}" "${source}" "${include}" "${fault}")
    endif()
  endforeach()
endforeach()

layer_check_links("${LINKS}" faults targets)

report_layer_faults(qel4win "${faults}" "${sources}" ${targets})

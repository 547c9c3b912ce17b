# Checks that the includes of qel4win run down its layers: every source of a folder
# includes headers of its own folder and of the folders above it in the README's table
# only, engine and imaging include no Qt header, and session no Qt header beyond Qt Core.
# Run as
#   cmake -DSOURCE_DIR=<qel4win folder> -DQT_CORE_DIR=<folder of Qt Core's headers>
#         -P check_layers.cmake
# Headers are included by their bare names ("session.h"), so a name is looked up in the
# folders. A folder with sources must have a rule here, so a new layer is placed on purpose.

cmake_minimum_required(VERSION 3.22)

# Folders whose headers each layer may include besides its own.
set(above_engine "")
set(above_imaging "")
set(above_session engine)
set(above_gui engine imaging session)
set(above_app engine imaging session gui)
set(above_testing engine imaging session gui)
set(layers engine imaging session gui app testing)
# The tests of every layer may also use the helpers in testing/ (below).
# Layers without Qt, and the layer of Qt Core alone.
set(without_qt engine imaging)
set(qt_core_only session)

if(NOT SOURCE_DIR OR NOT QT_CORE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR=<qel4win folder> and -DQT_CORE_DIR=<QtCore headers>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/layer_check.cmake)

layer_check_sources("${SOURCE_DIR}" sources)

# The folder of each header, by its name; a name in two folders could be either.
set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^([^/]+)/([^/]+\\.h)$")
    set(name "${CMAKE_MATCH_2}")
    if(DEFINED folder_of_${name})
      list(APPEND faults "${source}: a header of this name is also in ${folder_of_${name}}")
    endif()
    set(folder_of_${name} "${CMAKE_MATCH_1}")
  endif()
endforeach()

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
  set(allowed ${above_${layer}})
  if(source MATCHES "_test\\.cpp$")
    list(APPEND allowed testing)
  endif()

  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(include IN LISTS includes)
    set(fault "")
    if(include MATCHES "include[ \t]*\"([^\"]*)\"")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "/")
        set(fault "names a folder: headers are included by their names")
      elseif(DEFINED folder_of_${target})
        set(target_layer ${folder_of_${target}})
        if(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed)
          set(fault "includes from ${target_layer}, which is not above ${layer}")
        endif()
      endif()
      # Other names are headers of the shared test helpers (testing/ at the root).
    elseif(include MATCHES "include[ \t]*<(Q[A-Za-z]*)")
      # <QString>, or a module's header such as <QtWidgets/QLabel> (module QtWidgets).
      set(qt_header "${CMAKE_MATCH_1}")
      if(layer IN_LIST without_qt)
        set(fault "includes Qt, which ${layer} must not")
      elseif(layer IN_LIST qt_core_only AND NOT EXISTS "${QT_CORE_DIR}/${qt_header}")
        set(fault "includes a Qt header beyond Qt Core, which ${layer} must not")
      endif()
    endif()
    if(fault)
      add_include_fault(faults "${SOURCE_DIR}" "${source}" "${include}" "${fault}")
    endif()
  endforeach()
endforeach()

report_layer_faults(qel4win "${faults}" "${sources}")

# Shared by the layer checks of the two programs (kovra30/check_layers.cmake and
# qel4win/check_layers.cmake).
#
# At configure time, layer_include_root() makes each library of a layer export its own
# layer's folder alone, and layer_check_write_links() writes down what each library and
# program of a program's layers links. The checks themselves run with `cmake -P`: a
# program's check sets its rules and calls layer_check(), which walks its sources and
# their includes, then the link lines, and gives the verdict.
#
# The rules are variables of the program's check:
#   layers                  the program's layers, by their folders ("gui/kit" is a layer of
#                           its own inside "gui")
#   below_<layer>           the layers below a layer, whose headers it may include and whose
#                           libraries it may link
#   tests_use_testing       layers whose tests (*_test.cpp) may also use testing/, and
#   tests_use_testing/gui   those whose tests may also use testing/gui/
#   without_qt              layers that neither include nor link Qt
#   qt_core_only            layers that include and link no Qt module but Qt Core
#   gsl_layers              the layers that may include and link GSL
#   shared_libraries        targets of the tree outside the program that it may link
#   own_headers_by_folder   ON where a header of a file's own folder must be included by its
#                           folder too ("vpa/vpa.h", not "vpa.h")

# Configure time ----------------------------------------------------------------------

# Writes to `output` what every library and program defined in the folders `ARGN` of
# `dir` links, as its link lines name it, for layer_check_links(): a list `layer_links`
# of entries "target|layer|test|kind|item|item layer", one per item linked, where layer
# is the folder that defines the target, test is 1 for a test (every source of it a
# *_test.cpp), kind is `layer` for a library of these folders, `imported` for an imported
# target (Qt6::Widgets, GSL::gsl), `shared` for another target of the tree and `name` for
# a library named by its name or path; and one entry of kind `folder` for each include
# folder that the target names itself (not those it has from what it links). The file is
# written at the end of the top folder, once every target of the tree is defined.
function(layer_check_write_links output dir)
  list(JOIN ARGN " " layers)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL layer_check_write_links_now
       \"${output}\" \"${dir}\" ${layers})")
endfunction()

# Makes `target`, a library of the layer in the current folder (of the program in `dir`),
# export an include folder that holds a link to that layer's folder and nothing else. Its
# headers are found as "layer/file.h" by the library's own sources and by what links it,
# and a layer's headers by nothing that does not link one of its libraries: as the link
# lines run down the layers, an include upward does not compile.
function(layer_include_root target dir)
  file(RELATIVE_PATH layer "${dir}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_CURRENT_BINARY_DIR}/include_root")
  get_filename_component(parent "${root}/${layer}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${layer}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# What layer_check_write_links() writes, written now.
function(layer_check_write_links_now output dir)
  set(text "# Written by layer_check_write_links(); read by layer_check_links().\n")
  string(APPEND text "set(layer_links \"\")\n")
  set(targets "")
  foreach(layer IN LISTS ARGN)
    if(NOT EXISTS "${dir}/${layer}/CMakeLists.txt")
      continue()
    endif()
    get_directory_property(defined DIRECTORY "${dir}/${layer}" BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS defined)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      set(layer_of_${target} ${layer})
      list(APPEND targets ${target})
    endforeach()
  endforeach()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    set(items "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND items ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND items ${interface})
    endif()
    # A library that a static library links privately comes back as $<LINK_ONLY:...>.
    list(TRANSFORM items REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    # Markers of the folder that called target_link_libraries, not libraries.
    list(FILTER items EXCLUDE REGEX "^::@")
    list(REMOVE_DUPLICATES items)

    set(test 0)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(sources ${target} SOURCES)
      set(test 1)
      foreach(source IN LISTS sources)
        if(NOT source MATCHES "_test\\.cpp$")
          set(test 0)
        endif()
      endforeach()
    endif()

    foreach(item IN LISTS items)
      set(item_layer "")
      if(DEFINED layer_of_${item})
        set(kind layer)
        set(item_layer ${layer_of_${item}})
      elseif(TARGET ${item})
        get_target_property(imported ${item} IMPORTED)
        if(imported)
          set(kind imported)
        else()
          set(kind shared)
        endif()
      else()
        set(kind name)
      endif()
      string(APPEND text
        "list(APPEND layer_links \"${target}|${layer_of_${target}}|${test}|${kind}|${item}|${item_layer}\")\n")
    endforeach()

    set(folders "")
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
      if(NOT (type STREQUAL "INTERFACE_LIBRARY" AND property STREQUAL "INCLUDE_DIRECTORIES"))
        get_target_property(named ${target} ${property})
        if(named)
          list(APPEND folders ${named})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
      string(APPEND text
        "list(APPEND layer_links \"${target}|${layer_of_${target}}|${test}|folder|${folder}|\")\n")
    endforeach()
  endforeach()
  list(LENGTH targets count)
  string(APPEND text "set(layer_link_targets ${count})\n")
  file(CONFIGURE OUTPUT "${output}" CONTENT "${text}" @ONLY)
endfunction()

# Checks (cmake -P) -------------------------------------------------------------------

# Checks the program `program` by the rules of the caller's scope: the includes of every
# source under SOURCE_DIR and the link lines in LINKS; QT_HEADERS_DIR is the folder of
# Qt's headers. Fails with every fault, or says what was checked.
function(layer_check program)
  if(NOT SOURCE_DIR OR NOT QT_HEADERS_DIR OR NOT LINKS)
    message(FATAL_ERROR "give -DSOURCE_DIR=<${program} folder>, -DQT_HEADERS_DIR=<Qt's headers> "
                        "and -DLINKS=<link lines>")
  endif()
  get_filename_component(dir "${SOURCE_DIR}" ABSOLUTE)
  layer_check_sources("${dir}" sources)
  set(faults "")
  layer_check_includes(${program} "${dir}" "${sources}" faults)
  layer_check_links("${LINKS}" "${dir}" faults targets)
  report_layer_faults(${program} "${faults}" "${sources}" ${targets})
endfunction()

# The headers and sources below `dir`, relative to it, in `result`; none is a fault.
function(layer_check_sources dir result)
  file(GLOB_RECURSE sources RELATIVE "${dir}" "${dir}/*.h" "${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources under ${dir}")
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# The layer of `path`, a source or a header as an include names it, in `result`: the
# longest of `layers` that is a folder of it ("gui/kit/dialogs.h" is in gui/kit, not in
# gui); else its first folder; empty for a name without a folder.
function(layer_check_layer_of path result)
  set(found "")
  if(path MATCHES "^([^/]+)/")
    set(found "${CMAKE_MATCH_1}")
  endif()
  set(length 0)
  foreach(layer IN LISTS layers)
    string(FIND "${path}" "${layer}/" at)
    string(LENGTH "${layer}" n)
    if(at EQUAL 0 AND n GREATER length)
      set(found "${layer}")
      set(length ${n})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# The layers from which a target or source of `layer` may include or link, in `result`:
# its own, those below it, and for a test (`test` true) the test helpers it may use.
function(layer_check_allowed layer test result)
  set(allowed ${layer} ${below_${layer}})
  if(test AND layer IN_LIST tests_use_testing)
    list(APPEND allowed testing)
  endif()
  if(test AND layer IN_LIST tests_use_testing/gui)
    list(APPEND allowed testing/gui)
  endif()
  set(${result} ${allowed} PARENT_SCOPE)
endfunction()

# Appends to the list `faults_var` the faults of the includes of `sources` (relative to
# `dir`, the folder of `program`) by the rules of the caller's scope.
function(layer_check_includes program dir sources faults_var)
  set(faults ${${faults_var}})
  if(gsl_layers)
    list(JOIN gsl_layers ", " gsl_rule)
    set(gsl_rule "only ${gsl_rule} may")
  else()
    set(gsl_rule "no layer may")
  endif()
  foreach(source IN LISTS sources)
    layer_check_layer_of("${source}" layer)
    if(NOT layer IN_LIST layers)
      list(APPEND faults "${source}: the folder '${layer}' is not a layer of check_layers.cmake")
      continue()
    endif()
    set(test 0)
    if(source MATCHES "_test\\.cpp$")
      set(test 1)
    endif()
    layer_check_allowed(${layer} ${test} allowed)

    file(STRINGS "${dir}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(include IN LISTS includes)
      set(fault "")
      set(ours OFF)
      if(include MATCHES "include[ \t]*\"([^\"]*)\"")
        set(ours ON)
        set(target "${CMAKE_MATCH_1}")
      elseif(include MATCHES "include[ \t]*<([^>]*)>")
        # A header in angle brackets that names a folder of the program is the program's as
        # much as in quotes; other ones are the system's and the libraries'.
        set(target "${CMAKE_MATCH_1}")
        layer_check_layer_of("${target}" target_layer)
        if(target_layer IN_LIST layers
           OR (NOT target_layer STREQUAL "" AND IS_DIRECTORY "${dir}/${target_layer}"))
          set(ours ON)
        endif()
      endif()
      if(ours)
        layer_check_layer_of("${target}" target_layer)
        if(target MATCHES "(^|/)\\.\\./")
          set(fault "climbs out of its folder")
        elseif(target_layer STREQUAL "")
          # A header of the file's own folder, the shared test helpers (testing/ at the
          # root of the tree) or a file that moc writes.
          if(own_headers_by_folder AND EXISTS "${dir}/${layer}/${target}")
            set(fault "names no folder: headers of ${program} are included as \"${layer}/${target}\"")
          endif()
        elseif(NOT target_layer IN_LIST layers)
          set(fault "includes from '${target_layer}', which is no layer of ${program}")
        elseif(NOT target_layer IN_LIST allowed)
          set(fault "includes from ${target_layer}, which is not below ${layer}")
        endif()
      elseif(include MATCHES "include[ \t]*<gsl/")
        if(NOT layer IN_LIST gsl_layers)
          set(fault "includes GSL, which ${gsl_rule}")
        endif()
      else()
        layer_check_qt_module("${include}" "${QT_HEADERS_DIR}" module)
        if(module AND layer IN_LIST without_qt)
          set(fault "includes Qt, which ${layer} must not")
        elseif(module AND layer IN_LIST qt_core_only AND NOT module STREQUAL "QtCore")
          set(fault "includes a Qt header beyond Qt Core, which ${layer} must not")
        endif()
      endif()
      if(fault)
        add_include_fault(faults "${dir}" "${source}" "${include}" "${fault}")
      endif()
    endforeach()
  endforeach()
  set(${faults_var} ${faults} PARENT_SCOPE)
endfunction()

# The Qt module whose header the include line `include` names, in `result`: QtCore for
# <QString>, <QtCore/QString>, <qstring.h> or <QtCore/qglobal.h>; "Qt" for a Q header that
# no module of `qt_dir` (the folder of Qt's headers, which holds QtCore/) has; empty for
# a header that is not Qt's. A lower-case name is Qt's only when a module of Qt has it, so
# that <quadmath.h> is not taken for one.
function(layer_check_qt_module include qt_dir result)
  set(module "")
  set(name "")
  if(include MATCHES "include[ \t]*<(Qt[A-Za-z0-9]*)/")
    set(module "${CMAKE_MATCH_1}")
  elseif(include MATCHES "include[ \t]*<(Q[A-Za-z0-9_]*)>")
    set(name "${CMAKE_MATCH_1}")
  elseif(include MATCHES "include[ \t]*<(q[a-z0-9_]*\\.h)>")
    set(name "${CMAKE_MATCH_1}")
  endif()
  if(name)
    get_property(modules GLOBAL PROPERTY layer_check_qt_modules)
    if(NOT modules)
      file(GLOB modules LIST_DIRECTORIES true "${qt_dir}/Qt*")
      list(FILTER modules INCLUDE REGEX "/Qt[A-Za-z0-9]*$")
      if(NOT modules)
        message(FATAL_ERROR "no Qt modules in '${qt_dir}': give the folder of Qt's headers")
      endif()
      set_property(GLOBAL PROPERTY layer_check_qt_modules "${modules}")
    endif()
    foreach(folder IN LISTS modules)
      if(EXISTS "${folder}/${name}")
        get_filename_component(module "${folder}" NAME)
        break()
      endif()
    endforeach()
    if(NOT module AND name MATCHES "^Q")
      set(module Qt)
    endif()
  endif()
  set(${result} "${module}" PARENT_SCOPE)
endfunction()

# The line number of the first line of `file` that contains `text`.
function(line_of file text result)
  file(STRINGS "${file}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(FIND "${line}" "${text}" at)
    if(NOT at EQUAL -1)
      set(${result} ${n} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "?" PARENT_SCOPE)
endfunction()

# Appends to the list `faults_var` the fault `fault` of the include line `include` of
# `source` (relative to `dir`), as "source:line: #include ...: fault".
function(add_include_fault faults_var dir source include fault)
  string(STRIP "${include}" text)
  line_of("${dir}/${source}" "${text}" line)
  set(faults ${${faults_var}})
  list(APPEND faults "${source}:${line}: ${text}: ${fault}")
  set(${faults_var} ${faults} PARENT_SCOPE)
endfunction()

# Appends to the list `faults_var` the faults of the link lines that
# layer_check_write_links() wrote to `links_file` for the program in `dir`, and sets
# `count_var` to the number of targets checked. No target names an include folder that
# holds the program's folder, from which every layer's headers would compile (its layers'
# libraries export their own folders with layer_include_root()). A library or program of a layer links only libraries of its own layer
# and of the layers in below_<layer>; a test of a layer in `tests_use_testing` also those
# of `testing`, and a test of a layer in `tests_use_testing/gui` those of `testing/gui`; a
# layer in `without_qt` links no Qt, one in `qt_core_only` no Qt module but Qt Core; only
# the layers in `gsl_layers` link GSL; of the other targets of the tree, only those in
# `shared_libraries`. These rules are the variables of the caller's scope, as the
# program's check sets them.
function(layer_check_links links_file dir faults_var count_var)
  if(NOT EXISTS "${links_file}")
    message(FATAL_ERROR "no link lines in ${links_file}: configure the build first")
  endif()
  include("${links_file}")
  set(faults ${${faults_var}})
  foreach(entry IN LISTS layer_links)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(GET parts 1 layer)
    list(GET parts 2 test)
    list(GET parts 3 kind)
    list(GET parts 4 item)
    list(LENGTH parts length)
    set(item_layer "")
    if(length GREATER 5)
      list(GET parts 5 item_layer)
    endif()

    layer_check_allowed("${layer}" ${test} allowed)
    set(fault "")
    if(kind STREQUAL "folder")
      get_filename_component(folder "${item}" ABSOLUTE)
      string(FIND "${dir}/" "${folder}/" at)
      if(at EQUAL 0)
        list(APPEND faults "${target} (${layer}): includes from the folder of every layer: ${item}")
      endif()
    elseif(kind STREQUAL "layer")
      if(NOT item_layer IN_LIST allowed)
        set(fault "a library of ${item_layer}, which is not below ${layer}")
      endif()
    elseif(item MATCHES "^Qt[0-9]*::([A-Za-z0-9]+)")
      set(module "${CMAKE_MATCH_1}")
      if(layer IN_LIST without_qt)
        set(fault "Qt, which ${layer} must not link")
      elseif(layer IN_LIST qt_core_only AND NOT module STREQUAL "Core")
        set(fault "a Qt module beyond Qt Core, which ${layer} must not link")
      endif()
    elseif(item MATCHES "^GSL::" OR item MATCHES "(^|/|-l)(lib)?gsl(cblas)?([.]|$)")
      if(NOT layer IN_LIST gsl_layers)
        set(fault "GSL, which only ${gsl_layers} may link")
        if(NOT gsl_layers)
          set(fault "GSL, which no layer may link")
        endif()
      endif()
    elseif(kind STREQUAL "shared" AND NOT item IN_LIST shared_libraries)
      set(fault "a target of another part of the tree")
    endif()
    if(fault)
      list(APPEND faults "${target} (${layer}): links ${item}: ${fault}")
    endif()
  endforeach()
  set(${faults_var} ${faults} PARENT_SCOPE)
  set(${count_var} ${layer_link_targets} PARENT_SCOPE)
endfunction()

# Fails with every fault, or says how many sources and targets of `program` were checked.
function(report_layer_faults program faults sources targets)
  if(faults)
    list(LENGTH faults count)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${count} fault(s) against the layers:\n${text}")
  endif()
  list(LENGTH sources count)
  message(STATUS "${program} layers: ${count} sources include, and ${targets} libraries and "
                 "programs link, down the layers only")
endfunction()

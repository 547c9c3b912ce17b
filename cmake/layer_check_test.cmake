# Tests of the two programs' layer checks: for each rule, a small tree of sources and link
# lines that breaks it once must make the check fail with the file (and line) and the rule;
# the same tree without the fault must pass. Run as
#   cmake -DCHECK=<program's check_layers.cmake> -DPROGRAM=kovra30|qel4win
#         -DQT_HEADERS_DIR=<folder of Qt's headers> -DWORK_DIR=<scratch folder> -P layer_check_test.cmake

cmake_minimum_required(VERSION 3.22)

if(NOT CHECK OR NOT PROGRAM OR NOT QT_HEADERS_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "give -DCHECK, -DPROGRAM, -DQT_HEADERS_DIR and -DWORK_DIR")
endif()

# A tree that keeps every rule: a header in the lowest layer, included from a layer above.
if(PROGRAM STREQUAL "kovra30")
  set(clean_files
    "model/data_model.h|#pragma once"
    "model/data_model.cpp|#include \"model/data_model.h\""
    "analysis/fit.cpp|#include \"model/data_model.h\""
    "numerics/least_squares.cpp|#include <gsl/gsl_vector.h>"
    "gui/window.h|#include <QWidget>"
    "gui/window.cpp|#include \"gui/window.h\"")
  set(clean_links
    "kovra_model|model|0|layer||"
    "kovra_analysis|analysis|0|layer|kovra_model|model"
    "kovra_numerics|numerics|0|imported|GSL::gsl|"
    "kovra_gui|gui|0|imported|Qt6::Widgets|")
  # Each case: name, the file and the line added to the clean tree (or a link line, where
  # @SOURCE_DIR@ is the tree's folder), and what the check must say.
  set(cases
    "include upward|model/data_model.cpp|#include \"gui/window.h\"|model/data_model.cpp:2: #include \"gui/window.h\": includes from gui, which is not below model"
    "include upward in angle brackets|model/data_model.cpp|#include <report/formats.h>|model/data_model.cpp:2: #include <report/formats.h>: includes from report, which is not below model"
    "Qt header in a layer without Qt|analysis/fit.cpp|#include <QString>|analysis/fit.cpp:2: #include <QString>: includes Qt, which analysis must not"
    "lower-case Qt header|analysis/fit.cpp|#include <qstring.h>|analysis/fit.cpp:2: #include <qstring.h>: includes Qt, which analysis must not"
    "GSL outside numerics|analysis/fit.cpp|#include <gsl/gsl_math.h>|analysis/fit.cpp:2: #include <gsl/gsl_math.h>: includes GSL, which only numerics may"
    "include climbing out|analysis/fit.cpp|#include \"../gui/window.h\"|analysis/fit.cpp:2: #include \"../gui/window.h\": climbs out of its folder"
    "folder that is no layer|extra/thing.cpp|#include \"model/data_model.h\"|extra/thing.cpp: the folder 'extra' is not a layer"
    "link upward|LINK|kovra_model|model|0|layer|kovra_gui|gui|kovra_model \\(model\\): links kovra_gui: a library of gui, which is not below model"
    "Qt linked without Qt|LINK|kovra_analysis|analysis|0|imported|Qt6::Core||kovra_analysis \\(analysis\\): links Qt6::Core: Qt, which analysis must not link"
    "GSL linked outside numerics|LINK|kovra_analysis|analysis|0|imported|GSL::gsl||kovra_analysis \\(analysis\\): links GSL::gsl: GSL, which only numerics may link"
    "include folder of every layer|LINK|kovra_model|model|0|folder|@SOURCE_DIR@||kovra_model \\(model\\): includes from the folder of every layer")
elseif(PROGRAM STREQUAL "qel4win")
  set(clean_files
    "dataset/assessment_data.h|#pragma once"
    "dataset/assessment_data.cpp|#include \"dataset/assessment_data.h\""
    "vpa/vpa.cpp|#include \"dataset/assessment_data.h\""
    "session/session.h|#include <QObject>"
    "gui/window.h|#include <QWidget>"
    "gui/window.cpp|#include \"gui/window.h\"\n#include \"session/session.h\"")
  set(clean_links
    "qel_dataset|dataset|0|layer||"
    "qel_vpa|vpa|0|layer|qel_dataset|dataset"
    "qel_session|session|0|imported|Qt6::Core|"
    "qel_gui|gui|0|imported|Qt6::Widgets|")
  set(cases
    "include upward|dataset/assessment_data.cpp|#include \"gui/window.h\"|dataset/assessment_data.cpp:2: #include \"gui/window.h\": includes from gui, which is not below dataset"
    "include upward in angle brackets|vpa/vpa.cpp|#include <analyses/run_progress.h>|vpa/vpa.cpp:2: #include <analyses/run_progress.h>: includes from analyses, which is not below vpa"
    "Qt header in a layer without Qt|vpa/vpa.cpp|#include <QString>|vpa/vpa.cpp:2: #include <QString>: includes Qt, which vpa must not"
    "lower-case Qt header|vpa/vpa.cpp|#include <qstring.h>|vpa/vpa.cpp:2: #include <qstring.h>: includes Qt, which vpa must not"
    "GSL header|vpa/vpa.cpp|#include <gsl/gsl_math.h>|vpa/vpa.cpp:2: #include <gsl/gsl_math.h>: includes GSL, which no layer may"
    "Qt Widgets in session|session/session.h|#include <QWidget>|session/session.h:2: #include <QWidget>: includes a Qt header beyond Qt Core, which session must not"
    "header without its folder|dataset/assessment_data.cpp|#include \"assessment_data.h\"|dataset/assessment_data.cpp:2: #include \"assessment_data.h\": names no folder"
    "folder that is no layer|extra/thing.cpp|#include \"dataset/assessment_data.h\"|extra/thing.cpp: the folder 'extra' is not a layer"
    "link upward|LINK|qel_vpa|vpa|0|layer|qel_gui|gui|qel_vpa \\(vpa\\): links qel_gui: a library of gui, which is not below vpa"
    "Qt linked without Qt|LINK|qel_vpa|vpa|0|imported|Qt6::Core||qel_vpa \\(vpa\\): links Qt6::Core: Qt, which vpa must not link"
    "GSL linked|LINK|qel_vpa|vpa|0|imported|GSL::gsl||qel_vpa \\(vpa\\): links GSL::gsl: GSL, which no layer may link"
    "include folder of every layer|LINK|qel_vpa|vpa|0|folder|@SOURCE_DIR@||qel_vpa \\(vpa\\): includes from the folder of every layer")
else()
  message(FATAL_ERROR "unknown program '${PROGRAM}'")
endif()

# Writes the clean tree to `dir`, with `extra_file` holding `extra_line` as its last line
# and `extra_link` added to the link lines, and runs the check on it.
function(run_check dir extra_file extra_line extra_link result_var output_var)
  file(REMOVE_RECURSE "${dir}")
  set(written "")
  foreach(entry IN LISTS clean_files)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} path)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 text)
    if(path STREQUAL extra_file)
      string(APPEND text "\n${extra_line}")
      list(APPEND written "${path}")
    endif()
    file(WRITE "${dir}/src/${path}" "${text}\n")
  endforeach()
  if(extra_file AND NOT extra_file IN_LIST written)
    file(WRITE "${dir}/src/${extra_file}" "// a file of its own\n${extra_line}\n")
  endif()

  set(links "set(layer_links \"\")\n")
  set(targets "")
  foreach(entry IN LISTS clean_links extra_link)
    if(entry STREQUAL "")
      continue()
    endif()
    string(REPLACE "@SOURCE_DIR@" "${dir}/src" entry "${entry}")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 target)
    list(APPEND targets ${target})
    list(GET parts 4 item)
    if(NOT item STREQUAL "")
      string(APPEND links "list(APPEND layer_links \"${entry}\")\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES targets)
  list(LENGTH targets count)
  string(APPEND links "set(layer_link_targets ${count})\n")
  file(WRITE "${dir}/links.cmake" "${links}")

  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${dir}/src" "-DQT_HEADERS_DIR=${QT_HEADERS_DIR}"
            "-DLINKS=${dir}/links.cmake" -P "${CHECK}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps its messages: read them as one line.
  string(REGEX REPLACE "[ \t]*\n[ \t]*" " " text "${out}${err}")
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

run_check("${WORK_DIR}/clean" "" "" "" result output)
if(NOT result EQUAL 0)
  list(APPEND failures "the clean tree fails: ${output}")
endif()

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  if(file STREQUAL "LINK")
    list(SUBLIST parts 2 6 link)
    list(JOIN link "|" link)
    list(GET parts 8 expected)
    set(line "")
    set(file "")
  else()
    list(GET parts 2 line)
    list(GET parts 3 expected)
    set(link "")
  endif()
  string(MAKE_C_IDENTIFIER "${name}" folder)
  run_check("${WORK_DIR}/${folder}" "${file}" "${line}" "${link}" result output)
  if(result EQUAL 0)
    list(APPEND failures "${name}: the check passed a tree that breaks the rule")
  else()
    # Everything but the escaped parentheses of the link cases is literal text.
    string(REGEX REPLACE "([][.*+?^$|])" "\\\\\\1" pattern "${expected}")
    if(NOT output MATCHES "${pattern}")
      list(APPEND failures "${name}: expected '${expected}' in: ${output}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${PROGRAM}'s layer check:\n${text}")
endif()
list(LENGTH cases count)
message(STATUS "${PROGRAM}'s layer check: the clean tree passes, ${count} broken ones fail with "
               "their file and rule")

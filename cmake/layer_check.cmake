# Shared by the layer checks of the two programs (kovra30/check_layers.cmake and
# qel4win/check_layers.cmake), which are run with `cmake -P`: the sources of a program's
# folder, the fault line of an include, and the verdict.

# The headers and sources below `dir`, relative to it, in `result`; none is a fault.
function(layer_check_sources dir result)
  file(GLOB_RECURSE sources RELATIVE "${dir}" "${dir}/*.h" "${dir}/*.cpp")
  if(NOT sources)
    message(FATAL_ERROR "no sources under ${dir}")
  endif()
  set(${result} ${sources} PARENT_SCOPE)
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

# Fails with every fault, or says how many sources of `program` were checked.
function(report_layer_faults program faults sources)
  if(faults)
    list(LENGTH faults count)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "${count} fault(s) against the layers:\n${text}")
  endif()
  list(LENGTH sources count)
  message(STATUS "${program} layers: ${count} sources include down the layers only")
endfunction()

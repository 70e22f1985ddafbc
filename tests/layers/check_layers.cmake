# Checks the layering of the core that the build declares: a layer reaches the
# headers of layers listed before it only, and a header of any layer it does
# not use is not found. Run by ctest as
#   cmake -DCXX=… -DLAYERS_FILE=… -DSOURCE_DIR=… -DWORK_DIR=… -P check_layers.cmake
# where LAYERS_FILE sets RILLO_LAYERS (in order) and RILLO_LAYER_<name>_INCLUDES.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS_FILE})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")

# Preprocesses a file holding `#include "<header>"` with a layer's include roots;
# sets `out` to "found", "missing" (the header was not found) or the
# compiler's complaint.
function(probe layer header out)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
  set(file ${WORK_DIR}/${name}.cpp)
  file(WRITE ${file} "#include \"${header}\"\n")
  set(flags "")
  foreach(dir IN LISTS RILLO_LAYER_${layer}_INCLUDES)
    list(APPEND flags -I${dir})
  endforeach()
  execute_process(COMMAND ${CXX} -std=c++20 -E ${flags} ${file}
                  RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  if(status EQUAL 0)
    set(${out} found PARENT_SCOPE)
  elseif(error MATCHES "${header}'?: No such file|'${header}' file not found")
    set(${out} missing PARENT_SCOPE)
  else()
    set(${out} "${error}" PARENT_SCOPE)
  endif()
endfunction()

set(before "")
foreach(layer IN LISTS RILLO_LAYERS)
  foreach(other IN LISTS RILLO_LAYERS)
    file(GLOB headers RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/${other}/*.h)
    list(SORT headers)
    list(GET headers 0 header)
    probe(${layer} ${header} result)
    if(other STREQUAL layer)
      if(NOT result STREQUAL "found")
        list(APPEND failures "${layer} does not find its own ${header}: ${result}")
      endif()
    elseif(result STREQUAL "found")
      if(NOT other IN_LIST before)
        list(APPEND failures "${layer} reaches ${header} of ${other}, a layer listed after it")
      elseif(NOT "${RILLO_LAYER_${layer}_INCLUDES}" MATCHES "/layers/${other}(;|$)")
        list(APPEND failures "${layer} reaches ${header} of ${other}, which it does not use")
      endif()
    elseif(NOT result STREQUAL "missing")
      list(APPEND failures "${layer} including ${header}: ${result}")
    endif()
  endforeach()
  list(APPEND before ${layer})
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()

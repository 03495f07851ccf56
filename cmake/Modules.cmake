# Helpers that keep every folder of the tree a library of its own, so a module only names the
# modules it uses and a half-finished folder breaks nothing but its own target.

set(QM_WARNINGS -Wall -Wextra -Wpedantic)
set(QM_SANITIZE_FLAGS "")
if(QM_SANITIZE OR QM_FUZZ)
  set(QM_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()
if(QM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # Every library feeds the fuzzer its coverage; only the fuzz targets link the fuzzer's main.
  list(APPEND QM_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()
option(QM_WERROR "Treat compiler warnings as errors" OFF)
if(QM_WERROR)
  list(APPEND QM_WARNINGS -Werror)
  # GCC 12 at -O3 reports -Wrestrict and -Warray-bounds inside libstdc++'s own string and vector code
  # wherever a literal is prepended to a temporary string or a vector grows (GCC bug 105651 and
  # relatives): every `"x" + std::to_string(n)` in the tree trips it. They stay visible as warnings
  # there; newer compilers treat them as errors like every other warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND QM_WARNINGS -Wno-error=restrict -Wno-error=array-bounds)
  endif()
endif()

# Include layers. Includes go one way, app -> content -> game -> engine; the server stands apart
# and may use only the engine, and the app starts it inside the game (app -> server). Each list names the layers a library of that layer may link (and so
# include): this table is the only place the rule is written down.
set(QM_LAYER_engine engine)
set(QM_LAYER_game game engine)
set(QM_LAYER_content content game engine)
set(QM_LAYER_app app content game engine server)
set(QM_LAYER_server server engine)
set(QM_LAYER_test test app content game engine server)

# No library sees src/ as a whole. Each gets an include root of its own in the build tree, holding
# one link to its folder (include-roots/qm_game/game -> src/game), and sees the roots of the
# libraries it links, so "game/core/Modules.h" resolves only where qm_game is linked. A game file
# that includes "content/..." therefore fails to compile ("No such file"), however it is built.
# Compiler messages and debug information name headers by their path through the link.
function(qm_include_root target dir)
  cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE rel)
  if(rel MATCHES "^\\.\\.")
    cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE rel)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  cmake_path(GET rel PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  set(QM_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# The layer of a folder: the first folder under src/ (src/game/world is "game"); LAYER names it for
# libraries outside src/ (test support, fuzz drivers: "test").
function(qm_layer_of dir explicit out)
  if(explicit)
    set(layer ${explicit})
  else()
    cmake_path(RELATIVE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE rel)
    string(REGEX REPLACE "/.*" "" layer "${rel}")
  endif()
  if(NOT DEFINED QM_LAYER_${layer})
    message(FATAL_ERROR "${dir}: no include layer '${layer}'; give LAYER engine|game|content|app|server|test")
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Refuses a link against a library of a layer that `layer` may not use.
function(qm_check_layer target layer)
  foreach(dep ${ARGN})
    if(NOT TARGET ${dep})
      continue()
    endif()
    get_target_property(dep_layer ${dep} QM_LAYER)
    if(dep_layer AND NOT dep_layer IN_LIST QM_LAYER_${layer})
      message(FATAL_ERROR "${target} (layer ${layer}) may not use ${dep} (layer ${dep_layer}): "
                          "includes go app -> content -> game -> engine, the server uses only the engine")
    endif()
  endforeach()
endfunction()

function(qm_apply_flags target)
  target_compile_options(${target} PRIVATE ${QM_WARNINGS})
  if(QM_SANITIZE_FLAGS)
    target_compile_options(${target} PRIVATE ${QM_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${QM_SANITIZE_FLAGS})
  endif()
endfunction()

# qm_library(NAME DIR [LAYER L] [DEPS ...] [PRIVATE_DEPS ...] [PRIVATE_INCLUDES ...]): a static
# library of every .cpp under DIR (recursively), in the layer of DIR (see qm_layer_of). It sees its
# own folder and the folders of what it links; linking a library of a layer it may not use is a
# configure error. A new folder under src/ needs nothing more than this call.
function(qm_library name dir)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  string(REGEX REPLACE "/$" "" dir "${dir}")
  qm_layer_of(${dir} "${ARG_LAYER}" layer)
  qm_check_layer(${name} ${layer} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  qm_include_root(${name} ${dir})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${QM_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(ARG_PRIVATE_INCLUDES)
      target_include_directories(${name} SYSTEM PRIVATE ${ARG_PRIVATE_INCLUDES})
    endif()
    qm_apply_flags(${name})
    if(QM_SANITIZE_FLAGS)
      target_link_options(${name} INTERFACE ${QM_SANITIZE_FLAGS})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QM_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_target_properties(${name} PROPERTIES QM_LAYER ${layer})
endfunction()

# qm_library_group(NAME LAYER L DEPS ...): one name for several libraries of one layer (qm_engine).
function(qm_library_group name)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS" ${ARGN})
  qm_check_layer(${name} ${ARG_LAYER} ${ARG_DEPS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES QM_LAYER ${ARG_LAYER})
endfunction()

# qm_test(NAME DIR DEPS ...): one GoogleTest binary of every .cpp under DIR, registered with CTest.
function(qm_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qm_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  qm_apply_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QM_BUILD_DIR=${PROJECT_BINARY_DIR};QM_SOURCE_DIR=${PROJECT_SOURCE_DIR};QM_CHECK_CLONES=1")
endfunction()

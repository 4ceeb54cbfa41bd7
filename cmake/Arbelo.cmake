# Shared helpers for the per-folder libraries, the tests and the benchmarks.

set(ARBELO_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::PrintSupport Qt6::Xml)

# arbelo_library(<folder> [DEPS <folder>...]): a static library of every .cpp in the
# current folder, linked to the folder libraries it uses. Window folders reach each other
# through the application object, so the graph may have cycles; CMake repeats the static
# libraries of a cycle on the link line.
function(arbelo_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target arbelo_${folder})
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARBELO_QT_LIBS})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} PUBLIC arbelo_${dep})
  endforeach()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE ARBELO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# arbelo_link_all(<target>): the whole program (the application folder pulls in the rest).
function(arbelo_link_all target)
  target_link_libraries(${target} PRIVATE arbelo_app ${ARBELO_QT_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
endfunction()

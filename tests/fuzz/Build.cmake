# Configures and builds the fuzz targets with clang in their own build tree (run by CTest
# as the set-up of the fuzz tests), and the program's page walk under the same sanitizers:
# cmake -DSOURCE=... -DBINARY=... -DPROJECT=... -DCXX=... -DGENERATOR=... -P Build.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the fuzz targets failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel 3 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
foreach(target document settings steps values readers dataset window)
  file(MAKE_DIRECTORY ${BINARY}/corpus_${target})
endforeach()

# The whole program under AddressSanitizer and UndefinedBehaviorSanitizer, made only as far
# as the page walk and the window fuzz target need. -O1 and line tables only keep the build
# short; the coverage the fuzz target steers by is compiled into the whole program.
set(sanitize "-fsanitize=address,undefined -fno-sanitize-recover=undefined")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT} -B ${BINARY}/pages -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=None
                        "-DCMAKE_CXX_FLAGS=-O1 -g1 -fno-omit-frame-pointer ${sanitize} -fsanitize=fuzzer-no-link"
                        "-DCMAKE_EXE_LINKER_FLAGS=${sanitize}"
                        -DARBELO_BUILD_TESTS=ON -DARBELO_BUILD_BENCH=OFF
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the sanitized page walk failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}/pages --target pages_sanitized closing_sanitized checkend_sanitized webclosing_sanitized
                                fuzz_window --parallel 3
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the sanitized page walk and window fuzz target failed")
endif()

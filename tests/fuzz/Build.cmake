# Configures and builds the fuzz targets with clang in their own build tree (run by CTest
# as the set-up of the fuzz tests): cmake -DSOURCE=... -DBINARY=... -DCXX=... -DGENERATOR=... -P Build.cmake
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
foreach(target document settings values)
  file(MAKE_DIRECTORY ${BINARY}/corpus_${target})
endforeach()
foreach(target pages dataset)
  file(MAKE_DIRECTORY ${BINARY}/corpus_${target})
endforeach()

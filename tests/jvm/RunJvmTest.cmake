# Compiles the Java sources of one variant and runs the JVM test with the game library.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(GLOB_RECURSE sources ${SRC}/common/*.java ${SRC}/${VARIANT}/*.java)
execute_process(COMMAND ${JAVAC} -d ${OUT} ${sources} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "javac failed (${rc})")
endif()
execute_process(COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBDIR} -cp ${OUT}
    org.lumo.salon.test.JvmGameTest ${VARIANT} ${ASSETS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the JVM test failed (${rc})")
endif()

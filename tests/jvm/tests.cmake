# The game inside a real Java VM: a test variant of the JVM library (with a frame stepper),
# Java sources compiled into the build tree, and two runs — with a host helper that has every
# method, and with one that lacks the banner methods.
find_package(Java COMPONENTS Development QUIET)
if(TARGET lumo_jni_entry AND Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE)
  add_library(lumo_salon_jvmtest SHARED ${CMAKE_CURRENT_LIST_DIR}/GameDriver.cpp)
  target_link_libraries(lumo_salon_jvmtest PRIVATE lumo_jni_entry lumo_game engine_jni)
  set(jvm_out ${CMAKE_CURRENT_BINARY_DIR}/jvm)
  foreach(variant IN ITEMS full partial)
    add_test(NAME jvm.GameInsideTheJvm_${variant}
      COMMAND ${CMAKE_COMMAND}
        -DJAVAC=${Java_JAVAC_EXECUTABLE} -DJAVA=${Java_JAVA_EXECUTABLE}
        -DSRC=${CMAKE_CURRENT_LIST_DIR} -DVARIANT=${variant}
        -DOUT=${jvm_out}/${variant} -DLIBDIR=$<TARGET_FILE_DIR:lumo_salon_jvmtest>
        -DASSETS=${PROJECT_BINARY_DIR}/package
        -P ${CMAKE_CURRENT_LIST_DIR}/RunJvmTest.cmake)
    set_tests_properties(jvm.GameInsideTheJvm_${variant} PROPERTIES TIMEOUT 120)
    if(LUMO_SANITIZED)
      set_tests_properties(jvm.GameInsideTheJvm_${variant} PROPERTIES
        ENVIRONMENT "${LUMO_JVM_SANITIZER_ENV}")
    endif()
  endforeach()
else()
  message(STATUS "No JDK or no JVM library: the JVM tests are not built")
endif()

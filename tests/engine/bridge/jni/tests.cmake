# This folder's tests start a Java VM of their own: they link libjvm, see jni.h and load a
# small helper class compiled here with the same JDK's javac.
if(TARGET engine_jni AND LUMO_JVM_LIBRARY)
  get_filename_component(jvm_dir ${LUMO_JVM_LIBRARY} DIRECTORY)
  find_program(LUMO_JAVAC javac HINTS ${jvm_dir}/../../bin NO_DEFAULT_PATH)
  target_include_directories(${exe} PRIVATE ${LUMO_JNI_INCLUDE_DIRS})
  target_link_libraries(${exe} PRIVATE ${LUMO_JVM_LIBRARY})
  if(LUMO_JAVAC)
    set(java_src ${CMAKE_CURRENT_SOURCE_DIR}/engine/bridge/jni/java/org/lumo/test/HostHelper.java)
    set(class_dir ${CMAKE_CURRENT_BINARY_DIR}/jni_classes)
    set(class_file ${class_dir}/org/lumo/test/HostHelper.class)
    add_custom_command(OUTPUT ${class_file}
      COMMAND ${LUMO_JAVAC} -d ${class_dir} ${java_src}
      DEPENDS ${java_src} COMMENT "Compiling the JNI test helper class")
    add_custom_target(${exe}_classes DEPENDS ${class_file})
    add_dependencies(${exe} ${exe}_classes)
    target_compile_definitions(${exe} PRIVATE LUMO_TEST_CLASS_PATH="${class_dir}")
  endif()
endif()

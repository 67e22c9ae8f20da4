# Every test program links the one test-support library (tests/testsupport.cpp
# and the support_*.cpp of every test folder, built once) and reuses its
# precompiled headers, so a test costs one source file and a link. All tests
# therefore share one set of compile settings: they link every layer.

# qor_add_test(NAME <name> SOURCES <files...> [GUI] [LABELS <l...>] [TIMEOUT <s>])
# Registers one QtTest executable with ctest: fixed locale and time zone, and the
# offscreen platform for window tests. Tests make their own temporary program
# folder (tests/testsupport.h).
function(qor_add_test)
  cmake_parse_arguments(ARG "GUI" "NAME;TIMEOUT" "SOURCES;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # A test's own QObject lives in its source, which includes "<name>.moc".
  # moc runs here without the include paths: the test class needs none, and
  # with them moc reads every header the test includes (seconds per test).
  set(_mocdir ${CMAKE_CURRENT_BINARY_DIR}/moc/${ARG_NAME})
  # Ninja makes an output's folder itself; Makefiles and other generators do not.
  file(MAKE_DIRECTORY ${_mocdir})
  set(_mocs)
  foreach(_src ${ARG_SOURCES})
    get_filename_component(_base ${_src} NAME_WE)
    add_custom_command(OUTPUT ${_mocdir}/${_base}.moc
      COMMAND Qt6::moc ${_src} -o ${_mocdir}/${_base}.moc
      DEPENDS ${_src} Qt6::moc
      COMMENT "moc ${_base}.cpp" VERBATIM)
    list(APPEND _mocs ${_mocdir}/${_base}.moc)
  endforeach()
  add_executable(${ARG_NAME} ${ARG_SOURCES} ${_mocs})
  set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC OFF)
  target_include_directories(${ARG_NAME} PRIVATE ${_mocdir})
  target_link_libraries(${ARG_NAME} PRIVATE qor_testsupport)
  target_precompile_headers(${ARG_NAME} REUSE_FROM qor_testsupport)
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set(_env "LC_ALL=C.UTF-8" "LANG=C.UTF-8" "TZ=Europe/Amsterdam")
  set(_labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND _env "QT_QPA_PLATFORM=offscreen")
    list(APPEND _labels gui)
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${_env}" LABELS "${_labels}")
endfunction()

# Every tst_*.cpp of the test folder <label> is one test labelled <label>;
# tst_gui_*.cpp run as window tests.
function(qor_add_tests_in_folder label)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${label}/tst_*.cpp)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    if(_name MATCHES "^tst_gui_")
      qor_add_test(NAME ${label}_${_name} SOURCES ${_t} GUI LABELS ${label})
    else()
      qor_add_test(NAME ${label}_${_name} SOURCES ${_t} LABELS ${label})
    endif()
  endforeach()
endfunction()

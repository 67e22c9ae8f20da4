# Every subsystem folder gives two static libraries: the calculations, file
# formats and record logic (no Qt Widgets) as qor_<name>, and the windows of its
# windows/ sub-folder as qor_<name>_gui. Folders are added bottom-up (see
# src/CMakeLists.txt) and each library may use every library added before it,
# so the layers stay acyclic: a lower layer reaches an upper one only through
# the hooks it offers (menu commands, task windows), which src/app wires up.
# The libraries of one kind (calculations, windows) all compile with the same
# settings, so the lowest one builds the precompiled headers and the others
# reuse them: one build of the Qt headers per kind instead of one per library.
function(qor_precompiled_headers target kind header)
  get_property(_donor GLOBAL PROPERTY ${kind})
  if(_donor)
    target_precompile_headers(${target} REUSE_FROM ${_donor})
  else()
    target_precompile_headers(${target} PRIVATE ${header})
    set_property(GLOBAL PROPERTY ${kind} ${target})
  endif()
endfunction()

function(qor_subsystem)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;GUI_LIBS" ${ARGN})
  get_property(_below GLOBAL PROPERTY QOR_LIBRARIES_PLAIN)
  get_property(_below_gui GLOBAL PROPERTY QOR_LIBRARIES)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _gui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.h)
  set(_lib qor_${ARG_NAME})
  add_library(${_lib} STATIC ${_src})
  target_include_directories(${_lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${_lib} PUBLIC Qt6::Core Qt6::Gui ${_below} ${ARG_LIBS})
  qor_precompiled_headers(${_lib} QOR_PCH_PLAIN ${PROJECT_SOURCE_DIR}/cmake/pch/core.h)
  set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES_PLAIN ${_lib})
  set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${_lib})
  if(_gui)
    add_library(${_lib}_gui STATIC ${_gui})
    target_link_libraries(${_lib}_gui PUBLIC ${_lib} ${_below_gui} Qt6::Widgets Qt6::PrintSupport ${ARG_GUI_LIBS})
    qor_precompiled_headers(${_lib}_gui QOR_PCH_GUI ${PROJECT_SOURCE_DIR}/cmake/pch/gui.h)
    set_property(GLOBAL APPEND PROPERTY QOR_LIBRARIES ${_lib}_gui)
  endif()
endfunction()

# Precompiled headers. Most of a build's time went into compiling the same Qt and GoogleTest
# headers again for every file, so three sets of them (cmake/pch/) are compiled once per build:
#   core     the standard and QtCore headers, for the targets that link no widgets;
#   widgets  core plus the common QtWidgets headers, for the targets that link QtWidgets;
#   tests    widgets plus QTest and GoogleTest, for the targets that link GoogleTest.
# Each set is compiled in a target of its own (cotiz_pch_<set>) and every other target of ours
# reuses the set that matches what it links. GCC uses a precompiled header only when every macro
# the headers look at is defined as it was when the header was compiled, so a set's users must
# carry the same definitions as its own target: the Qt module definitions come with the modules
# linked, and tests/ keeps Qt's per-folder test definitions out (see tests/CMakeLists.txt).
# A refused header is a warning (-Winvalid-pch, an error under COTIZ_WERROR), not a slow build.
# A target with compile options of its own compiles without them; one that needs definitions of
# its own that the headers look at sets DISABLE_PRECOMPILE_HEADERS.

# The target that compiles one set: linked like the targets that use it, with our warnings.
function(cotiz_pch_set set)
  if(NOT COTIZ_PCH)
    return()
  endif()
  # A library needs a source of its own; the header is compiled beside it.
  set(vacio ${PROJECT_BINARY_DIR}/cotiz_pch_${set}.cpp)
  file(CONFIGURE OUTPUT ${vacio} CONTENT "// Only the precompiled headers are made here.\n")
  add_library(cotiz_pch_${set} OBJECT ${vacio})
  set_target_properties(cotiz_pch_${set} PROPERTIES AUTOMOC OFF)
  target_link_libraries(cotiz_pch_${set} PRIVATE ${ARGN} cotiz_warnings)
  target_precompile_headers(cotiz_pch_${set} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${set}.h)
  # CMake writes the header that includes the set while it generates; marked as generated, the
  # targets of other folders find it on a first configure too.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/cotiz_pch_${set}.dir/cmake_pch.hxx
                              PROPERTIES GENERATED ON)
endfunction()

# Everything target links, directly or through the libraries it links.
function(_cotiz_pch_links target out)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "^\\$<|^::@" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
      if(more)
        list(APPEND todo ${more})
      endif()
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          get_target_property(more ${lib} LINK_LIBRARIES)
          if(more)
            list(APPEND todo ${more})
          endif()
        endif()
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives every target of ours (one that links cotiz_warnings) under dir its set.
function(cotiz_pch_apply dir)
  if(NOT COTIZ_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(off ${t} DISABLE_PRECOMPILE_HEADERS)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR NOT "cotiz_warnings" IN_LIST direct OR off)
      continue()
    endif()
    _cotiz_pch_links(${t} links)
    if("GTest::gtest" IN_LIST links)
      set(set tests)
    elseif("Qt6::Widgets" IN_LIST links)
      set(set widgets)
    else()
      set(set core)
    endif()
    if(NOT TARGET cotiz_pch_${set})
      message(FATAL_ERROR "${t} needs the precompiled headers cotiz_pch_${set}, which no folder made")
    endif()
    # Options of its own (cotizsql without the sanitizer) would make GCC refuse the set.
    get_target_property(propias ${t} COMPILE_OPTIONS)
    get_target_property(comunes cotiz_pch_${set} COMPILE_OPTIONS)
    if(NOT "${propias}" STREQUAL "${comunes}")
      continue()
    endif()
    target_precompile_headers(${t} REUSE_FROM cotiz_pch_${set})
    get_target_property(automoc ${t} AUTOMOC)
    if(set STREQUAL "tests" AND automoc)
      # A test binary's moc file is nearly always empty: loading the largest set would be most of
      # its compile time.
      get_target_property(autogen ${t} AUTOGEN_BUILD_DIR)
      if(NOT autogen)
        get_target_property(autogen ${t} BINARY_DIR)
        set(autogen ${autogen}/${t}_autogen)
      endif()
      set_source_files_properties(${autogen}/mocs_compilation.cpp TARGET_DIRECTORY ${t}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    cotiz_pch_apply(${d})
  endforeach()
endfunction()

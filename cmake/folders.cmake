# Every folder of layers.txt is one object library, and may use only the folders listed before it.

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt QORM_LAYERS)

# Adds the folders under `root`, lowest layer first.
function(qorm_add_subdirectories root)
  foreach(folder IN LISTS QORM_LAYERS)
    set(QORM_FOLDER ${folder})
    string(REPLACE "/" "_" QORM_FOLDER_NAME ${folder})
    add_subdirectory(${PROJECT_SOURCE_DIR}/${root}/${folder})
  endforeach()
endfunction()

# The sources in and below the current folder, without those of a layer nested in it.
function(qorm_folder_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.c)
  foreach(layer IN LISTS QORM_LAYERS)
    if(layer MATCHES "^${QORM_FOLDER}/(.+)")
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_MATCH_1}/")
    endif()
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Builds the current source folder into the shared library.
function(qorm_add_folder)
  set(target qorm_${QORM_FOLDER_NAME})
  qorm_folder_sources(sources)
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(${target} SYSTEM PUBLIC ${QORM_UTFCPP_INCLUDE_DIR})
  target_link_libraries(${target} PUBLIC Boost::headers)
  target_sources(qorm PRIVATE $<TARGET_OBJECTS:${target}>)

  # What the folder's unit tests link: itself and all below it. The box library stands alone.
  set_property(GLOBAL APPEND PROPERTY QORM_OBJECT_LIBRARIES ${target})
  get_property(reach GLOBAL PROPERTY QORM_OBJECT_LIBRARIES)
  if(QORM_FOLDER STREQUAL "mp4/box")
    set(reach ${target})
  endif()
  set_property(TARGET ${target} PROPERTY QORM_REACH ${reach})
endfunction()

function(qorm_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  if(arg_SOURCES)
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} qorm_test_support)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${QORM_FOLDER} TIMEOUT 600)
  endif()
endfunction()

# Builds the current test folder. Sources under client/ see only what a client sees, the public headers and the
# shared library; the others are unit tests over the object libraries.
function(qorm_add_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "LIBRARIES")
  qorm_folder_sources(unit)
  set(client ${unit})
  list(FILTER unit EXCLUDE REGEX "^client/")
  list(FILTER client INCLUDE REGEX "^client/")
  get_property(reach TARGET qorm_${QORM_FOLDER_NAME} PROPERTY QORM_REACH)
  qorm_add_test_program(test_${QORM_FOLDER_NAME} SOURCES ${unit} LIBRARIES ${reach} ${arg_LIBRARIES})
  qorm_add_test_program(client_${QORM_FOLDER_NAME} SOURCES ${client} LIBRARIES qorm ${arg_LIBRARIES})
endfunction()

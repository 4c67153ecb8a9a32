# Warnings for every target of the project; sanitizers when asked.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Winvalid-pch)
if(BMD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# bmd_library(name SOURCES ... [QT Core Widgets ...] [LIBS ...])
function(bmd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

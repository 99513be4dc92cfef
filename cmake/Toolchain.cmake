# Fast builds: ccache, mold, warnings as errors.
find_program(OSTREL_CCACHE ccache)
if(OSTREL_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${OSTREL_CCACHE})
endif()
find_program(OSTREL_MOLD mold)
if(OSTREL_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
set(OSTREL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
# The app's libraries put every function and variable in a section of its own, so that the app's
# link leaves out what nothing reaches (OSTREL_APP_LINK_OPTIONS): the code it runs then lies closer
# together, and fewer pages of it are read in around the ones it touches.
set(OSTREL_APP_CODE_OPTIONS -ffunction-sections -fdata-sections)
set(OSTREL_APP_LINK_OPTIONS -Wl,--gc-sections)
if(OSTREL_FUZZ)
  # Coverage for libFuzzer and the sanitizers on every library a target links; clang's warnings
  # differ from the compiler the project is checked with, so they are not errors here.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  list(REMOVE_ITEM OSTREL_WARNINGS -Werror)
endif()
# Sanitized code runs a few times slower, and its tests get as many times longer to finish.
set(OSTREL_TEST_TIME_FACTOR 1)
if(OSTREL_SANITIZE_THREAD)
  # Races between the GUI thread and the store's writer, the network threads, the picture decoders
  # and the media library's streaming threads. Qt itself is not instrumented: tools/sanitizers/tsan.supp
  # names what it does behind its own locks.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  list(REMOVE_ITEM OSTREL_WARNINGS -Werror)
  set(OSTREL_TEST_TIME_FACTOR 6)
endif()
if(OSTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(OSTREL_TEST_TIME_FACTOR 4)
endif()

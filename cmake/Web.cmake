# SPDX-License-Identifier: GPL-3.0-or-later
# Settings of the WebAssembly build (emscripten 3.1.6 as Debian ships it).
#   -fwasm-exceptions       C++ exceptions as WebAssembly's own: no call leaves
#                           the module for a JavaScript try around it (every
#                           engine the page supports has them; node 20 too);
#                           both compile and link must ask for them
#   -Os                     the page's code a fifth smaller than at -O3, and no
#                           slower: less to unpack and compile before the
#                           first chart (the 128-bit arithmetic is calls either way)
#   PRINTF_LONG_DOUBLE      "%Le" and "%.6Lf" print long double, not a double
#   WASM_ASYNC_COMPILATION  node 20's fetch breaks the asynchronous loader
# The options come after the build type's -O3 on every line, so -Os holds.
add_compile_options(-fwasm-exceptions -Os)
add_link_options(-fwasm-exceptions -Os -sPRINTF_LONG_DOUBLE=1 -sWASM_ASYNC_COMPILATION=0
                 -sALLOW_MEMORY_GROWTH=1)
set(MOND_SANITIZER_TESTS OFF CACHE BOOL "" FORCE)

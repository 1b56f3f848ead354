# SPDX-License-Identifier: GPL-3.0-or-later
# Settings of the WebAssembly build (emscripten 3.1.6 as Debian ships it).
#   -fexceptions            C++ exceptions work only when both compile and link ask for them
#   PRINTF_LONG_DOUBLE      "%Le" and "%.6Lf" print long double, not a double
#   WASM_ASYNC_COMPILATION  node 20's fetch breaks the asynchronous loader
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sPRINTF_LONG_DOUBLE=1 -sWASM_ASYNC_COMPILATION=0
                 -sALLOW_MEMORY_GROWTH=1)
set(MOND_SANITIZER_TESTS OFF CACHE BOOL "" FORCE)

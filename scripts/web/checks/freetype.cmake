# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 () | freetype_2.12.1+dfsg-5+deb12u4
# Configure-check results of freetype for emcc (scripts/web/libs.sh); regenerate, do not edit.
set(HAVE_FCNTL_H "1" CACHE INTERNAL "")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "")

# cmake -DIN=file -DOUT=file.cpp -DNAME=Function -P EmbedFile.cmake: writes a C++ file whose
# app::NAME() returns IN's bytes, so the executable needs no file beside it at run time.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(from "${IN}" NAME)
file(WRITE "${OUT}.tmp" "// Made by cmake/EmbedFile.cmake from ${from}.
#include <vector>

namespace app {

std::vector<unsigned char> ${NAME}() {
    static const unsigned char bytes[] = {
    ${bytes}
    };
    return {bytes, bytes + sizeof bytes};
}

}  // namespace app
")
file(RENAME "${OUT}.tmp" "${OUT}")

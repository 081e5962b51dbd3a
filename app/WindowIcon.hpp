#pragma once
// The window's icon: packaging/icons/upswing-64.png, built into the executable (the generated
// WindowIcon.cpp), so an installed game or one run from its build directory shows it alike.
#include <vector>

namespace app {

std::vector<unsigned char> WindowIconPng();

}  // namespace app

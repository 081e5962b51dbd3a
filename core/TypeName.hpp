/*
 * Demangles the compiler's type name and turns each "::" into a dot; the short form keeps what
 * follows the last dot.
 */
#pragma once
// Readable class names for messages: "Tarvel.Util.SceneController.SceneController" and its short form.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Tarvel {

template <class T>
std::string FullTypeName() {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i) {
        // "Tarvel::PointPool" becomes "Tarvel.PointPool"; the extra increment skips the second
        // colon.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

template <class T>
std::string ShortTypeName() {
    std::string full = FullTypeName<T>();
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Tarvel

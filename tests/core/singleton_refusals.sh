#!/usr/bin/env bash
# A singleton class that anyone could construct, or a copy of the instance, must not build: each
# snippet is compiled with the project's compiler and must fail at its marked line (the line that
# ends in "// refused"), while the proper form builds.
# Usage: singleton_refusals.sh CXX SOURCE_DIR
set -u
cxx=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

prelude='#include <utility>
#include "core/Singleton.hpp"
class Good : public Tarvel::Singleton<Good> {
protected:
    explicit Good(Key key) : Singleton(key) {}
};'

# compile NAME BODY: 0 when it builds; the diagnostics go to $tmp/NAME.err
compile() {
    printf '%s\n%s\n' "$prelude" "$2" >"$tmp/$1.cpp"
    "$cxx" -std=c++20 -fsyntax-only -I"$src" "$tmp/$1.cpp" 2>"$tmp/$1.err"
}

refused() {
    local name=$1 body=$2 line
    if compile "$name" "$body"; then
        echo "FAIL: $name builds"
        status=1
        return
    fi
    line=$(grep -n '// refused$' "$tmp/$name.cpp" | cut -d: -f1)
    grep -q "$name.cpp:$line:" "$tmp/$name.err" || {
        echo "FAIL: $name is refused, but not at line $line:"
        head -5 "$tmp/$name.err"
        status=1
    }
}

compile proper 'int main() { return &Good::Instance() == &Good::Instance() ? 0 : 1; }' || {
    echo "FAIL: the proper form does not build:"
    head -5 "$tmp/proper.err"
    status=1
}

refused public_default 'class Open : public Tarvel::Singleton<Open> {
public:
    Open() {}  // refused
};'
refused public_with_arguments 'class Open : public Tarvel::Singleton<Open> {
public:
    explicit Open(int) {}  // refused
};'
refused copy 'void f() {
    auto copy = Good::Instance();  // refused
    (void)copy;
}'
refused move 'void f() {
    Good moved = std::move(Good::Instance());  // refused
    (void)moved;
}'
refused assign 'void f(Good& other) {
    Good::Instance() = other;  // refused
}'

[[ $status -eq 0 ]] && echo ok
exit $status

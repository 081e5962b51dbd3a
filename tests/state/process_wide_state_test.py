#!/usr/bin/env python3
"""The process-wide state check on small files: what counts is found, what cannot change is not,
and the check fails on a variable it does not allow."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import process_wide_state as check  # noqa: E402

COUNTED = r'''
#include <atomic>
namespace engine {
namespace {
int g_count = 0;
std::atomic<int> g_inFlight{0};
const char* g_name = "a pointer to const is still reassigned";
struct { int n; } g_anonymous;
thread_local int t_depth;
}  // namespace
inline std::vector<int> g_list;
std::map<std::string, int>& Registry() {
    static std::map<std::string, int> registry;
    return registry;
}
void Tick() {
    if (true) {
        static int calls{0};
        ++calls;
    }
    auto f = [] { static bool once = false; return once; };
}
template <class T>
T* Cached() {
    alignas(T) static unsigned char storage[sizeof(T)];
    return reinterpret_cast<T*>(storage);
}
class Transform {
public:
    static int Count();
    inline static std::uint64_t lastStamp_ = 0;
private:
    static Transform* current_;
    static std::function<void(int)> onChange_;
};
void (*g_onTick)(int) = nullptr;
extern "C" void upswing_tick() {
    static std::string json;
}
}  // namespace engine
'''

NOT_COUNTED = r'''
#include <string>
#ifdef X
#define STATIC_THING static int hidden;
#endif
namespace engine {
namespace {
constexpr int kMax = 4;
const int kMin = 1;
const char* const kName = "x";
constexpr struct { int a; const char* b; } kTable[] = {{1, "one"}, {2, "two"}};
const std::string& Ref();
constexpr std::span<const int> (*kTables[])() = {First, Second};
void (*const kOnTick)(int) = nullptr;
extern int g_declaredElsewhere;
using Alias = int;
struct Local { int member = 0; static constexpr int kOne = 1; };
int Function(int a, int b);
static int AlsoFunction();
}  // namespace
// A comment: static int notReal = 0;
const char* Text() { return "static int inString = 0;"; }
int Transform::lastCount_ = 0;
void Run() {
    int local = 0;
    const auto v = static_cast<float>(local);
    static const std::string identity = [] { return std::string("x"); }();
    static constexpr int kLocal = 2;
    for (int i = 0; i < 3; ++i) { local += i; }
    auto lambda = [&](int x) mutable { local += x; };
}
class Widget {
public:
    static Widget* Find(int serial);
    static constexpr float kSize = 2.0f;
    static inline const size_t kKind = 3;
    int value_ = 0;
    template <class T>
    static T Make() { static_assert(sizeof(T) > 0); return T{}; }
};
}  // namespace engine
'''


def scan(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
    try:
        return [(name, kind) for _, name, kind in check.scan(f.name, "x.cpp")]
    finally:
        os.unlink(f.name)


class Scan(unittest.TestCase):
    def test_each_kind_of_mutable_variable_is_found(self):
        self.assertEqual(scan(COUNTED), [
            ("g_count", "file scope"),
            ("g_inFlight", "file scope"),
            ("g_name", "file scope"),
            ("g_anonymous", "file scope"),
            ("t_depth", "file scope"),
            ("g_list", "file scope"),
            ("registry", "function-local static"),
            ("calls", "function-local static"),
            ("once", "function-local static"),
            ("storage", "function-local static"),
            ("lastStamp_", "class static"),
            ("current_", "class static"),
            ("onChange_", "class static"),
            ("g_onTick", "file scope"),
            ("json", "function-local static"),
        ])

    def test_constants_functions_members_and_locals_are_not(self):
        self.assertEqual(scan(NOT_COUNTED), [])


class Tree(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            return subprocess.run([sys.executable, os.path.join(HERE, "process_wide_state.py"), root, "engine"],
                                  capture_output=True, text=True)

    def allowed_tree(self):
        # One file holding each allowed variable under its own name.
        files = {}
        for key in sorted(check.STAYING):
            rel, name = key.split(":")
            files[rel] = files.get(rel, "") + f"int {name} = 0;\n"
        return files

    def test_the_allowed_ones_pass_and_are_listed_with_their_reason(self):
        done = self.run_check(self.allowed_tree())
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("engine/core/Runtime.hpp:1: current_ (file scope) - stays:", done.stdout)

    def test_one_more_fails_naming_its_file_and_line(self):
        files = self.allowed_tree()
        files["engine/ui/Tween.cpp"] = "namespace engine {\nnamespace {\nint g_tweens = 0;\n}\n}\n"
        done = self.run_check(files)
        self.assertEqual(done.returncode, 1)
        self.assertIn("engine/ui/Tween.cpp:3: g_tweens (file scope) is process-wide state", done.stderr)

    def test_an_allowed_one_that_has_gone_must_leave_the_list(self):
        files = self.allowed_tree()
        del files["engine/settings/DataDirLock.cpp"]
        done = self.run_check(files)
        self.assertEqual(done.returncode, 1)
        self.assertIn("engine/settings/DataDirLock.cpp:held is allowed but no longer found", done.stderr)

    def test_no_more_than_four_may_stay(self):
        self.assertLessEqual(len(check.STAYING), check.MAX_STAYING)
        self.assertEqual(check.MAX_STAYING, 4)


if __name__ == "__main__":
    unittest.main()

// Floating-point <charconv> as the web build has it (its own overloads) against the desktop's C++
// library: built for both, the two outputs must be the same (charconv_check.sh compares them).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
int main() {
    // Each line: one value in every form; the same program built with the desktop's library must
    // print the same lines.
    const float fs[] = {
        0.0f,    -0.0f,           1.0f,        0.1f, 1e7f,      12345678.0f, 99999999.0f, 1e-7f,
        3.4e38f, 1.17549435e-38f, 123.456f,    1e6f, 999999.0f, 1e-4f,       1e-5f,       4.2e15f,
        1e16f,   100000.0f,       16777217.0f, 0.3f, 2.5e-3f};
    for (float f : fs) {
        for (auto fmt :
             {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
            char b[128];
            auto r = std::to_chars(b, b + sizeof b, f, fmt);
            *r.ptr = 0;
            printf("%s|", b);
        }
        {
            char b[128];
            auto r = std::to_chars(b, b + sizeof b, f);
            *r.ptr = 0;
            printf("%s|", b);
        }
        {
            char b[128];
            auto r = std::to_chars(b, b + sizeof b, (double)f);
            *r.ptr = 0;
            printf("%s|", b);
        }
        {
            char b[128];
            auto r = std::to_chars(b, b + sizeof b, (double)f, std::chars_format::general);
            *r.ptr = 0;
            printf("%s|", b);
        }
        printf("\n");
    }
    const char* in[] = {"1.5",  "-3", "0.3",    "1e400", "-1e-400", "+1", " 1", "0x10",  "inf",
                        "-nan", "1e", "1.5abc", ".5",    "5.",      "",   "-",  "1e-310"};
    for (const char* s : in) {
        double d = -7;
        auto r = std::from_chars(s, s + strlen(s), d);
        float f = -7;
        auto rf = std::from_chars(s, s + strlen(s), f);
        printf("%s -> %d %ld %.17g | %d %ld %.9g\n", s,
               r.ec == std::errc()                      ? 0
               : r.ec == std::errc::result_out_of_range ? 1
                                                        : 2,
               (long)(r.ptr - s), d,
               rf.ec == std::errc()                      ? 0
               : rf.ec == std::errc::result_out_of_range ? 1
                                                         : 2,
               (long)(rf.ptr - s), f);
    }
}

#pragma once
// Readable names for the cases of parameterised tests: GoogleTest names a case by its index
// and prints a parameter it cannot print as the bytes of the object, which ends up in every
// listed test name. caseName() turns a case's description into a test name; NameByWhat names
// each case by its `what` member.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// "clipped at the top left" -> "ClippedAtTheTopLeft", "-90" -> "Minus90", "0.25" -> "0_25":
// letters and digits only, each word capitalised, a point as '_', a minus sign as "Minus".
inline std::string caseName(std::string_view what) {
    std::string out;
    bool wordStart = true;
    for (const char ch : what) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += wordStart ? static_cast<char>(std::toupper(c)) : ch;
            wordStart = false;
        } else if (ch == '.') {
            out += '_';
        } else if (ch == '-') {
            out += "Minus";
            wordStart = true;
        } else {
            wordStart = true;
        }
    }
    return out.empty() ? "Case" : out;
}

struct NameByWhat {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param.what);
    }
};

}  // namespace testing_support

#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontFace.h"

namespace {

// Labels show what the layouts and the game write; a malformed or overlong sequence shows
// one replacement character per byte it cannot use and never a character it hides (an
// overlong "C0 80" is not U+0000, an overlong "/" is not "/").
TEST(Utf8, DecodesWellFormedTextAndReplacesEveryMalformedByte) {
    const char32_t R = 0xfffd;
    const struct {
        const char* name;
        std::string bytes;
        std::u32string want;
    } cases[] = {
        {"ascii", "ab", U"ab"},
        {"two, three and four bytes", "\xc3\xa9\xe5\xa5\xb3\xf0\x9f\x91\x91", U"\u00e9\u5973\U0001F451"},
        {"largest code point", "\xf4\x8f\xbf\xbf", U"\U0010FFFF"},
        {"overlong NUL", "\xc0\x80", {R, R}},
        {"overlong slash, two bytes", "\xc1\xaf", {R, R}},
        {"overlong slash, three bytes", "\xe0\x80\xaf", {R, R, R}},
        {"overlong U+07FF in three bytes", "\xe0\x9f\xbf", {R, R, R}},
        {"overlong U+FFFF in four bytes", "\xf0\x8f\xbf\xbf", {R, R, R, R}},
        {"surrogate", "\xed\xa0\x80", {R, R, R}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"lone continuation", "\x80" "a", {R, U'a'}},
        {"cut short at the end", "a\xe5\xa5", {U'a', R, R}},
        {"smallest of each length", "\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80", U"\u0080\u0800\U00010000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::decodeUtf8(c.bytes), c.want) << c.name;
}

}  // namespace

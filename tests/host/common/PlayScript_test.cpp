/*
 * Play script text is parsed in memory and the resulting commands, targets and error messages are
 * compared with what is expected. parsePlayScript() goes line by line, keeping good lines as
 * commands and turning bad ones into numbered errors, so one script can have both. parseTarget()
 * reads the points and node paths those commands take, and is also tested by itself. The last
 * tests cover how messages quote script text and where a byte order mark is accepted.
 */
#include "host/common/PlayScript.h"

#include <gtest/gtest.h>

namespace lumo::host {
namespace {

// Parses a text expected to hold exactly one command. On failure it records the message and
// returns a default Command, so a caller looping over many lines goes on to the rest.
Command only(std::string_view line) {
    const PlayScript s = parsePlayScript(line, "t");
    EXPECT_TRUE(s.ok()) << line << ": " << (s.errors.empty() ? "" : s.errors[0].message);
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? Command{} : s.commands[0];
}

TEST(PlayScriptParse, EveryCommandParsesToItsOperation) {
    const struct {
        const char* line;
        Op op;
    } cases[] = {
        {"wait 1.5", Op::Wait},
        {"tap 10,20", Op::Tap},
        {"down @bg", Op::Down},
        {"move 1,2", Op::Move},
        {"up 3,4", Op::Up},
        {"drag @bg @bg:-300,0 0.3", Op::Drag},
        {"key back", Op::KeyBack},
        {"host video-ready", Op::HostVideoReady},
        {"host video-closed", Op::HostVideoClosed},
        {"shot out/a.png", Op::Shot},
        {"dump a.txt", Op::Dump},
        {"expect scene 3", Op::ExpectScene},
        {"expect coins 120", Op::ExpectCoins},
        {"expect visible @ui/start", Op::ExpectVisible},
        {"expect hidden @start", Op::ExpectHidden},
        {"expect opacity @face 254", Op::ExpectOpacity},
        {"expect stored coin 10", Op::ExpectStored},
        {"expect called showExit", Op::ExpectCalled},
        {"expect data TouFa 3", Op::ExpectData},
        {"expect count @step 7", Op::ExpectCount},
    };
    for (const auto& c : cases)
        EXPECT_EQ(only(c.line).op, c.op) << c.line;
}

TEST(PlayScriptParse, ArgumentsAreKept) {
    Command wait = only("wait 0.25");
    EXPECT_DOUBLE_EQ(wait.seconds, 0.25);

    Command drag = only("drag 10,20 @bg:-300,5.5 0.3");
    // One drag can mix the two kinds of target: it starts at a plain point and ends at a node with
    // an offset. The offset may be negative or have a fraction.
    EXPECT_EQ(drag.target.kind, Target::Kind::Point);
    EXPECT_EQ(drag.target.point, engine::Vec2(10, 20));
    EXPECT_EQ(drag.target2.kind, Target::Kind::Path);
    EXPECT_TRUE(drag.target2.hasOffset);
    EXPECT_EQ(drag.target2.offset, engine::Vec2(-300, 5.5f));
    EXPECT_DOUBLE_EQ(drag.seconds, 0.3);

    Command stored = only("expect stored music true");
    EXPECT_EQ(stored.word, "music");
    ASSERT_TRUE(stored.flag);
    EXPECT_TRUE(*stored.flag);
    // A stored value is either a flag or a number. "true" fills flag, while -5 leaves it empty and
    // goes into number, so flag has to be tested first.
    Command storedInt = only("expect stored coin -5");
    EXPECT_FALSE(storedInt.flag);
    EXPECT_EQ(storedInt.number, -5);

    Command called = only("expect called showAdmobJNI 2");
    EXPECT_EQ(called.word, "showAdmobJNI");
    EXPECT_TRUE(called.hasNumber);
    EXPECT_EQ(called.number, 2);
    // Without a count, hasNumber is false. That tells "called at all" apart from a call count that
    // was really written.
    EXPECT_FALSE(only("expect called showExit").hasNumber);

    Command data = only("expect data RewardVideoSuccess false");
    EXPECT_EQ(data.word, "RewardVideoSuccess");
    // Unlike a stored value, data is kept as text: "false" stays a word and does not become a
    // flag.
    EXPECT_EQ(data.value, "false");

    EXPECT_EQ(only("shot shots/home.png").word, "shots/home.png");
}

TEST(PlayScriptParse, PathsHaveNamesTagsAndOffsets) {
    std::string error;
    auto t = parseTarget("@ui#2/step#7/icon", error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->path.size(), 3u);
    // A step is compared as name, tag and type together. The type left out here stays empty, so a
    // plain name must not come back as a type selector.
    EXPECT_EQ(t->path[0], (PathStep{"ui", 2}));
    EXPECT_EQ(t->path[1], (PathStep{"step", 7}));
    EXPECT_EQ(t->path[2], (PathStep{"icon", std::nullopt}));
    EXPECT_FALSE(t->hasOffset);

    auto tagOnly = parseTarget("@#5", error);
    ASSERT_TRUE(tagOnly) << error;
    // A tag alone leaves the name empty, which stands for any name and is not an error.
    EXPECT_EQ(tagOnly->path[0], (PathStep{"", 5}));

    // A step in brackets is a type selector: any node of that type, with an optional tag.
    auto type = parseTarget("@ui/[StepEndView]#3", error);
    ASSERT_TRUE(type) << error;
    ASSERT_EQ(type->path.size(), 2u);
    EXPECT_EQ(type->path[1], (PathStep{"", 3, "StepEndView"}));
    auto typeOnly = parseTarget("@[StepEndView]", error);
    ASSERT_TRUE(typeOnly) << error;
    EXPECT_EQ(typeOnly->path[0], (PathStep{"", std::nullopt, "StepEndView"}));

    auto off = parseTarget("@bg:10,-20", error);
    ASSERT_TRUE(off) << error;
    EXPECT_EQ(off->offset, engine::Vec2(10, -20));
}

TEST(PlayScriptParse, CommentsBlankLinesAndLineNumbers) {
    const PlayScript s = parsePlayScript(
        "# a comment\n"
        "\n"
        "wait 1   # trailing comment\n"
        "   \t\n"
        "tap @step#3\r\n"
        "tap 5,5",
        "t");
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 3);
    // The source text is kept without the trailing comment and the spaces before it.
    EXPECT_EQ(s.commands[0].source, "wait 1");
    EXPECT_EQ(s.commands[1].line, 5);
    // A '#' inside a word is a tag, not a comment.
    EXPECT_EQ(s.commands[1].target.path[0].tag, 3);
    EXPECT_EQ(s.commands[2].line, 6);
}

TEST(PlayScriptParse, MalformedLinesAreReportedWithTheirLineNumbers) {
    const struct {
        const char* line;
        const char* says;  // part of the message
    } cases[] = {
        {"jump 1", "unknown command"},
        {"wait", "usage: wait"},
        {"wait -1", "seconds"},
        {"wait soon", "seconds"},
        {"wait 1e300", "more than a day"},
        {"drag 1,1 2,2 90000", "more than a day"},
        {"wait 1 2", "usage: wait"},
        {"tap", "usage: tap"},
        {"tap 10", "not a target"},
        {"tap 10,y", "not a target"},
        {"tap @", "names no node"},
        {"tap @a//b", "empty step"},
        {"tap @a#x", "tag"},
        {"tap @a:5", "offset"},
        {"tap @[]", "no type selector"},
        {"tap @[StepEndView", "no type selector"},
        {"tap @StepEndView]", "no type selector"},
        {"tap @[Step[End]]", "no type selector"},
        {"expect count @ui/[]#3 0", "no type selector"},
        {"drag 1,1 2,2", "usage: drag"},
        {"drag 1,1 2,2 -1", "seconds"},
        {"key home", "unknown key"},
        {"host video-started", "unknown host report"},
        {"shot", "usage: shot"},
        {"dump a b", "usage: dump"},
        {"expect", "usage: expect"},
        {"expect weather sunny", "unknown expectation"},
        {"expect scene three", "whole number"},
        {"expect coins", "usage: expect coins"},
        {"expect visible 10,10", "must name a node"},
        {"expect hidden @a:1,1", "offset"},
        {"expect opacity @a 256", "opacity"},
        {"expect opacity @a", "usage: expect opacity"},
        {"expect stored coin maybe", "stored value"},
        {"expect called", "usage: expect called"},
        {"expect called showExit -1", "count"},
        {"expect data TouFa", "usage: expect data"},
        {"expect count @step many", "count"},
        {"expect count 1,1 3", "must name a node"},
        {"expect mirrored @girl yes", "usage: expect mirrored"},
        {"expect mirrored 5,5 true", "must name a node"},
    };
    // Well-formed numbers can be refused too: a day has 86400 seconds, so a drag of 90000 is too
    // long, and an opacity of 256 is one above the highest value.
    for (const auto& c : cases) {
        const PlayScript s = parsePlayScript(std::string("wait 1\n") + c.line + "\n", "t");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].line, 2) << c.line;
        EXPECT_NE(s.errors[0].message.find(c.says), std::string::npos)
            << c.line << " -> " << s.errors[0].message;
    }
}

TEST(PlayScriptParse, EveryMalformedLineIsReportedNotOnlyTheFirst) {
    const PlayScript s = parsePlayScript("wait x\nwait 1\nfly\n# fine\ntap\n", "t");
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_EQ(s.errors[0].line, 1);
    EXPECT_EQ(s.errors[1].line, 3);
    EXPECT_EQ(s.errors[2].line, 5);
    EXPECT_EQ(s.commands.size(), 1u);
}

}  // namespace
}  // namespace lumo::host

namespace lumo::host {
namespace {

// Quoted text is held to 80 characters with its quotes and dots: 75 letters, three dots and two
// quotes fill it exactly. An escape is not cut in half: 18 of them take 72 characters, 77 with the
// rest, and a nineteenth would make 81. In the second case the literal is split before "a" because
// a hex escape would otherwise take that letter as another digit.
TEST(PlayScriptText, MessagesQuoteScriptTextShortAndEscaped) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"jump", "unknown command 'jump'"},
        {"tap \x01\x7f" "a\\b", "'\\x01\\x7fa\\\\b' is not a target (X,Y or @PATH)"},
        {"w\xc3\xa4it 1", "unknown command 'w\\xc3\\xa4it'"},
        {std::string(26000, 'z'), "unknown command '" + std::string(75, 'z') + "...'"},
        {std::string(26000, '\x02'), "unknown command '" + [] {
             std::string s;
             for (int i = 0; i < 18; ++i)
                 s += "\\x02";
             return s;
         }() + "...'"},
    };
    for (const auto& c : cases) {
        const PlayScript s = parsePlayScript(c.line, "t");
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0].message, c.message);
        // The 40 on top of the quote's 80 leaves room for the message's own words, so even a line
        // of 26000 characters gives a short message.
        EXPECT_LE(s.errors[0].message.size(), 80u + 40u);
    }
    // Each of these bytes grows to four characters when escaped, so the limit has to be applied to
    // the escaped text. The sizes include empty input and those just around 80.
    for (size_t n : {0u, 1u, 79u, 80u, 81u, 5000u})
        EXPECT_LE(excerpt(std::string(n, '\x03')).size(), kQuoteLimit) << n;
}

TEST(PlayScriptText, ALeadingByteOrderMarkIsAccepted) {
    // If the mark were left in place it would become part of the first word, and "wait" would be
    // an unknown command.
    const PlayScript s = parsePlayScript("\xEF\xBB\xBFwait 1\nexpect scene 2\n", "t");
    EXPECT_TRUE(s.ok()) << (s.errors.empty() ? "" : s.errors[0].message);
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].op, Op::Wait);
    // Only at the very start: elsewhere it is a malformed word.
    EXPECT_FALSE(parsePlayScript("wait 1\n\xEF\xBB\xBFwait 1\n", "t").ok());
}

}  // namespace
}  // namespace lumo::host

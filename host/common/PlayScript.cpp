/*
 * Turns play-script text into a list of commands and a list of error messages, without running
 * anything. parsePlayScript cuts the text into lines and words; parseLine looks the first word up
 * in kCommands, and the parser found there fills one Command through a Line, which carries the
 * shared checks and the error text. A line that begins with "expect" goes through a second table,
 * keyed by its second word. Each line with words gives either one command or one error, so parsing
 * goes on after a malformed line. Script text reaches the messages through excerpt and quote,
 * which keep it short and printable.
 */
#include "host/common/PlayScript.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumo::host {
namespace {

// The UTF-8 byte-order mark some editors put at the start of a text file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits a line into words; a word that starts with '#' begins the comment.
std::vector<std::string_view> words(std::string_view line, std::string_view& withoutComment) {
    // The words are views into `line`, so the text behind it must outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    size_t end = line.size();
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        // Only a '#' at the start of a word counts: "tap @menu#3 # go" gives the words "tap" and
        // "@menu#3", and withoutComment becomes "tap @menu#3".
        if (line[i] == '#') {
            end = i;
            break;
        }
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    // Blanks inside the line stay as written; only the ends are trimmed, with the '\r' of a CRLF
    // line ending among them.
    withoutComment = line.substr(0, end);
    while (!withoutComment.empty() &&
           (withoutComment.back() == ' ' || withoutComment.back() == '\t' ||
            withoutComment.back() == '\r'))
        withoutComment.remove_suffix(1);
    while (!withoutComment.empty() &&
           (withoutComment.front() == ' ' || withoutComment.front() == '\t'))
        withoutComment.remove_prefix(1);
    return out;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "1.5s" leaves p short of the end and is refused. It also reads "inf" and "nan", which the
// isfinite test turns away.
std::optional<double> parseDouble(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// from_chars takes no leading '+', so one is dropped first and "+5" gives 5. A value too large for
// long long comes back as an error code, not as a wrapped number.
std::optional<long long> parseInt(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    if (s.front() == '+')
        s.remove_prefix(1);
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Splits at the first comma, and each half must be a whole number word: "10,20,30" fails on
// "20,30", and "10," fails on its empty half.
std::optional<engine::Vec2> parsePair(std::string_view s) {
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto x = parseDouble(s.substr(0, comma));
    auto y = parseDouble(s.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
}

// A day of game time: more is a typing slip, and a huge count of 1/60 s steps would overflow.
constexpr double kMaxSeconds = 24 * 60 * 60;

// Both ends are allowed: 0 passes and so does 86400, while 86400.5 is refused. `error` is written
// only on failure.
std::optional<double> parseSeconds(std::string_view s, std::string& error) {
    auto v = parseDouble(s);
    if (!v || *v < 0) {
        error = quote(s) + " is not a number of seconds (0 or more)";
        return std::nullopt;
    }
    if (*v > kMaxSeconds) {
        error = quote(s) + " seconds is more than a day of game time";
        return std::nullopt;
    }
    return v;
}

}  // namespace

// Pieces are added while they fit, so text of exactly `limit` characters comes back whole. With
// limit 5, "abcdefg" fills up at "abcde", is cut back to "ab" and returns "ab...". The mark takes
// three characters, so a cut result keeps to the limit only when that is 3 or more.
std::string excerpt(std::string_view text, size_t limit) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    std::vector<size_t> ends;  // where each escaped byte ends in `out`
    // The byte must be unsigned: as a signed char, one from 0x80 up would be negative and index
    // outside `hex`.
    for (const unsigned char c : text) {
        std::string piece;
        if (c == '\\') {
            piece = "\\\\";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            // The high half of the byte comes first: 0xe9 becomes the four characters \xe9.
            piece = {'\\', 'x', hex[c >> 4], hex[c & 15]};
        } else {
            piece = static_cast<char>(c);
        }
        if (out.size() + piece.size() > limit) {
            // Room for the mark that says the text goes on, cutting whole escapes only.
            while (!ends.empty() && ends.back() + 3 > limit)
                ends.pop_back();
            out.resize(ends.empty() ? 0 : ends.back());
            return out + "...";
        }
        out += piece;
        ends.push_back(out.size());
    }
    return out;
}

// The two quote marks come out of the limit: 78 characters of excerpt and 2 quotes make 80.
std::string quote(std::string_view word) {
    return "'" + excerpt(word, kQuoteLimit - 2) + "'";
}

// A word without a leading '@' is read as a point. "@menu/play#2:5,-3" gives the steps "menu" and
// "play" with tag 2, and the offset (5,-3); `text` keeps the whole word for messages.
std::optional<Target> parseTarget(std::string_view word, std::string& error) {
    Target t;
    t.text = std::string(word);
    if (word.empty() || word.front() != '@') {
        auto p = parsePair(word);
        if (!p) {
            error = quote(word) + " is not a target (X,Y or @PATH)";
            return std::nullopt;
        }
        t.kind = Target::Kind::Point;
        t.point = *p;
        return t;
    }
    t.kind = Target::Kind::Path;
    std::string_view rest = word.substr(1);
    // The offset is cut off at the first ':' before the path is split, so a node name that holds a
    // ':' cannot be written in a target.
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        auto off = parsePair(rest.substr(colon + 1));
        if (!off) {
            error = "the offset of " + quote(word) + " is not DX,DY";
            return std::nullopt;
        }
        t.offset = *off;
        t.hasOffset = true;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) {
        error = quote(word) + " names no node";
        return std::nullopt;
    }
    // Each pass takes the part up to the next '/', or to the end. A doubled or trailing slash
    // yields an empty part, which the check further down refuses.
    size_t start = 0;
    while (true) {
        const size_t slash = rest.find('/', start);
        std::string_view part = rest.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        PathStep step;
        // The tag comes off before the brackets are looked at, so "[Label]#3" is a type with a
        // tag. parseInt returns a long long, and without the range check the cast to int could
        // change the value.
        const size_t hash = part.find('#');
        if (hash != std::string_view::npos) {
            auto tag = parseInt(part.substr(hash + 1));
            if (!tag || *tag < std::numeric_limits<int>::min() ||
                *tag > std::numeric_limits<int>::max()) {
                error = quote(part) + " in " + quote(word) +
                        " has no whole-number tag after '#'";
                return std::nullopt;
            }
            step.tag = static_cast<int>(*tag);
            part = part.substr(0, hash);
        }
        if (!part.empty() && (part.front() == '[' || part.back() == ']')) {
            // The size test must come first: it refuses "[]", and for a lone "[" it keeps size() -
            // 2 from wrapping around to a huge count.
            if (part.size() < 3 || part.front() != '[' || part.back() != ']' ||
                part.substr(1, part.size() - 2).find_first_of("[]") != std::string_view::npos) {
                error = quote(part) + " in " + quote(word) +
                        " is no type selector: write the type's name in brackets, [TypeName]";
                return std::nullopt;
            }
            step.type = std::string(part.substr(1, part.size() - 2));
            // A type step leaves its name empty; type and name are not combined in one step.
            part = {};
        }
        step.name = std::string(part);
        // One of name, tag or type is enough, so "@#5" is valid and asks for tag 5 under any name.
        if (step.name.empty() && !step.tag && step.type.empty()) {
            error = quote(word) + " has an empty step";
            return std::nullopt;
        }
        t.path.push_back(std::move(step));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return t;
}

namespace {

// Kept as long long so that Line::integer compares before anything is narrowed to int.
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();

// One non-empty line being parsed into `cmd`: the words, and the checks every command's
// parser shares. Each check sets `error` and returns false when the line is malformed.
struct Line {
    // w[0] is the verb. A parser must check the count, or rely on its caller's check, before it
    // reads a further word.
    const std::vector<std::string_view>& w;
    Command& cmd;
    std::string error;

    [[nodiscard]] size_t size() const { return w.size(); }

    // Returns false so that a parser can set the message and give up in one expression.
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    // `count` includes the verb: "wait 2" is two words.
    bool want(size_t count, const std::string& usage) {
        return w.size() == count || fail("usage: " + usage);
    }
    // parseTarget writes the reason straight into `error`; `into` changes only on success.
    bool target(std::string_view word, Target& into) {
        auto t = parseTarget(word, error);
        if (!t)
            return false;
        into = std::move(*t);
        return true;
    }
    // `into` is already overwritten when the kind or offset test fails; parsePlayScript drops the
    // command of a failed line, so the leftover is not seen.
    bool nodeTarget(std::string_view word, Target& into) {
        if (!target(word, into))
            return false;
        if (into.kind != Target::Kind::Path)
            return fail(quote(word) + " must name a node (@PATH)");
        if (into.hasOffset)
            return fail("an offset has no meaning here: " + quote(word));
        return true;
    }
    // Both bounds are inclusive, and `what` ends the sentence: an opacity of 256 gives "'256' is
    // not an opacity (0 to 255)".
    bool integer(std::string_view word, long long& into, long long lo, long long hi,
                 const char* what) {
        auto v = parseInt(word);
        if (!v || *v < lo || *v > hi)
            return fail(quote(word) + " is not " + what);
        into = *v;
        return true;
    }
    bool seconds(std::string_view word) {
        auto s = parseSeconds(word, error);
        if (s)
            cmd.seconds = *s;
        return s.has_value();
    }
};

// The && order matters here and in the parsers below: want() has to pass before w[1] may be read.
bool parseWait(Line& l) {
    l.cmd.op = Op::Wait;
    return l.want(2, "wait SECONDS") && l.seconds(l.w[1]);
}

bool parseTouch(Line& l) {
    const std::string_view verb = l.w[0];
    // Up is the case left over without a test. kCommands sends only tap, down, move and up here,
    // so another verb given this parser needs its own case.
    l.cmd.op = verb == "tap" ? Op::Tap : verb == "down" ? Op::Down : verb == "move" ? Op::Move : Op::Up;
    return l.want(2, std::string(verb) + " TARGET") && l.target(l.w[1], l.cmd.target);
}

// The first target is where the drag starts, and target2 is where it ends.
bool parseDrag(Line& l) {
    l.cmd.op = Op::Drag;
    return l.want(4, "drag TARGET TARGET SECONDS") && l.target(l.w[1], l.cmd.target) &&
           l.target(l.w[2], l.cmd.target2) && l.seconds(l.w[3]);
}

bool parseKey(Line& l) {
    l.cmd.op = Op::KeyBack;
    if (!l.want(2, "key back"))
        return false;
    return l.w[1] == "back" || l.fail("unknown key " + quote(l.w[1]) + " (only 'back')");
}

bool parseHost(Line& l) {
    if (!l.want(2, "host video-ready|video-closed"))
        return false;
    if (l.w[1] == "video-ready") {
        l.cmd.op = Op::HostVideoReady;
    } else if (l.w[1] == "video-closed") {
        l.cmd.op = Op::HostVideoClosed;
    } else {
        return l.fail("unknown host report " + quote(l.w[1]) + " (video-ready or video-closed)");
    }
    return true;
}

// The file name is stored as written and not opened or checked here. Words end at blanks, so it
// cannot contain a space.
bool parseFile(Line& l) {
    const std::string_view verb = l.w[0];
    l.cmd.op = verb == "shot" ? Op::Shot : Op::Dump;
    if (!l.want(2, std::string(verb) + " FILE"))
        return false;
    l.cmd.word = std::string(l.w[1]);
    return true;
}

// expect scene N, expect coins N
bool parseExpectNumber(Line& l) {
    // Reading w[1] before want() is allowed because parseExpect has already made sure of two
    // words.
    const bool scene = l.w[1] == "scene";
    l.cmd.op = scene ? Op::ExpectScene : Op::ExpectCoins;
    return l.want(3, scene ? "expect scene N" : "expect coins N") &&
           l.integer(l.w[2], l.cmd.number, kIntMin, kIntMax, "a whole number");
}

bool parseExpectShown(Line& l) {
    const bool visible = l.w[1] == "visible";
    l.cmd.op = visible ? Op::ExpectVisible : Op::ExpectHidden;
    return l.want(3, visible ? "expect visible @PATH" : "expect hidden @PATH") &&
           l.nodeTarget(l.w[2], l.cmd.target);
}

bool parseExpectOpacity(Line& l) {
    l.cmd.op = Op::ExpectOpacity;
    return l.want(4, "expect opacity @PATH N") && l.nodeTarget(l.w[2], l.cmd.target) &&
           l.integer(l.w[3], l.cmd.number, 0, 255, "an opacity (0 to 255)");
}

// `flag` is set only for true or false and stays empty for a whole number, so it tells which of
// `flag` and `number` holds the expected value.
bool parseExpectStored(Line& l) {
    l.cmd.op = Op::ExpectStored;
    if (!l.want(4, "expect stored KEY VALUE"))
        return false;
    l.cmd.word = std::string(l.w[2]);
    if (l.w[3] == "true" || l.w[3] == "false") {
        l.cmd.flag = l.w[3] == "true";
        return true;
    }
    return l.integer(l.w[3], l.cmd.number, kIntMin, kIntMax,
                     "a stored value (a whole number, true or false)");
}

// hasNumber separates "expect called save", which gives no count, from "expect called save 0",
// where `number` is 0 in both.
bool parseExpectCalled(Line& l) {
    l.cmd.op = Op::ExpectCalled;
    if (l.size() != 3 && l.size() != 4)
        return l.fail("usage: expect called METHOD [N]");
    l.cmd.word = std::string(l.w[2]);
    if (l.size() == 3)
        return true;
    l.cmd.hasNumber = true;
    return l.integer(l.w[3], l.cmd.number, 0, kIntMax, "a count (0 or more)");
}

// The value stays text, even when it looks like a number.
bool parseExpectData(Line& l) {
    l.cmd.op = Op::ExpectData;
    if (!l.want(4, "expect data NAME VALUE"))
        return false;
    l.cmd.word = std::string(l.w[2]);
    l.cmd.value = std::string(l.w[3]);
    return true;
}

bool parseExpectCount(Line& l) {
    l.cmd.op = Op::ExpectCount;
    return l.want(4, "expect count @PATH N") && l.nodeTarget(l.w[2], l.cmd.target) &&
           l.integer(l.w[3], l.cmd.number, 0, kIntMax, "a count (0 or more)");
}

// expect mirrored @PATH true|false
bool parseExpectMirrored(Line& l) {
    l.cmd.op = Op::ExpectMirrored;
    if (!l.want(4, "expect mirrored @PATH true|false") || !l.nodeTarget(l.w[2], l.cmd.target))
        return false;
    if (l.w[3] != "true" && l.w[3] != "false")
        return l.fail("usage: expect mirrored @PATH true|false");
    // Set on every success, so here `flag` is never left empty.
    l.cmd.flag = l.w[3] == "true";
    return true;
}

using LineParser = bool (*)(Line&);
struct Verb {
    std::string_view word;
    LineParser parse;
};

// Looked up by the second word. Where two words share a parser, it reads w[1] again to choose the
// op, so a new word on such a parser needs a case there too.
constexpr Verb kExpectations[] = {
    {"scene", parseExpectNumber},   {"coins", parseExpectNumber},
    {"visible", parseExpectShown},  {"hidden", parseExpectShown},
    {"opacity", parseExpectOpacity}, {"stored", parseExpectStored},
    {"called", parseExpectCalled},  {"data", parseExpectData},
    {"count", parseExpectCount},    {"mirrored", parseExpectMirrored},
};

// Exact, case-sensitive match; nullptr means the word is unknown, and the callers turn that into a
// message.
LineParser find(const Verb* begin, const Verb* end, std::string_view word) {
    for (const Verb* v = begin; v != end; ++v) {
        if (v->word == word)
            return v->parse;
    }
    return nullptr;
}

bool parseExpect(Line& l) {
    if (l.size() < 2)
        return l.fail("usage: expect WHAT ...");
    const LineParser parse = find(std::begin(kExpectations), std::end(kExpectations), l.w[1]);
    return parse ? parse(l) : l.fail("unknown expectation " + quote(l.w[1]));
}

// "include" is not a command here: the loader in PlayScriptFile.cpp takes those lines out first,
// and parsePlayScript on its own reports one as an unknown command.
constexpr Verb kCommands[] = {
    {"wait", parseWait}, {"tap", parseTouch},  {"down", parseTouch}, {"move", parseTouch},
    {"up", parseTouch},  {"drag", parseDrag},  {"key", parseKey},    {"host", parseHost},
    {"shot", parseFile}, {"dump", parseFile},  {"expect", parseExpect},
};

// Parses one non-empty line into `cmd`; returns an error message or an empty string.
std::string parseLine(const std::vector<std::string_view>& w, Command& cmd) {
    // `w` must hold at least one word, since w[0] is read unchecked; parsePlayScript skips lines
    // without words.
    Line line{w, cmd, {}};
    const LineParser parse = find(std::begin(kCommands), std::end(kCommands), w[0]);
    if (!parse)
        return "unknown command " + quote(w[0]);
    // An empty message means success to parsePlayScript, so a parser that failed without giving a
    // reason would otherwise have its half-filled command kept.
    if (!parse(line) && line.error.empty())
        line.error = "malformed";
    return line.error;
}

}  // namespace

PlayScript parsePlayScript(std::string_view text, std::string name) {
    PlayScript script;
    script.name = std::move(name);
    // Left in place, the mark would become part of the first word and make that command unknown.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    int lineNo = 0;
    size_t pos = 0;
    // With <=, text that ends in a newline gets one more pass over an empty last line, which adds
    // nothing; empty text gets a single such pass.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        ++lineNo;
        pos = eol + 1;
        std::string_view source;
        const auto w = words(line, source);
        // Blank and comment lines give neither a command nor an error, but they have already been
        // counted in lineNo.
        if (w.empty()) {
            if (eol == text.size())
                break;
            continue;
        }
        Command cmd;
        cmd.line = lineNo;
        cmd.source = std::string(source);
        std::string error = parseLine(w, cmd);
        if (!error.empty()) {
            script.errors.push_back({lineNo, std::move(error)});
        } else {
            script.commands.push_back(std::move(cmd));
        }
        if (eol == text.size())
            break;
    }
    return script;
}

}  // namespace lumo::host

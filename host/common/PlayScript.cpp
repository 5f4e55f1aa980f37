#include "host/common/PlayScript.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumo::host {
namespace {

// Splits a line into words; a word that starts with '#' begins the comment.
std::vector<std::string_view> words(std::string_view line, std::string_view& withoutComment) {
    std::vector<std::string_view> out;
    size_t i = 0;
    size_t end = line.size();
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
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

std::optional<double> parseDouble(std::string_view s) {
    if (s.empty())
        return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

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

std::optional<double> parseSeconds(std::string_view s, std::string& error) {
    auto v = parseDouble(s);
    if (!v || *v < 0) {
        error = "'" + std::string(s) + "' is not a number of seconds (0 or more)";
        return std::nullopt;
    }
    if (*v > kMaxSeconds) {
        error = "'" + std::string(s) + "' seconds is more than a day of game time";
        return std::nullopt;
    }
    return v;
}

}  // namespace

std::optional<Target> parseTarget(std::string_view word, std::string& error) {
    Target t;
    t.text = std::string(word);
    if (word.empty() || word.front() != '@') {
        auto p = parsePair(word);
        if (!p) {
            error = "'" + std::string(word) + "' is not a target (X,Y or @PATH)";
            return std::nullopt;
        }
        t.kind = Target::Kind::Point;
        t.point = *p;
        return t;
    }
    t.kind = Target::Kind::Path;
    std::string_view rest = word.substr(1);
    const size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        auto off = parsePair(rest.substr(colon + 1));
        if (!off) {
            error = "the offset of '" + std::string(word) + "' is not DX,DY";
            return std::nullopt;
        }
        t.offset = *off;
        t.hasOffset = true;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) {
        error = "'" + std::string(word) + "' names no node";
        return std::nullopt;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = rest.find('/', start);
        std::string_view part = rest.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        PathStep step;
        const size_t hash = part.find('#');
        if (hash != std::string_view::npos) {
            auto tag = parseInt(part.substr(hash + 1));
            if (!tag || *tag < std::numeric_limits<int>::min() ||
                *tag > std::numeric_limits<int>::max()) {
                error = "'" + std::string(part) + "' in '" + std::string(word) +
                        "' has no whole-number tag after '#'";
                return std::nullopt;
            }
            step.tag = static_cast<int>(*tag);
            part = part.substr(0, hash);
        }
        step.name = std::string(part);
        if (step.name.empty() && !step.tag) {
            error = "'" + std::string(word) + "' has an empty step";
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

// Parses one non-empty line into `cmd`; returns an error message or an empty string.
std::string parseLine(const std::vector<std::string_view>& w, Command& cmd) {
    const std::string_view verb = w[0];
    const size_t n = w.size();
    std::string error;
    auto want = [&](size_t count, const char* usage) -> bool {
        if (n != count) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
    auto target = [&](std::string_view word, Target& into) -> bool {
        auto t = parseTarget(word, error);
        if (!t)
            return false;
        into = std::move(*t);
        return true;
    };
    auto nodeTarget = [&](std::string_view word, Target& into, bool allowOffset) -> bool {
        if (!target(word, into))
            return false;
        if (into.kind != Target::Kind::Path) {
            error = "'" + std::string(word) + "' must name a node (@PATH)";
            return false;
        }
        if (into.hasOffset && !allowOffset) {
            error = "an offset has no meaning here: '" + std::string(word) + "'";
            return false;
        }
        return true;
    };
    auto integer = [&](std::string_view word, long long& into, long long lo, long long hi,
                       const char* what) -> bool {
        auto v = parseInt(word);
        if (!v || *v < lo || *v > hi) {
            error = "'" + std::string(word) + "' is not " + what;
            return false;
        }
        into = *v;
        return true;
    };
    constexpr long long kIntMin = std::numeric_limits<int>::min();
    constexpr long long kIntMax = std::numeric_limits<int>::max();

    if (verb == "wait") {
        if (!want(2, "wait SECONDS"))
            return error;
        cmd.op = Op::Wait;
        auto s = parseSeconds(w[1], error);
        if (!s)
            return error;
        cmd.seconds = *s;
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        cmd.op = verb == "tap"    ? Op::Tap
                 : verb == "down" ? Op::Down
                 : verb == "move" ? Op::Move
                                  : Op::Up;
        if (!want(2, (std::string(verb) + " TARGET").c_str()))
            return error;
        if (!target(w[1], cmd.target))
            return error;
    } else if (verb == "drag") {
        if (!want(4, "drag TARGET TARGET SECONDS"))
            return error;
        cmd.op = Op::Drag;
        if (!target(w[1], cmd.target) || !target(w[2], cmd.target2))
            return error;
        auto s = parseSeconds(w[3], error);
        if (!s)
            return error;
        cmd.seconds = *s;
    } else if (verb == "key") {
        if (!want(2, "key back"))
            return error;
        if (w[1] != "back")
            return "unknown key '" + std::string(w[1]) + "' (only 'back')";
        cmd.op = Op::KeyBack;
    } else if (verb == "host") {
        if (!want(2, "host video-ready|video-closed"))
            return error;
        if (w[1] == "video-ready") {
            cmd.op = Op::HostVideoReady;
        } else if (w[1] == "video-closed") {
            cmd.op = Op::HostVideoClosed;
        } else {
            return "unknown host report '" + std::string(w[1]) + "' (video-ready or video-closed)";
        }
    } else if (verb == "shot" || verb == "dump") {
        cmd.op = verb == "shot" ? Op::Shot : Op::Dump;
        if (!want(2, (std::string(verb) + " FILE").c_str()))
            return error;
        cmd.word = std::string(w[1]);
    } else if (verb == "expect") {
        if (n < 2)
            return "usage: expect WHAT ...";
        const std::string_view what = w[1];
        if (what == "scene" || what == "coins") {
            cmd.op = what == "scene" ? Op::ExpectScene : Op::ExpectCoins;
            if (!want(3, what == "scene" ? "expect scene N" : "expect coins N"))
                return error;
            if (!integer(w[2], cmd.number, kIntMin, kIntMax, "a whole number"))
                return error;
        } else if (what == "visible" || what == "hidden") {
            cmd.op = what == "visible" ? Op::ExpectVisible : Op::ExpectHidden;
            if (!want(3, what == "visible" ? "expect visible @PATH" : "expect hidden @PATH"))
                return error;
            if (!nodeTarget(w[2], cmd.target, false))
                return error;
        } else if (what == "opacity") {
            cmd.op = Op::ExpectOpacity;
            if (!want(4, "expect opacity @PATH N"))
                return error;
            if (!nodeTarget(w[2], cmd.target, false))
                return error;
            if (!integer(w[3], cmd.number, 0, 255, "an opacity (0 to 255)"))
                return error;
        } else if (what == "stored") {
            cmd.op = Op::ExpectStored;
            if (!want(4, "expect stored KEY VALUE"))
                return error;
            cmd.word = std::string(w[2]);
            if (w[3] == "true" || w[3] == "false") {
                cmd.flag = w[3] == "true";
            } else if (!integer(w[3], cmd.number, kIntMin, kIntMax,
                                "a stored value (a whole number, true or false)")) {
                return error;
            }
        } else if (what == "called") {
            cmd.op = Op::ExpectCalled;
            if (n != 3 && n != 4)
                return "usage: expect called METHOD [N]";
            cmd.word = std::string(w[2]);
            if (n == 4) {
                if (!integer(w[3], cmd.number, 0, kIntMax, "a count (0 or more)"))
                    return error;
                cmd.hasNumber = true;
            }
        } else if (what == "data") {
            cmd.op = Op::ExpectData;
            if (!want(4, "expect data NAME VALUE"))
                return error;
            cmd.word = std::string(w[2]);
            cmd.value = std::string(w[3]);
        } else if (what == "count") {
            cmd.op = Op::ExpectCount;
            if (!want(4, "expect count @PATH N"))
                return error;
            if (!nodeTarget(w[2], cmd.target, false))
                return error;
            if (!integer(w[3], cmd.number, 0, kIntMax, "a count (0 or more)"))
                return error;
        } else {
            return "unknown expectation '" + std::string(what) + "'";
        }
    } else {
        return "unknown command '" + std::string(verb) + "'";
    }
    return {};
}

}  // namespace

PlayScript parsePlayScript(std::string_view text, std::string name) {
    PlayScript script;
    script.name = std::move(name);
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        ++lineNo;
        pos = eol + 1;
        std::string_view source;
        const auto w = words(line, source);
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

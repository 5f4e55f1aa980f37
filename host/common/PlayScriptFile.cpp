/*
 * Loads a play script and merges the commands of the scripts it includes into one command list.
 * Loader::parse takes the include lines out, gives the remaining text to parsePlayScript and then
 * adds what Loader::include brings back; include reads the named file and calls parse for it, so
 * the two recurse once per nested file. `open` holds the chain of files being read, which include
 * checks for cycles and depth. Errors from inner files travel up into the outer script's list
 * under their own file names.
 */
#include "host/common/PlayScriptFile.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumo::host {
namespace fs = std::filesystem;

namespace {

// The words of a line up to its comment.
std::vector<std::string_view> wordsOf(std::string_view line) {
    // Blanks, '\r' and '#' must mean the same here as in parsePlayScript, or the two would
    // disagree about what a line says.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// An empty file counts as read: inserting no characters marks only `s` as failed, and the result
// depends on `in` alone.
bool readFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

struct Loader {
    std::vector<fs::path> open;  // the files being read, outermost first

    // fileTag is empty for the outermost script and the file's path for an included one; it ends
    // up on every command and error made from this text.
    PlayScript parse(std::string_view text, std::string name, const fs::path& folder,
                     const std::string& fileTag) {
        // Include lines become empty lines, so the rest keeps its line numbers; each is
        // then replaced by its script's commands.
        struct Include {
            int line;
            std::string word;
        };
        std::vector<Include> includes;
        std::vector<ScriptError> errors;
        // Stripped before the lines are looked at, so that an include on the first line is
        // recognised.
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        std::string rest;
        rest.reserve(text.size());
        int lineNo = 0;
        size_t pos = 0;
        while (pos <= text.size()) {
            const size_t end = text.find('\n', pos);
            // npos as a length makes substr run to the end of the text, which covers a last line
            // without a newline.
            const size_t length = end == std::string_view::npos ? end : end - pos;
            const std::string_view line = text.substr(pos, length);
            ++lineNo;
            const std::vector<std::string_view> words = wordsOf(line);
            if (!words.empty() && words[0] == "include") {
                if (words.size() != 2)
                    errors.push_back({lineNo, "include takes one file", fileTag});
                else
                    includes.push_back({lineNo, std::string(words[1])});
            } else {
                rest.append(line);
            }
            if (end == std::string_view::npos)
                break;
            rest.push_back('\n');
            pos = end + 1;
        }

        PlayScript script = parsePlayScript(rest, name);
        // Tags go on before any included commands are added, because those already carry the name
        // of their own file.
        for (Command& c : script.commands)
            c.file = fileTag;
        for (ScriptError& e : script.errors)
            e.file = fileTag;
        script.errors.insert(script.errors.end(), errors.begin(), errors.end());

        // Splice from the last include back, so earlier positions stay valid.
        for (auto it = includes.rbegin(); it != includes.rend(); ++it) {
            std::vector<Command> inner;
            // A failed include has already put its reasons into script.errors; the loop goes on so
            // that the other includes are checked too.
            if (!include(folder / it->word, it->line, fileTag, inner, script.errors))
                continue;
            auto at = script.commands.begin();
            while (at != script.commands.end() && at->line < it->line)
                ++at;
            script.commands.insert(at, inner.begin(), inner.end());
        }
        return script;
    }

    // `out` is filled only on success; on failure at least one error is added, and the caller adds
    // no commands.
    bool include(const fs::path& named, int line, const std::string& fileTag,
                 std::vector<Command>& out, std::vector<ScriptError>& errors) {
        const fs::path file = named.lexically_normal();
        std::error_code ec;
        // Resolves symbolic links and "..", so that two spellings of one file compare equal in the
        // cycle check. If that fails, the normalised path has to do.
        fs::path canonical = fs::weakly_canonical(file, ec);
        if (ec)
            canonical = file;
        // Only files still being read are compared, so one script may be included several times
        // side by side.
        for (const fs::path& p : open) {
            if (p == canonical) {
                errors.push_back({line, "include of " + quote(file.string()) +
                                            ": a script cannot include itself", fileTag});
                return false;
            }
        }
        // Under loadPlayScript the main script is an entry too: eight nested includes make nine
        // entries, and the next one is refused.
        if (static_cast<int>(open.size()) > kMaxIncludeDepth) {
            errors.push_back({line, "includes nested more than " +
                                        std::to_string(kMaxIncludeDepth) + " deep", fileTag});
            return false;
        }
        std::string text;
        if (!readFile(file, text)) {
            errors.push_back({line, "cannot read the included " + quote(file.string()), fileTag});
            return false;
        }
        // Pushed for exactly as long as the file is parsed, so `open` always matches the current
        // nesting.
        open.push_back(canonical);
        // The file's own folder is passed on: "a/b.txt" that includes "c.txt" reads "a/c.txt".
        PlayScript inner = parse(text, file.string(), file.parent_path(), file.string());
        open.pop_back();
        // One error in the included script, or in anything it includes, leaves out all of its
        // commands.
        if (!inner.ok()) {
            errors.insert(errors.end(), inner.errors.begin(), inner.errors.end());
            return false;
        }
        out = std::move(inner.commands);
        return true;
    }
};

}  // namespace

PlayScript parsePlayScriptWithIncludes(std::string_view text, std::string name,
                                       const fs::path& folder) {
    // The text has no path of its own, so `open` starts empty and cycles are found among the
    // included files only.
    Loader loader;
    return loader.parse(text, std::move(name), folder, {});
}

PlayScript loadPlayScript(const fs::path& file) {
    std::string text;
    if (!readFile(file, text)) {
        PlayScript script;
        script.name = file.string();
        script.errors.push_back({0, "cannot read the script", {}});
        return script;
    }
    Loader loader;
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(file, ec);
    // The main script goes in first, so that an included script naming it is refused as a cycle.
    loader.open.push_back(ec ? file : canonical);
    return loader.parse(text, file.string(), file.parent_path(), {});
}

}  // namespace lumo::host

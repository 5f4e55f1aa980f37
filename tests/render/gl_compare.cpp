// Compares two folders of pictures of the same screens, the CPU compositor's and the GPU
// renderer's: every picture of the first must be in the second, of the same size, with no
// channel of any pixel off by more than TOLERANCE. The GPU filters scaled and rotated
// pictures in floating point where pixman uses 7-bit weights, and its solid rectangles'
// edges are faded rather than rasterised, so a few units of difference are expected and
// nothing more. For each picture the largest difference and the pixels beyond the tolerance
// are printed; a picture that fails gets NAME.diff.png in OUT_DIR: its differing pixels in
// red (brighter for a larger difference) over a faded copy of the CPU's picture.
//
// Usage: render_gl_compare CPU_DIR GL_DIR OUT_DIR TOLERANCE
//        render_gl_compare --stores CPU_DB GL_DB   (the same rows in every table)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

bool load(const fs::path& p, int& w, int& h, std::vector<uint8_t>& rgba) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    return !bytes.empty() && engine::decodePNG(bytes.data(), bytes.size(), w, h, rgba, error);
}

bool compare(const fs::path& cpu, const fs::path& gl, const fs::path& out, int tolerance) {
    const std::string name = cpu.filename().string();
    int cw = 0, ch = 0, gw = 0, gh = 0;
    std::vector<uint8_t> c, g;
    if (!load(cpu, cw, ch, c) || !load(gl, gw, gh, g)) {
        std::printf("FAIL %s: cannot read one of the two pictures\n", name.c_str());
        return false;
    }
    if (cw != gw || ch != gh) {
        std::printf("FAIL %s: %dx%d on the GPU, %dx%d on the CPU\n", name.c_str(), gw, gh, cw, ch);
        return false;
    }
    int worst = 0;
    long beyond = 0, differing = 0;
    std::vector<uint8_t> diff(c.size());
    for (size_t i = 0; i < c.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 4; ++k)
            d = std::max(d, std::abs(int(c[i + k]) - int(g[i + k])));
        worst = std::max(worst, d);
        differing += d > 0;
        if (d > tolerance) {
            ++beyond;
            diff[i] = static_cast<uint8_t>(std::min(255, 128 + d));
            diff[i + 1] = 0;
            diff[i + 2] = 0;
        } else {
            for (size_t k = 0; k < 3; ++k)
                diff[i + k] = static_cast<uint8_t>(c[i + k] / 4 + 160);
        }
        diff[i + 3] = 255;
    }
    const bool pass = beyond == 0;
    std::printf("%s %s: largest difference %d, %ld pixels differ, %ld beyond %d\n",
                pass ? "ok  " : "FAIL", name.c_str(), worst, differing, beyond, tolerance);
    if (!pass) {
        engine::Image* img = engine::Image::createWithRGBA(cw, ch, diff.data());
        const fs::path file = out / (cpu.stem().string() + ".diff.png");
        if (!img || !img->saveToFile(file.string()))
            std::printf("     cannot write %s\n", file.c_str());
        else
            std::printf("     difference picture: %s\n", file.c_str());
    }
    return pass;
}

// Every row of every table, as text, in a stable order.
bool dumpStore(const char* file, std::vector<std::string>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::printf("FAIL: cannot open %s\n", file);
        sqlite3_close(db);
        return false;
    }
    std::vector<std::string> tables;
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
        [](void* out, int, char** v, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(v[0] ? v[0] : "");
            return 0;
        },
        &tables, nullptr);
    for (const std::string& t : tables) {
        const std::string sql = "SELECT * FROM \"" + t + "\" ORDER BY 1";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row = t;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* v = sqlite3_column_text(st, i);
                row += "|" + std::string(v ? reinterpret_cast<const char*>(v) : "NULL");
            }
            // Each settings file names itself with a random identity of its own: not progress.
            if (row.rfind(t + "|store.identity|", 0) != 0)
                rows.push_back(row);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return true;
}

int compareStores(const char* cpu, const char* gl) {
    std::vector<std::string> a, b;
    if (!dumpStore(cpu, a) || !dumpStore(gl, b))
        return 1;
    if (a.empty()) {
        std::printf("FAIL: %s holds no progress\n", cpu);
        return 1;
    }
    if (a != b) {
        std::printf("FAIL: the stored progress differs\n");
        for (const std::string& r : a)
            if (std::find(b.begin(), b.end(), r) == b.end())
                std::printf("  cpu only: %s\n", r.c_str());
        for (const std::string& r : b)
            if (std::find(a.begin(), a.end(), r) == a.end())
                std::printf("  gl only:  %s\n", r.c_str());
        return 1;
    }
    std::printf("stored progress: the same %zu rows\n", a.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--stores")
        return compareStores(argv[2], argv[3]);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CPU_DIR GL_DIR OUT_DIR TOLERANCE\n", argv[0]);
        return 2;
    }
    const fs::path cpuDir = argv[1], glDir = argv[2], out = argv[3];
    const int tolerance = std::atoi(argv[4]);
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cpuDir, ec)) {
        const std::string n = e.path().filename().string();
        if (e.path().extension() == ".png" && n.find(".diff.") == std::string::npos)
            names.insert(n);
    }
    if (names.empty()) {
        std::printf("FAIL: no pictures in %s\n", cpuDir.c_str());
        return 1;
    }
    fs::create_directories(out, ec);
    int failed = 0;
    for (const std::string& n : names)
        failed += compare(cpuDir / n, glDir / n, out, tolerance) ? 0 : 1;
    std::printf("%zu pictures compared, %d beyond the tolerance of %d\n", names.size(), failed,
                tolerance);
    return failed == 0 ? 0 : 1;
}

/*
 * Lays out the PNG files of a folder as a grid of labelled cells and writes the grid as one
 * picture. writeContactSheets chooses the folders of a package and calls writeContactSheet for
 * each one. It looks for pictures first, because writeContactSheet throws on a folder without
 * them.
 */
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/Painter.h"

namespace fs = std::filesystem;

namespace assetgen {

int writeContactSheet(const fs::path& folder, const fs::path& out, int columns, int cell,
                      bool recursive) {
    std::vector<fs::path> files;
    // Skips the output file, so that a sheet written into the same folder by an earlier run is not
    // placed on the new one. weakly_canonical also accepts a path that does not exist yet.
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".png" &&
            fs::weakly_canonical(e.path()) != fs::weakly_canonical(out))
            files.push_back(e.path());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(folder))
            take(e);
    else
        for (const auto& e : fs::directory_iterator(folder))
            take(e);
    // Directory iteration has no set order; sorting keeps the cells in the same places from run to
    // run.
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw std::runtime_error("no pictures in " + folder.string());
    const int label = 34, gap = 8;
    // Rounds up, so 17 files in 8 columns take 3 rows. columns must be above zero.
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    const int w = columns * (cell + gap) + gap, h = rows * (cell + label + gap) + gap;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    for (size_t i = 0; i < files.size(); ++i) {
        int cx = gap + static_cast<int>(i % columns) * (cell + gap);
        int cy = gap + static_cast<int>(i / columns) * (cell + label + gap);
        for (int y = 0; y < cell; y += 12)
            for (int x = 0; x < cell; x += 12) {
                bool dark = ((x + y) / 12) % 2;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
                // Squares at the right and bottom edges are clipped when cell is not a multiple of
                // 12.
                cairo_rectangle(cr, cx + x, cy + y, std::min(12, cell - x), std::min(12, cell - y));
                cairo_fill(cr);
            }
        cairo_surface_t* pic = cairo_image_surface_create_from_png(files[i].c_str());
        std::string name = fs::relative(files[i], folder).generic_string();
        // On failure cairo returns a surface in an error state, not null, so it can be asked for
        // its status and destroyed like a good one. The unreadable file keeps its cell and is
        // counted.
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            double pw = cairo_image_surface_get_width(pic),
                   ph = cairo_image_surface_get_height(pic);
            // Shrinks to fit but never enlarges. A 360x90 picture in a cell of 180 gets s = 0.5,
            // is drawn at 180x45 and starts 67.5 pixels down.
            double s = std::min(1.0, std::min(cell / pw, cell / ph));
            // Without the save and restore, this shift and scale would carry over to the label and
            // the later cells.
            cairo_save(cr);
            cairo_translate(cr, cx + (cell - pw * s) / 2, cy + (cell - ph * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            name += " " + std::to_string(static_cast<int>(pw)) + "x" +
                    std::to_string(static_cast<int>(ph));
        } else {
            name += " (unreadable)";
        }
        cairo_surface_destroy(pic);
        // Long names get smaller text so they stay near the cell width: at 180 pixels, 38
        // characters give size 9, while names up to 26 characters keep 13.
        double size = std::min(13.0, 1.9 * cell / std::max<size_t>(name.size(), 1));
        drawText(cr, name, cx + cell / 2.0, cy + cell + label / 2.0, size, {0.15, 0.15, 0.2, 1},
                 nullptr, 0);
    }
    cairo_destroy(cr);
    // The status is kept so that the surface is freed before the throw.
    cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + out.string());
    return static_cast<int>(files.size());
}

int writeContactSheets(const fs::path& package, const fs::path& outDir) {
    fs::create_directories(outDir);
    int sheets = 0;
    auto hasPictures = [](const fs::path& dir, bool recursive) {
        if (recursive) {
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.path().extension() == ".png")
                    return true;
        } else {
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".png")
                    return true;
        }
        return false;
    };
    if (hasPictures(package, false)) {
        // Not recursive, as pictures in subfolders go on the sheets of their own folders.
        writeContactSheet(package, outDir / "root.png", 8, 180, false);
        ++sheets;
    }
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(package))
        if (e.is_directory())
            dirs.push_back(e.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs)
        if (hasPictures(d, true)) {
            writeContactSheet(d, outDir / (d.filename().string() + ".png"));
            ++sheets;
        }
    return sheets;
}

}  // namespace assetgen

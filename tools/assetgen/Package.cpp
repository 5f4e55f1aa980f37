/*
 * Writes files under one root folder and remembers each name, so that leftovers can be found by
 * comparison. writePng and copyFile turn their input into bytes and end in writeBytes, which
 * checks the name, records it and puts the file in place by a rename. removeStale deletes what is
 * on disk but not in the record, so it belongs after the last write of a full run.
 */
#include "tools/assetgen/Package.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace assetgen {

// Judges the text, not the resolved path, so "a..b" is refused too. Backslashes are refused
// because they separate folders on some platforms.
fs::path Package::pathOf(const std::string& name) const {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos)
        throw std::runtime_error("bad package name \"" + name + "\"");
    return root_ / fs::path(name);
}

void Package::note(const std::string& name) {
    if (!produced_.insert(name).second)
        throw std::runtime_error("\"" + name + "\" is produced by two recipes");
}

void Package::writeBytes(const std::string& name, std::string_view bytes) {
    fs::path p = pathOf(name);
    // Recorded before anything is written, so a second producer of the same name is stopped before
    // it can overwrite the first one's file.
    note(name);
    fs::create_directories(p.parent_path());
    // Write beside and rename, so a full disk never leaves half a file under the real name.
    fs::path tmp = p;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed by hand before the test, since the last buffered bytes are written only now and a
        // full disk may not show any earlier.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("cannot write " + p.string());
        }
    }
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces an older file of that name.
    fs::rename(tmp, p);
}

namespace {
// cairo hands over the PNG in pieces; closure is the string that writePng collects them in.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

void Package::writePng(const std::string& name, cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode " + name);
    writeBytes(name, bytes);
}

void Package::copyFile(const std::string& name, const fs::path& from) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + from.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeBytes(name, bytes);
}

void Package::writeMarker() const {
    std::ofstream(root_ / ".assetgen") << "written by assetgen\n";
}

void Package::writePackageMarker() const {
    std::ofstream(root_ / kPackageMarker) << "Lumo Royal Salon asset package\n";
}

int Package::removeStale() const {
    if (!fs::exists(root_ / ".assetgen"))
        return 0;
    // Collected first and deleted afterwards, so the tree does not change while it is being
    // walked.
    std::vector<fs::path> stale;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
        if (!e.is_regular_file())
            continue;
        // generic_string uses '/' on every platform, which is how the produced names are written.
        std::string rel = fs::relative(e.path(), root_).generic_string();
        if (isMarker(rel) || produced_.count(rel))
            continue;
        stale.push_back(e.path());
    }
    for (const auto& p : stale)
        fs::remove(p);
    // Empty folders left behind, deepest first.
    std::vector<fs::path> dirs;
    for (const auto& e : fs::recursive_directory_iterator(root_))
        if (e.is_directory())
            dirs.push_back(e.path());
    // The iterator names a folder before its contents, so going backwards meets subfolders first,
    // and a folder that held only empty folders is removed as well.
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it)
        if (fs::is_empty(*it))
            fs::remove(*it);
    return static_cast<int>(stale.size());
}

}  // namespace assetgen

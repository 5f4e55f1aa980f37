#include "host/headless/HeadlessHost.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteStore.h"
#include "host/common/FileOutput.h"
#include "host/common/GameLink.h"
#include "host/common/GpuRenderer.h"
#include "host/common/HostOptions.h"
#include "host/common/Paths.h"
#include "host/common/Session.h"
#include "host/common/PlayScriptFile.h"
#include "host/headless/DemoScript.h"
#include "host/headless/Gallery.h"
#include "host/headless/Monkey.h"
#include "host/headless/RunFolder.h"
#include "host/headless/ScriptRunner.h"
#include "host/headless/StrictAssets.h"

namespace lumo::host {
namespace fs = std::filesystem;

namespace {

// Another running game holds the data folder: a run here could save nothing, so it stops.
bool dataDirInUse(const Session& session, std::ostream& err) {
    const engine::SqliteStore* store = session.store();
    if (!store || !store->inUseElsewhere())
        return false;
    err << "lumo-salon: the data folder \"" << fs::path(store->filePath()).parent_path().string()
        << "\" is in use by another running game; close that one or choose another --data-dir\n";
    return true;
}
// "resident 80.2 MB, peak 96.0 MB" from the kernel's own counters.
std::string memoryReport() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    char buf[96];
    std::snprintf(buf, sizeof buf, "resident %.1f MB, peak %.1f MB",
                  double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0,
                  double(usage.ru_maxrss) / 1024.0);
    return buf;
}
}  // namespace

int runHeadless(const HostOptions& o, std::ostream& out, std::ostream& err) {
    // A file-size limit fails the write that meets it (its line, its picture), not the run.
    ignoreFileSizeSignal();
    // The demo is one walk from the logo, its pictures numbered along it: it has no stop to
    // begin from at another screen, so the pair is refused before anything is written.
    fs::path demoScript;
    if (o.demoDir) {
        if (o.screen) {
            err << "lumo-salon: --demo walks the game from the logo; it cannot start at --screen "
                << *o.screen << "\n";
            return kExitMalformed;
        }
        demoScript = findDemoScript();
        if (demoScript.empty()) {
            err << "lumo-salon: the demo's play script is missing; looked for";
            for (const fs::path& p : demoScriptCandidates())
                err << " " << p.string();
            err << "\n";
            return kExitMalformed;
        }
    }
    if (o.seed)
        ::srand48(static_cast<long>(*o.seed));

    const fs::path temp = tempDir();
    RunFolder folder(temp);
    if (folder.path().empty()) {
        err << "lumo-salon: cannot make a temporary folder in " << shownPath(temp) << "\n";
        return kExitFailed;
    }

    SessionOptions so;
    so.mode = o.monkeyEvents ? HostMode::Monkey : HostMode::Script;
    so.frame = o.size.value_or(kHeadlessSize);
    so.dataDir = o.dataDir;
    so.cacheDir = folder.path() / "cache";
    so.picturesDir = folder.path() / "pictures";
    so.openMailer = false;
    // The monkey composites every frame so that a soak exercises drawing too; scripts only
    // composite what they screenshot.
    so.paintEveryFrame = o.monkeyEvents.has_value();
    so.compositorThreads = o.threads;
    so.screen = o.screen;
    so.assets = assetsFolder(o.assets);
    // Headless runs draw with the CPU compositor unless the GPU renderer is asked for.
    std::unique_ptr<GpuContext> gpu;
    if (o.renderer == "gl") {
        gpu = openHeadlessGpu(err);
        if (gpu)
            so.makePainter = gpuPainterMaker(err);
    }

    // Headless runs are checks: a file of the package that cannot be read fails them.
    StrictAssets assets;
    if (o.galleryDir) {
        so.dataDir.reset();  // every picture starts from fresh progress
        const int rc = writeGallery(so, *o.galleryDir, static_cast<long>(o.seed.value_or(1)), out,
                                    err, o.galleryDumps);
        if (const std::string missed = assets.takeNew(); !missed.empty()) {
            err << "lumo-salon: the asset package is damaged: cannot read " << missed << "\n";
            return kExitFailed;
        }
        return rc;
    }
    // The same script again in a new game in the same process: what a leak check measures.
    for (int run = 1; o.script && run < o.repeat; ++run) {
        if (o.seed)
            ::srand48(static_cast<long>(*o.seed));
        Session again(so, makeGameLink());
        std::string error;
        if (!again.launch(error)) {
            err << "lumo-salon: " << error << "\n";
            return kExitFailed;
        }
        if (dataDirInUse(again, err))
            return kExitMalformed;
        if (const int rc = runScriptFile(again, *o.script, err, &assets); rc != kExitOk)
            return rc;
        out << "run " << run << ": " << memoryReport() << "\n";
    }
    if (o.seed && o.repeat > 1)
        ::srand48(static_cast<long>(*o.seed));
    Session session(so, makeGameLink());
    std::string error;
    if (!session.launch(error)) {
        err << "lumo-salon: " << error << "\n";
        return kExitFailed;
    }
    if (dataDirInUse(session, err))
        return kExitMalformed;
    if (const std::string missed = assets.takeNew(); !missed.empty()) {
        err << "lumo-salon: the asset package is damaged: cannot read " << missed << "\n";
        return kExitFailed;
    }

    if (o.script) {
        const int rc = runScriptFile(session, *o.script, err, &assets);
        if (o.repeat > 1 && rc == kExitOk)
            out << "run " << o.repeat << ": " << memoryReport() << "\n";
        return rc;
    }

    if (o.demoDir) {
        const PlayScript script = loadPlayScript(demoScript);
        ScriptRunner runner(session, *o.demoDir);
        runner.failOnAssetMisses(&assets);
        const int rc = runner.run(script, err, /*keepGoing=*/true);
        out << "demo: screenshots in " << o.demoDir->string() << "\n";
        return rc;
    }

    if (o.monkeyEvents) {
        MonkeyOptions mo;
        mo.events = *o.monkeyEvents;
        mo.seed = o.seed.value_or(0);
        Monkey monkey(session, mo);
        out << formatReport(monkey.run()) << "\n";
        if (const std::string missed = assets.takeNew(); !missed.empty()) {
            err << "lumo-salon: the asset package is damaged: cannot read " << missed << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
    err << "lumo-salon: nothing to run headless\n";
    return kExitMalformed;
}

}  // namespace lumo::host

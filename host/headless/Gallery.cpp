/*
 * Photographs the game's gallery items one by one and then has them gathered on a contact sheet. A
 * first session is launched only to ask the game for its list; after that each item gets its own
 * session, which is stepped at a fixed rate until the item has settled and then written out. A
 * failure is reported and turns the result to 1, but the remaining items are still tried.
 */
#include "host/headless/Gallery.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "host/common/GameLink.h"
#include "host/common/Session.h"
#include "host/headless/GalleryContactSheet.h"

namespace lumo::host {
namespace {
constexpr float kStep = 1.0f / 60.0f;
}  // namespace

int writeGallery(const SessionOptions& options, const std::filesystem::path& dir, long seed,
                 std::ostream& out, std::ostream& err, bool dumps) {
    std::vector<std::string> items;
    {
        // The block ends this session before the first picture's session is made.
        Session first(options, makeGameLink());
        std::string error;
        if (!first.launch(error)) {
            err << "lumo-salon: " << error << "\n";
            return 1;
        }
        items = first.game().galleryItems();
    }
    int rc = 0;
    std::vector<std::string> written;
    for (const std::string& item : items) {
        ::srand48(seed);
        // The random generator is seeded before the session exists, so draws made during launch
        // repeat as well.
        Session session(options, makeGameLink());
        std::string error;
        if (!session.launch(error)) {
            err << "gallery: " << item << ": " << error << "\n";
            rc = 1;
            continue;
        }
        GameLink& game = session.game();
        if (!game.showGalleryItem(item)) {
            err << "gallery: " << item << " builds nothing\n";
            rc = 1;
            continue;
        }
        // Opening animations have played out by then: what a player sees once it settled.
        const long steps = std::lround(game.gallerySettleSeconds(item) * 60.0f);
        // Time advances by counted steps and not by the clock, so a slow machine gets the same
        // picture: a settle time of 1.5 s is 90 steps.
        for (long i = 0; i < steps; ++i)
            session.step(kStep);
        // The dump is tried only after its picture was written, and an item joins the contact
        // sheet only when both succeeded.
        if (!session.writeShot(dir / (item + ".png"), error) ||
            (dumps && !session.writeDump(dir / (item + ".dump"), error))) {
            err << "gallery: " << item << ": " << error << "\n";
            rc = 1;
        } else {
            written.push_back(item);
        }
        game.hideGalleryItem();
        session.step(kStep);
    }
    std::string sheetError;
    // The sheet can be written and still name pictures it had to leave out, so the message is
    // tested as well as the result.
    if (!writeContactSheet(dir, written, sheetError) || !sheetError.empty()) {
        err << "gallery: contact sheet: " << sheetError << "\n";
        rc = 1;
    }
    out << "gallery: " << items.size() << " pictures in " << dir.string() << "\n";
    return rc;
}

}  // namespace lumo::host

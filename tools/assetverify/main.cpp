// assetverify PACKAGE [--allow-extra]: checks the app package against every screen's asset
// table; prints one line per missing or extra item and exits 1 when there is any.
#include <cstdio>
#include <string>

#include "tools/assetverify/AssetVerifier.h"
#include "tools/assetverify/Registry.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetverify PACKAGE [--allow-extra]\n");
        return 2;
    }
    assetverify::VerifyOptions options;
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == "--allow-extra")
            options.reportExtraFiles = false;
    auto report = assetverify::verifyPackage(argv[1], assetverify::allScreens(), options);
    for (const auto& m : report.missing)
        std::printf("missing: %s\n", m.c_str());
    for (const auto& e : report.extra)
        std::printf("extra: %s\n", e.c_str());
    if (!report.ok()) {
        std::printf("assetverify: %zu missing, %zu extra\n", report.missing.size(),
                    report.extra.size());
        return 1;
    }
    std::printf("assetverify: package matches %zu asset tables\n",
                assetverify::allScreens().size());
    return 0;
}

// BM_Layout_LoadLargest: reading and building the game's largest layout file (by size) from
// the generated app package beside the benchmark (<build>/package), with its pictures; the
// file reader's cache is emptied every time, the texture cache is not (as on a screen
// change). Without a package it measures the generated layout below.
// BM_Layout_LoadGenerated500: a generated layout of 500 nodes (a tree four levels deep:
// plain nodes and sprites of one 64 x 64 picture, every node with position, scale, rotation,
// colour and tag, a third of them with key frames), read from text and built each time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchScene.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

// Writes the JSON text of one node and, by calling itself, of everything below it. `made` is
// shared by the whole recursion: it hands out the next id and counts the nodes, and it goes up
// before the children are written, so the total stops at 500. Id 9, for example, becomes a sprite
// at [9,9], turned by 9, with z 0 and key frames.
std::string node(int& made, int depth) {
    const int id = made++;
    std::string s = "{\"type\":\"" +
                    std::string(id % 2 ? "sprite\",\"file\":\"pic.png\"" : "node\"") +
                    ",\"name\":\"n" + std::to_string(id) + "\",\"tag\":" + std::to_string(id) +
                    ",\"position\":[" + std::to_string(id % 700) + "," + std::to_string(id % 900) +
                    "],\"scale\":[1.5,0.75],\"rotation\":" + std::to_string(id % 90) +
                    ",\"color\":[200,180,160],\"z\":" + std::to_string(id % 3);
    if (id % 3 == 0)
        s += ",\"frames\":{\"position\":[{\"frame\":0,\"value\":[0,0]},{\"frame\":60,\"value\":[10,"
             "20],"
             "\"ease\":\"easeOut\"}],\"opacity\":[{\"frame\":0,\"value\":0},{\"frame\":30,"
             "\"value\":255}]}";
    // Top nodes come in at depth 1, so those at depth 3 get no children. A full top node is 1 + 7
    // + 49 = 57 nodes.
    if (depth < 3) {
        s += ",\"children\":[";
        for (int i = 0; i < 7 && made < 500; ++i)
            s += (i ? "," : "") + node(made, depth + 1);
        s += "]";
    }
    return s + "}";
}

std::string generated() {
    std::string root = "{\"type\":\"node\",\"name\":\"root\",\"children\":[";
    // Starts at 1 because the root written here is a node too. Eight full top nodes bring the
    // count to 457 and the ninth is cut short after 43, which gives exactly 500.
    int made = 1;
    for (int i = 0; made < 500; ++i)
        root += (i ? "," : "") + node(made, 1);
    root += "]}";
    return "{\"format\":\"lumo-layout\",\"version\":1,\"timeline\":{\"duration\":60},\"root\":" +
           root + "}";
}

// Walks the tree with its own stack instead of recursion, so a deep layout cannot exhaust the call
// stack. The root counts as one and must not be null.
size_t countNodes(Node* root) {
    size_t nodes = 0;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        ++nodes;
        for (Node* c : n->getChildren())
            stack.push_back(c);
    }
    return nodes;
}

void BM_Layout_LoadGenerated500(benchmark::State& state);

void BM_Layout_LoadLargest(benchmark::State& state) {
    const auto package = bench::packageDir("ditu.csb");
    if (package.empty()) {
        // The fallback still reports under this benchmark's name; the label tells its result apart
        // from one with a real package.
        state.SetLabel("generated: no package beside the benchmark");
        BM_Layout_LoadGenerated500(state);
        return;
    }
    std::filesystem::path largest;
    uintmax_t size = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(package)) {
        // With a start of 0 and a strict comparison, an empty file is never chosen and the first
        // of several equally large ones stays.
        if (e.path().extension() == ".csb" && e.file_size() > size) {
            size = e.file_size();
            largest = e.path();
        }
    }
    Director::getInstance()->reset();
    FileUtils::getInstance().setAssetRoot(package.string());
    FileUtils::getInstance().setSearchPaths({"common", "sound", "particle"});
    const std::string name = std::filesystem::relative(largest, package).string();
    size_t nodes = 0;
    for (auto _ : state) {
        LayoutBuilder::purgeCache();
        RefPtr<Node> root = LayoutBuilder::load(name);
        if (!root) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the layout did not load");
            break;
        }
        nodes = countNodes(root.get());
        // The tree is let go and the pool drained on each pass, so objects do not pile up between
        // iterations. This teardown and the count above are part of the measured time.
        root.reset();
        AutoreleasePool::getInstance().drain();
    }
    state.SetLabel(name);
    state.counters["nodes"] = static_cast<double>(nodes);
    LayoutBuilder::purgeCache();
    TextureCache::getInstance().removeAllTextures();
    FileUtils::getInstance().reset();
    Director::getInstance()->reset();
}
BENCHMARK(BM_Layout_LoadLargest)->Unit(benchmark::kMillisecond);

void BM_Layout_LoadGenerated500(benchmark::State& state) {
    Director::getInstance()->reset();
    const std::string dir = (std::filesystem::temp_directory_path() / "lumo_layout_bench").string();
    std::filesystem::create_directories(dir);
    {
        RefPtr<Image> pic = Image::createWithRGBA(64, 64);
        // The sprites written by node() ask for this file name, so the two must stay the same.
        pic->saveToFile(dir + "/pic.png");
    }
    FileUtils::getInstance().setAssetRoot(dir);
    // Made once, outside the loop: the timing covers parsing and building, not writing the text.
    const std::string text = generated();
    size_t nodes = 0;
    for (auto _ : state) {
        auto d = LayoutReader::parse(text, "largest.csb");
        RefPtr<Node> root = LayoutBuilder::build(*d);
        benchmark::DoNotOptimize(root.get());
        nodes = countNodes(root.get());
        root.reset();
        AutoreleasePool::getInstance().drain();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["bytes"] = static_cast<double>(text.size());
    TextureCache::getInstance().removeAllTextures();
    FileUtils::getInstance().reset();
    Director::getInstance()->reset();
}
BENCHMARK(BM_Layout_LoadGenerated500)->Unit(benchmark::kMillisecond);

}  // namespace

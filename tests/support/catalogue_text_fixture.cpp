/*
 * Helpers behind the catalogue text tests. CCurrentFolder makes a fresh temporary folder current
 * and removes it on destruction. SetUp restarts the log and resets the catalogue that `catalogue`
 * points at. Load parses a text into that catalogue and, when TAVRIN_CATALOGUE_SEEDS names a
 * folder, also saves the text there as a fuzz seed. Outline renders an ItemsTree as an indented
 * checklist for comparison in tests.
 */
#include "support/catalogue_text_fixture.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "support/whole_file.h"

namespace {

// The fuzzer tries inputs as large as its largest seed, and slower ones.
constexpr size_t kMaxSeedBytes = 4096;

// With TAVRIN_CATALOGUE_SEEDS set, every text a test reads becomes a seed
// of the catalogue fuzz target (tests/catalogue/fuzz/make_seeds.py).
void KeepAsSeed(const std::string& text)
{
    const char* seeds = std::getenv("TAVRIN_CATALOGUE_SEEDS");
    if (!seeds || text.size() > kMaxSeedBytes)
        return;
    std::filesystem::create_directories(seeds);
    char name[32];
    // The file name is the text's hash as 16 hex digits, so loading the same text twice writes the
    // same seed file again instead of adding a second one.
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>()(text));
    WriteWholeFile((std::filesystem::path(seeds) / name).string(), text);
}

}  // namespace

std::string Outline(const ItemsTree& tree)
{
    // The marked indices are copied into a set so that each node's check is a lookup instead of a
    // scan.
    std::set<int> marked(tree.marked.begin(), tree.marked.end());
    std::vector<std::vector<int>> children(tree.nodes.size());
    std::vector<int> top;
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        int parent = tree.nodes[i].parent;
        (parent < 0 ? top : children.at(parent)).push_back(static_cast<int>(i));
    }
    std::string out;
    // std::function lets the lambda call itself. Nodes print in list order and each node's
    // children follow directly below it, so a marked top node "A" with child "B" gives "[x] A\n  [
    // ] B\n".
    std::function<void(const std::vector<int>&, int)> walk = [&](const std::vector<int>& level,
                                                                  int depth) {
        for (int node : level) {
            out += std::string(depth * 2, ' ') + (marked.count(node) ? "[x] " : "[ ] ") +
                   tree.nodes[node].text + "\n";
            walk(children[node], depth + 1);
        }
    };
    walk(top, 0);
    return out;
}

CatalogueTextTest::CCurrentFolder::CCurrentFolder()
{
    previous = std::filesystem::current_path();
    folder = std::filesystem::temp_directory_path() /
             ("tavrin-catalogue-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

CatalogueTextTest::CCurrentFolder::~CCurrentFolder()
{
    std::filesystem::current_path(previous);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void CatalogueTextTest::SetUp()
{
    log.Start();
    // The reset goes through the pointer, so a fixture that points `catalogue` at another
    // catalogue has that one reset, not `own`.
    text.clear();
    *catalogue = CCatalogue();
}

void CatalogueTextTest::Load(const std::string& loaded)
{
    text = loaded;
    *catalogue = CCatalogue(loaded);
    // The text is saved as a seed only after it has been parsed.
    KeepAsSeed(loaded);
}

#include "support/catalogue_fixture.h"
#include "ui/item_tree.h"
#include "support/whole_file.h"
#include "worked_example.h"

namespace {

class ShowItemsTreeTest : public CatalogueTest {};

// The window gets what the scan found, marked nodes checked, in one go.
TEST_F(ShowItemsTreeTest, TheWindowGetsTheScannedTree)
{
    const std::string texts[] = {
        WorkedExample(),
        ReadWholeFile(TAVRIN_TEST_DATA "/sample_catalogue.txt"),
        "<items>\n#G;\n!\n!\n!\n[a]+\n#H+;\n[b]\n",
        "<items>\n#A++;;;\n[c]+\n!\n[A] [B]+\n",
    };
    for (const std::string& catalogueText : texts) {
        SetUp();
        Load(catalogueText);
        ItemsTree tree;
        ASSERT_TRUE(ScanItems(Catalogue(), tree));
        ShowItemsTree(window, tree);
        EXPECT_EQ(window.Outline(), Outline(tree));
        EXPECT_EQ(window.paintingHolds, 0) << "painting left held";
    }
}

// The parent stack as the block ends, root first: what surplus "!" leave.
TEST_F(ShowItemsTreeTest, TheParentStackEndsWithTheOpenGroups)
{
    Load("<items>\n#G;\n!\n!\n#H;\n#I;\n");
    ItemsTree tree;
    ASSERT_TRUE(ScanItems(Catalogue(), tree));
    ASSERT_EQ(tree.parents.size(), 2u);
    EXPECT_EQ(tree.nodes.at(tree.parents[0]).text, "H");
    EXPECT_EQ(tree.nodes.at(tree.parents[1]).text, "I");
}

}  // namespace

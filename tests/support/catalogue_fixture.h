#pragma once
#include <string>

#include "core/application.h"
#include "support/app_fixture.h"
#include "support/catalogue_text_fixture.h"
#include "support/memory_window_operations.h"

// The catalogue of the test's application object over the test's text, and
// an in-memory tree.
class CatalogueTest : public CatalogueTextTest, protected CTestApplication {
protected:
    CatalogueTest() { app.ui = &window; }
    // Also starts a fresh case inside one test.
    void SetUp() override
    {
        StartApplicationAnew();
        catalogue = app.catalogue.get();
        CatalogueTextTest::SetUp();
        window.DeleteAllNodes();
        window.nodes.clear();
    }

    CMemoryWindowOperations window;
};

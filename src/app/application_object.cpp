// The application object's parts are made here, at the top, where the types
// it owns are all known. Its window operations are the maker's to give.
#include "core/application.h"

#include "catalogue/catalogue.h"
#include "core/version.h"
#include "settings/settings.h"

CApplication::CApplication() : catalogue(new CCatalogue), settings(new CSettings)
{
    title = "Tavrin " + VersionText();
}

CApplication::~CApplication() = default;

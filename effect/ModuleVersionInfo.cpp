#include "ModuleSettings.h"

// Linux has no version resource: the module carries the same facts as key/value strings in a
// section of its own, readable with `readelf -p .orvalis_version`.
#define ORVALIS_STRINGIFY_(x) #x
#define ORVALIS_STRINGIFY(x) ORVALIS_STRINGIFY_(x)
#define ORVALIS_VERSION_TEXT ORVALIS_STRINGIFY (ORVALIS_VERSION_MAJOR) "." ORVALIS_STRINGIFY (ORVALIS_VERSION_MINOR)

extern "C" __attribute__ ((section (".orvalis_version"), used, visibility ("hidden")))
const char orvalisModuleVersionInfo[] =
    "CompanyName=Orvalis\0"
    "FileDescription=" ORVALIS_PLUGIN_NAME "\0"
    "FileVersion=" ORVALIS_VERSION_TEXT "\0"
    "ProductName=" ORVALIS_PLUGIN_NAME "\0"
    "ProductVersion=" ORVALIS_VERSION_TEXT "\0"
    "FileVersionNumber=0.0." ORVALIS_STRINGIFY (ORVALIS_VERSION_MAJOR) "." ORVALIS_STRINGIFY (ORVALIS_VERSION_MINOR) "\0"
    "ProductVersionNumber=0.0.0.0";

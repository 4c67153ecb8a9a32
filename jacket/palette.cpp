// The application palette. Displays here are true colour: no palette is ever built, and
// the palette functions take their true-colour paths, doing nothing.

#include <atomic>

#include "jacket/bitmap_utils.h"

namespace {

// The number of CSharedPalette objects alive; the palette lives while it is above 0.
std::atomic<int> g_paletteUsers{0};
// The palette itself: only ever built on a palette display.
const AppPalette* g_palette = nullptr;

void ReleasePalette() {
    delete g_palette;
    g_palette = nullptr;
}

}  // namespace

bool IsPaletteDisplay() {
    return false;
}

CSharedPalette::CSharedPalette() {
    ++g_paletteUsers;
    if (!g_palette)
        CreateAppPalette(0);
}

CSharedPalette::CSharedPalette(const CSharedPalette&) : CSharedPalette() {}

CSharedPalette::~CSharedPalette() {
    if (--g_paletteUsers <= 0)
        ReleasePalette();
}

const AppPalette* CSharedPalette::GetPalette() {
    if (!g_palette && IsPaletteDisplay())
        CreateAppPalette(0);
    return g_palette;
}

int CSharedPalette::InstanceCount() {
    return g_paletteUsers.load();
}

int CreateAppPalette(int /*resourceId*/) {
    if (!IsPaletteDisplay())
        return 0;
    // A palette display would get its palette here; there is none on this platform.
    ReleasePalette();
    return 0;
}

const AppPalette* SelectAppPalette(QPainter* /*painter*/, const AppPalette* /*palette*/,
                                   bool /*forceBackground*/) {
    return nullptr;
}

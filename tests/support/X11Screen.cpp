/*
 * Reads an xwd dump into an RGB image, checking the header before any pixel is touched: version,
 * Z-pixmap format, 8-bit channel masks, 3 or 4 bytes a pixel and a pixel area that fits in the
 * dump. captureScreen runs the xwd tool into a temporary file and hands its bytes to readXwd; any
 * failure gives an invalid image. ignoreXErrorsAsHostsDo installs an Xlib error handler that
 * ignores every error.
 */
#include "X11Screen.h"

#include <X11/Xlib.h>

using namespace juce;

namespace
{
    constexpr uint32 xwdVersion = 7;
    constexpr uint32 zPixmap = 2;
    constexpr uint32 lsbFirst = 0;
    constexpr size_t xwdColourSize = 12;

    // Index of the lowest set bit, 32 for an empty mask; 0xff00 gives 8.
    int lowestBit (uint32 mask)
    {
        int bit = 0;
        while (bit < 32 && (mask & (1u << bit)) == 0)
            ++bit;

        return bit;
    }
}

Image readXwd (const MemoryBlock& dump)
{
    const auto* bytes = static_cast<const uint8*> (dump.getData());
    const auto size = dump.getSize();

    // The header is a run of big-endian 32-bit fields.
    const auto field = [&] (size_t index) { return ByteOrder::bigEndianInt (bytes + index * 4); };

    // 100 bytes cover every header field read below, the highest being index 19.
    if (size < 100 || field (1) != xwdVersion || field (2) != zPixmap)
        return {};

    const auto headerSize = field (0);
    const auto width = (int) field (4);
    const auto height = (int) field (5);
    const auto byteOrder = field (7);
    const auto bytesPerPixel = (size_t) field (11) / 8;
    const auto bytesPerLine = (size_t) field (12);
    const uint32 masks[] { field (14), field (15), field (16) };
    const auto numColours = (size_t) field (19);
    // The pixels follow the header and a colour map of 12-byte entries.
    const auto pixelsStart = headerSize + numColours * xwdColourSize;

    for (const auto mask : masks)
        if ((mask >> lowestBit (mask)) != 0xff)
            return {};

    // The whole pixel area is bounds-checked once, so the loops below read without further checks.
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || pixelsStart + bytesPerLine * (size_t) height > size)
        return {};

    Image image (Image::RGB, width, height, false);
    Image::BitmapData pixels (image, Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        const auto* row = bytes + pixelsStart + bytesPerLine * (size_t) y;

        for (int x = 0; x < width; ++x)
        {
            uint32 value = 0;
            for (size_t b = 0; b < bytesPerPixel; ++b)
            {
                const auto byte = (uint32) row[(size_t) x * bytesPerPixel + b];
                // LSB-first puts the first byte lowest: bytes 11 22 33 give 0x332211, otherwise
                // 0x112233.
                value |= byteOrder == lsbFirst ? byte << (8 * b) : byte << (8 * (bytesPerPixel - 1 - b));
            }

            const auto channel = [&] (int i) { return (uint8) ((value & masks[i]) >> lowestBit (masks[i])); };
            pixels.setPixelColour (x, y, Colour (channel (0), channel (1), channel (2)));
        }
    }

    return image;
}

Image captureScreen()
{
    TemporaryFile dumpFile (".xwd");
    ChildProcess xwd;

    // Fails if xwd cannot start, runs over 60 seconds or exits non-zero; the temporary file is
    // deleted when dumpFile goes out of scope.
    if (! xwd.start (StringArray { "xwd", "-root", "-silent", "-out", dumpFile.getFile().getFullPathName() })
        || ! xwd.waitForProcessToFinish (60000) || xwd.getExitCode() != 0)
        return {};

    MemoryBlock dump;
    dumpFile.getFile().loadFileAsData (dump);
    return readXwd (dump);
}

void ignoreXErrorsAsHostsDo()
{
    // Returning from the handler lets Xlib carry on instead of its default handler ending the
    // process.
    XSetErrorHandler ([] (::Display*, XErrorEvent*) { return 0; });
}

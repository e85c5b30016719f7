/*
 * Compresses a JUCE image to a JPEG file with libjpeg, one RGB scanline at a time, after fixing
 * the header fields and coding options.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <memory>
#include <jpeglib.h>
#include <vector>

bool writeBaselineJpeg (const juce::Image& image, const juce::File& file, int quality)
{
    // The file is closed by fclose on every return.
    std::unique_ptr<FILE, decltype (&std::fclose)> out (std::fopen (file.getFullPathName().toRawUTF8(), "wb"),
                                                        &std::fclose);
    if (out == nullptr)
        return false;

    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    // With libjpeg's standard error manager a coding error ends the process, so false is returned
    // only when the file cannot be opened.
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);
    jpeg_stdio_dest (&info, out.get());

    info.image_width = (JDIMENSION) image.getWidth();
    info.image_height = (JDIMENSION) image.getHeight();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Must follow in_color_space, because libjpeg derives its defaults from it.
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, quality, TRUE);
    info.write_JFIF_header = TRUE;
    // Unit 0 with 1:1 density states only the pixel aspect ratio.
    info.density_unit = 0;
    info.X_density = 1;
    info.Y_density = 1;
    // Keeps the standard Huffman tables rather than ones built for this image.
    info.optimize_coding = FALSE;

    jpeg_start_compress (&info, TRUE);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);

    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Each row is repacked as three bytes per pixel, whatever the image's own pixel
            // format.
            const auto colour = pixels.getPixelColour (x, (int) info.next_scanline);
            row[(size_t) x * 3] = colour.getRed();
            row[(size_t) x * 3 + 1] = colour.getGreen();
            row[(size_t) x * 3 + 2] = colour.getBlue();
        }

        auto* rowPointer = row.data();
        jpeg_write_scanlines (&info, &rowPointer, 1);
    }

    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);
    return true;
}

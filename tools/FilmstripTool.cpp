// Renders the editor's filmstrip: 101 frames of the whole panel, frame k with every knob at
// k / 100 of its travel, stacked from top to bottom in one JPEG.
//
//   filmstrip_tool <output.jpg>

#include "JpegWriter.h"
#include "PanelArt.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: filmstrip_tool <output.jpg>\n";
        return 2;
    }

    using namespace PanelLayout;
    constexpr int quality = 90;

    const PanelArt art;
    juce::Image filmstrip (juce::Image::RGB, width, height * numFrames, false);

    {
        juce::Graphics g (filmstrip);

        for (int k = 0; k < numFrames; ++k)
            g.drawImageAt (art.renderFrame ((double) k / (numFrames - 1)), 0, height * k);
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! writeBaselineJpeg (filmstrip, output, quality))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << ": " << output.getSize() << " bytes\n";
    return 0;
}

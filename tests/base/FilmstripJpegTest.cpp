/*
 * Parses the embedded filmstrip JPEG into its marker segments and checks that it is a baseline
 * JFIF picture whose coded size is one panel wide and all frames tall. JpegMarkers does the whole
 * walk in its constructor, copying each segment's payload and skipping the compressed data after
 * the start of scan. The tests then only read segments and endOfImage. The last test checks that
 * panel::filmstrip decodes the picture to that same size.
 */
#include "JuceGuiEnvironment.h"
#include "PanelComparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
    struct Segment
    {
        uint8_t marker = 0;
        std::vector<uint8_t> payload;
    };

    // The embedded picture's markers in file order, with the payload of each segment that has one.
    class JpegMarkers
    {
    public:
        JpegMarkers (const uint8_t* bytes, size_t size) : data (bytes), length (size)
        {
            // Bytes that do not open with the start-of-image marker leave segments empty and
            // endOfImage at 0.
            if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
                return;

            size_t position = 2;

            while (position + 1 < length && data[position] == 0xff)
            {
                Segment segment { data[position + 1], {} };
                position += 2;

                if (segment.marker == 0xd9)
                {
                    // endOfImage is the offset just past EOI, so it equals the embedded size only
                    // if nothing trails the picture; a walk that never meets EOI leaves it at 0.
                    endOfImage = position;
                    segments.push_back (segment);
                    return;
                }

                // The big-endian length counts its own two bytes, so a DQT segment of length 67
                // yields the 65-byte payload the tests expect.
                const auto segmentLength = size_t (data[position] << 8 | data[position + 1]);
                segment.payload.assign (data + position + 2, data + position + segmentLength);
                position += segmentLength;
                segments.push_back (segment);

                if (segment.marker == 0xda)
                    position = skipEntropyCodedData (position);
            }
        }

        std::vector<Segment> segments;
        size_t endOfImage = 0;

    private:
        // Up to the next marker: a 0xff that is neither a stuffed 0x00 nor padding.
        size_t skipEntropyCodedData (size_t position) const
        {
            // 0xff 0x00 is a stuffed data byte and 0xff 0xff is fill, so the scan runs past both;
            // the first other 0xff pair is taken as the next marker.
            while (position + 1 < length && ! (data[position] == 0xff && data[position + 1] != 0x00 && data[position + 1] != 0xff))
                ++position;

            return position;
        }

        const uint8_t* data;
        size_t length;
    };

    JpegMarkers embeddedPicture()
    {
        return { reinterpret_cast<const uint8_t*> (BinaryData::filmstrip_jpg), (size_t) BinaryData::filmstrip_jpgSize };
    }

    // Reads the two bytes at index as one big-endian number, the way the frame header stores
    // height and width.
    int bigEndian (const std::vector<uint8_t>& bytes, size_t index)
    {
        return bytes[index] << 8 | bytes[index + 1];
    }
}

TEST (FilmstripPicture, SegmentsComeInBaselineJfifOrderFromStartToEndOfImage)
{
    const auto picture = embeddedPicture();

    std::vector<int> markers;
    for (auto& segment : picture.segments)
        markers.push_back (segment.marker);

    // APP0, DQT, DQT, SOF0, DHT x 4, SOS, EOI: no comment, no other application segment, no restart.
    EXPECT_EQ (markers, (std::vector<int> { 0xe0, 0xdb, 0xdb, 0xc0, 0xc4, 0xc4, 0xc4, 0xc4, 0xda, 0xd9 }));
    EXPECT_EQ (picture.endOfImage, (size_t) BinaryData::filmstrip_jpgSize) << "the length handed over ends at EOI";
}

TEST (FilmstripPicture, JfifHeaderIsVersion101WithAspectRatioOnlyAndNoThumbnail)
{
    const auto picture = embeddedPicture();
    ASSERT_FALSE (picture.segments.empty());

    const auto& app0 = picture.segments.front().payload;
    EXPECT_EQ (app0, (std::vector<uint8_t> { 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 }));
}

TEST (FilmstripPicture, CodingIsBaseline8BitYCbCr420WithTwoQuantisationAndFourHuffmanTables)
{
    const auto picture = embeddedPicture();
    ASSERT_EQ (picture.segments.size(), 10u);
    const auto& s = picture.segments;

    // One 8-bit table per DQT segment: table 0, then table 1.
    EXPECT_EQ (s[1].payload.size(), 65u);
    EXPECT_EQ (s[1].payload[0], 0x00);
    EXPECT_EQ (s[2].payload.size(), 65u);
    EXPECT_EQ (s[2].payload[0], 0x01);

    const auto& frame = s[3].payload;
    ASSERT_EQ (frame.size(), 15u);
    EXPECT_EQ (frame[0], 8);
    EXPECT_EQ (bigEndian (frame, 1), panel::height * panel::numFrames);
    EXPECT_EQ (bigEndian (frame, 3), panel::width);
    EXPECT_EQ (std::vector<uint8_t> (frame.begin() + 5, frame.end()),
               (std::vector<uint8_t> { 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 }));

    // One table per DHT segment: DC 0, AC 0, DC 1, AC 1.
    EXPECT_EQ (s[4].payload[0], 0x00);
    EXPECT_EQ (s[5].payload[0], 0x10);
    EXPECT_EQ (s[6].payload[0], 0x01);
    EXPECT_EQ (s[7].payload[0], 0x11);

    // A lone table is one class-and-index byte, sixteen counts of codes for lengths 1 to 16, then
    // one byte per code, so its payload is exactly 17 plus the sum of those counts.
    for (size_t i = 4; i < 8; ++i)
    {
        size_t codes = 0;
        for (size_t bits = 1; bits <= 16; ++bits)
            codes += s[i].payload[bits];

        EXPECT_EQ (s[i].payload.size(), 17 + codes) << "DHT segment " << i - 4 << " holds more than one table";
    }

    // One interleaved scan of Y (tables 0), Cb and Cr (tables 1) over coefficients 0 ... 63.
    EXPECT_EQ (s[8].payload, (std::vector<uint8_t> { 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0 }));
}

TEST (FilmstripPicture, DecodesTo101FramesOfThePanel)
{
    const auto strip = panel::filmstrip();

    ASSERT_TRUE (strip.isValid());
    EXPECT_EQ (strip.getWidth(), panel::width);
    EXPECT_EQ (strip.getHeight(), panel::height * panel::numFrames);
}

// Picture decoding without a window: each format's pixels land in the texture bottom row first, and bytes
// that are not a whole picture leave the texture as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/TextureCache.h"
#include "platform/Files.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/fixtures/TestPictures.h"

namespace {

using engine::Color;
using engine::ImageDecoder;
using engine::Texture2D;

// Small fixture pictures are loaded into textures of another size, and chosen pixels are then
// compared with known colours, channel by channel within a tolerance; the default 0.01 is about
// two and a half steps of 255. Damaged or foreign bytes go through the same LoadImage call, which
// must fail with a message. Format detection is tested on raw bytes alone. The cache test works on
// a real file and follows the decode count while it rewrites the file and drops its shared
// pointers, so its steps depend on their order.
bool Near(Color a, Color b, float tolerance = 0.01f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

TEST(ImageDecoder, LosslessFormatsGiveTheirPixelsWithTheTopRowLast) {
    const Color grey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 128 / 255.0f);
    // The braced list lives until the loop ends, so the reference to each string stays valid.
    for (const std::string& bytes :
         {pexla_test::PictureBytes(pexla_test::kPng), pexla_test::PictureBytes(pexla_test::kWebp)}) {
        // Starts at 2x2 while the picture is 4x2, so the size checks prove that loading resized
        // the texture.
        Texture2D texture(2, 2);
        std::string error;
        ASSERT_TRUE(texture.LoadImage(bytes, &error)) << error;
        ASSERT_EQ(texture.Width(), 4);
        ASSERT_EQ(texture.Height(), 2);
        // Row 1 is the picture's top row.
        EXPECT_TRUE(Near(texture.GetPixel(0, 1), Color::Red()));
        EXPECT_TRUE(Near(texture.GetPixel(1, 1), Color(0, 1, 0)));
        EXPECT_TRUE(Near(texture.GetPixel(2, 1), Color(0, 0, 1)));
        EXPECT_TRUE(Near(texture.GetPixel(3, 1), Color::White()));
        // Only alpha is checked here, since the colour of a fully transparent pixel cannot be
        // seen.
        EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f);
        EXPECT_TRUE(Near(texture.GetPixel(1, 0), Color::Black()));
        EXPECT_TRUE(Near(texture.GetPixel(2, 0), grey));
        EXPECT_TRUE(Near(texture.GetPixel(3, 0), Color(1, 1, 0)));
    }
}

TEST(ImageDecoder, GifTakesItsPaletteAndTransparentIndex) {
    Texture2D texture(2, 2);
    std::string error;
    ASSERT_TRUE(texture.LoadImage(pexla_test::PictureBytes(pexla_test::kGif), &error)) << error;
    ASSERT_EQ(texture.Width(), 4);
    ASSERT_EQ(texture.Height(), 2);
    EXPECT_TRUE(Near(texture.GetPixel(0, 1), Color::Red()));
    EXPECT_TRUE(Near(texture.GetPixel(2, 1), Color(0, 0, 1)));
    EXPECT_EQ(texture.GetPixel(3, 1).a, 0.0f);  // Index 0 is the transparent one.
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f);
    EXPECT_TRUE(Near(texture.GetPixel(3, 0), Color::Red()));
}

TEST(ImageDecoder, JpegIsCloseToItsColours) {
    Texture2D texture(2, 2);
    std::string error;
    ASSERT_TRUE(texture.LoadImage(pexla_test::PictureBytes(pexla_test::kJpeg), &error)) << error;
    ASSERT_EQ(texture.Width(), 16);
    ASSERT_EQ(texture.Height(), 16);
    // JPEG is lossy, so the tolerance rises to 0.08, about 20 steps of 255. Both samples lie well
    // inside the picture, two columns from the left and right edges, away from the middle where
    // the colours may blend.
    EXPECT_TRUE(Near(texture.GetPixel(2, 8), Color::Red(), 0.08f));
    EXPECT_TRUE(Near(texture.GetPixel(13, 8), Color(0, 0, 1), 0.08f));
    // JPEG carries no alpha, so the pixel must come out exactly opaque.
    EXPECT_EQ(texture.GetPixel(13, 8).a, 1.0f);
}

// Cut pictures, other files and a header that claims a huge size: refused, the texture unchanged.
TEST(ImageDecoder, BytesThatAreNoWholePictureAreRefused) {
    const std::string png = pexla_test::PictureBytes(pexla_test::kPng);
    const std::string webp = pexla_test::PictureBytes(pexla_test::kWebp);
    const std::string gif = pexla_test::PictureBytes(pexla_test::kGif);
    const std::string jpeg = pexla_test::PictureBytes(pexla_test::kJpeg);
    // The cuts stop at different depths: eight bytes are just the PNG signature, and 20 bytes of
    // WebP end after the first chunk's header. Since substr returns the whole string when it is
    // shorter than the count, a replacement fixture must be longer than its cut.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"html", "<html><body>Not found</body></html>"},
        {"png signature only", png.substr(0, 8)},
        {"png cut", png.substr(0, png.size() / 2)},
        {"webp cut", webp.substr(0, 20)},
        {"gif cut", gif.substr(0, 14)},
        {"jpeg cut", jpeg.substr(0, 40)},
        {"huge png", pexla_test::PictureBytes(pexla_test::kHugePng)},
    };
    for (const auto& c : cases) {
        // A 3x1 size and one red pixel mark the old contents; the pixel is compared exactly below,
        // because a refused load must not touch it.
        Texture2D texture(3, 1);
        texture.SetPixel(0, 0, Color::Red());
        std::string error;
        EXPECT_FALSE(texture.LoadImage(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(texture.Width(), 3) << c.what;
        EXPECT_EQ(texture.GetPixel(0, 0), Color::Red()) << c.what;
    }
}

TEST(ImageDecoder, TheFormatIsToldByTheBytes) {
    EXPECT_EQ(ImageDecoder::DetectFormat(pexla_test::PictureBytes(pexla_test::kPng)),
              ImageDecoder::Format::Png);
    EXPECT_EQ(ImageDecoder::DetectFormat(pexla_test::PictureBytes(pexla_test::kJpeg)),
              ImageDecoder::Format::Jpeg);
    EXPECT_EQ(ImageDecoder::DetectFormat(pexla_test::PictureBytes(pexla_test::kGif)),
              ImageDecoder::Format::Gif);
    EXPECT_EQ(ImageDecoder::DetectFormat(pexla_test::PictureBytes(pexla_test::kWebp)),
              ImageDecoder::Format::Webp);
    // WAVE and WebP files both begin with RIFF and a four-byte size, so the type in bytes 8 to 11
    // has to be checked as well.
    EXPECT_EQ(ImageDecoder::DetectFormat("RIFF1234WAVE"), ImageDecoder::Format::Unknown);
}

// A picture that something still shows is handed out again without reading its file; once nothing holds
// it, or the file changed, it is decoded anew.
TEST(TextureCache, ReusesAShownPictureUntilItsFileChangesOrNobodyHoldsIt) {
    // The decode counts below are absolute, so they need a cleared cache to start from.
    engine::TextureCache::Clear();
    const std::filesystem::path file = pexla_test::DataDir() / "pic.png";
    ASSERT_TRUE(platform::Files::AtomicWrite(file, pexla_test::PictureBytes(pexla_test::kPng)));

    std::shared_ptr<const Texture2D> first = engine::TextureCache::Load(file);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::TextureCache::DecodeCount(), 1u);
    EXPECT_EQ(engine::TextureCache::Load(file), first);
    EXPECT_EQ(engine::TextureCache::DecodeCount(), 1u);

    // The name still ends in .png though the bytes are now WebP, and the three extra bytes at the
    // end do not stop the decode.
    ASSERT_TRUE(platform::Files::AtomicWrite(file, pexla_test::PictureBytes(pexla_test::kWebp) + "pad"));
    std::shared_ptr<const Texture2D> changed = engine::TextureCache::Load(file);
    ASSERT_NE(changed, nullptr);
    // The first texture is still held, so its address cannot have been reused and a different
    // pointer means a new texture.
    EXPECT_NE(changed, first);
    EXPECT_EQ(engine::TextureCache::DecodeCount(), 2u);

    // Both holders must go before the live count can reach zero; the cache itself keeps no picture
    // alive.
    first.reset();
    changed.reset();
    EXPECT_EQ(engine::TextureCache::LiveCount(), 0u);
    // The file is unchanged since the last load, yet this decodes a third time because nobody held
    // the picture.
    EXPECT_NE(engine::TextureCache::Load(file), nullptr);
    EXPECT_EQ(engine::TextureCache::DecodeCount(), 3u);

    std::string error;
    EXPECT_EQ(engine::TextureCache::Load(pexla_test::DataDir() / "missing.png", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace

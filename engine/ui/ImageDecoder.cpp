// Picture decoding over the system's codec libraries. Each library is opened when the first picture of its
// format is decoded rather than bound at start: most runs decode none, and the four libraries cost every
// start the loader's time.
#include "engine/ui/ImageDecoder.h"

#include <dlfcn.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first.
#include <cstring>
#include <utility>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>

namespace engine {
namespace {

// The library under soname, opened once (never closed); null with *why set when it cannot be.
void* OpenOnce(const char* soname, std::string* why) {
    // RTLD_NOW makes unresolved symbols fail here, where the reason can be reported, rather than
    // at a later call; RTLD_LOCAL keeps the codec's symbols from serving libraries loaded
    // afterwards.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* text = ::dlerror();
        *why = std::string(soname) + " could not be opened: " + (text != nullptr ? text : "");
    }
    return handle;
}

// Function is deduced from the slot, so the untyped address from dlsym gets the signature that the
// codec's header declares. The name must therefore match the slot it is passed with; the compiler
// cannot check that.
template <typename Function>
void Resolve(void* handle, const char* name, Function* slot, std::string* why) {
    *slot = reinterpret_cast<Function>(::dlsym(handle, name));
    // Keeps the first reason only: with several names missing, the message gives the earliest one.
    if (*slot == nullptr && why->empty())
        *why = std::string("missing ") + name;
}

// A codec's functions, resolved on first use; Get answers null (and *error) when the library is missing.
template <typename Api>
const Api* Load(std::string* error) {
    // Each Api type has its own pair of statics. The initialiser of api writes to why, so why has
    // to be declared first. It runs once, so a failed load is remembered and later calls report
    // the same reason without trying again.
    static std::string why;
    static const Api api = [] {
        Api loaded{};
        if (void* handle = OpenOnce(Api::kSoname, &why))
            loaded.ResolveAll(handle, &why);
        return loaded;
    }();
    // An empty why means that the library opened and every name was found. A partly filled table
    // is never handed out, so the decoders call through the pointers without checking them.
    if (!why.empty()) {
        if (error != nullptr)
            *error = why;
        return nullptr;
    }
    return &api;
}

// decltype only takes the types from the header and does not use the functions, so these members
// create no link-time need for the library. A new function needs both a member and a line in
// ResolveAll.
struct PngApi {
    static constexpr const char* kSoname = "libpng16.so.16";
    decltype(&::png_image_begin_read_from_memory) begin_read_from_memory = nullptr;
    decltype(&::png_image_finish_read) finish_read = nullptr;
    decltype(&::png_image_free) free = nullptr;
    void ResolveAll(void* h, std::string* why) {
        Resolve(h, "png_image_begin_read_from_memory", &begin_read_from_memory, why);
        Resolve(h, "png_image_finish_read", &finish_read, why);
        Resolve(h, "png_image_free", &free, why);
    }
};

// The header's jpeg_create_decompress is a macro over jpeg_CreateDecompress, so the underlying
// function is what has to be looked up.
struct JpegApi {
    static constexpr const char* kSoname = "libjpeg.so.62";
    decltype(&::jpeg_std_error) std_error = nullptr;
    decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroy_decompress = nullptr;
    decltype(&::jpeg_mem_src) mem_src = nullptr;
    decltype(&::jpeg_read_header) read_header = nullptr;
    decltype(&::jpeg_start_decompress) start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finish_decompress = nullptr;
    void ResolveAll(void* h, std::string* why) {
        Resolve(h, "jpeg_std_error", &std_error, why);
        Resolve(h, "jpeg_CreateDecompress", &CreateDecompress, why);
        Resolve(h, "jpeg_destroy_decompress", &destroy_decompress, why);
        Resolve(h, "jpeg_mem_src", &mem_src, why);
        Resolve(h, "jpeg_read_header", &read_header, why);
        Resolve(h, "jpeg_start_decompress", &start_decompress, why);
        Resolve(h, "jpeg_read_scanlines", &read_scanlines, why);
        Resolve(h, "jpeg_finish_decompress", &finish_decompress, why);
    }
};

// ErrorString is resolved like the rest because DecodeGif turns giflib's error numbers into text
// with it.
struct GifApi {
    static constexpr const char* kSoname = "libgif.so.7";
    decltype(&::DGifOpen) Open = nullptr;
    decltype(&::DGifCloseFile) CloseFile = nullptr;
    decltype(&::DGifSlurp) Slurp = nullptr;
    decltype(&::DGifSavedExtensionToGCB) SavedExtensionToGCB = nullptr;
    decltype(&::GifErrorString) ErrorString = nullptr;
    void ResolveAll(void* h, std::string* why) {
        Resolve(h, "DGifOpen", &Open, why);
        Resolve(h, "DGifCloseFile", &CloseFile, why);
        Resolve(h, "DGifSlurp", &Slurp, why);
        Resolve(h, "DGifSavedExtensionToGCB", &SavedExtensionToGCB, why);
        Resolve(h, "GifErrorString", &ErrorString, why);
    }
};

// GetInfo reads the dimensions from the header alone, which lets DecodeWebp check them before it
// makes room for pixels.
struct WebpApi {
    static constexpr const char* kSoname = "libwebp.so.7";
    decltype(&::WebPGetInfo) GetInfo = nullptr;
    decltype(&::WebPDecodeRGBAInto) DecodeRGBAInto = nullptr;
    void ResolveAll(void* h, std::string* why) {
        Resolve(h, "WebPGetInfo", &GetInfo, why);
        Resolve(h, "WebPDecodeRGBAInto", &DecodeRGBAInto, why);
    }
};

// The length test comes first, so substr is never given an offset past the end and short input
// simply does not match.
bool StartsWith(std::string_view bytes, std::string_view prefix, std::size_t offset = 0) {
    return bytes.size() >= offset + prefix.size() && bytes.substr(offset, prefix.size()) == prefix;
}

// Always returns false, so a decoder can set the reason and leave in one statement; a null error
// drops the text.
bool Fail(std::string* error, std::string why) {
    if (error != nullptr)
        *error = std::move(why);
    return false;
}

// The product is reached only when both sides are within MAX_SIDE, and long long holds it easily.
// 8192x4096 is exactly MAX_PIXELS and passes, 8192x4097 is refused; the largest accepted picture
// takes 128 MiB as RGBA.
bool CheckSize(long long width, long long height, std::string* error) {
    if (width <= 0 || height <= 0)
        return Fail(error, "empty picture");
    if (width > ImageDecoder::MAX_SIDE || height > ImageDecoder::MAX_SIDE ||
        width * height > ImageDecoder::MAX_PIXELS)
        return Fail(error, "picture too large: " + std::to_string(width) + "x" + std::to_string(height));
    return true;
}

// Uses libpng's simplified interface: begin reads the header, the size is checked, then
// finish_read converts the pixels to RGBA whatever the file's own colour type.
bool DecodePng(std::string_view bytes, ImageDecoder::Pixels& out, std::string* error) {
    std::string why;
    const PngApi* png = Load<PngApi>(&why);
    if (png == nullptr)
        return Fail(error, "PNG: " + why);
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png->begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return Fail(error, std::string("PNG: ") + image.message);
    if (!CheckSize(image.width, image.height, error)) {
        // After a successful begin the image owns libpng's read state, so leaving before
        // finish_read must free it.
        png->free(&image);
        return false;
    }
    // Has to be set before PNG_IMAGE_SIZE, which works out the byte count from the format: width *
    // height * 4 here.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows from the top down, as Pixels needs. No background
    // colour is given because the output keeps its alpha.
    if (png->finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png->free(&image);
        return Fail(error, "PNG: " + why);
    }
    return true;
}

// libjpeg reports a fatal error through a callback that must not return: jump back to the decoder. Only
// plain C objects live between the setjmp and the jump.
struct JpegErrorManager {
    // Must stay the first member: libjpeg knows only the address of base, and JpegErrorExit casts
    // it back to the whole manager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The message is formatted before the jump, while info is still intact; RunJpeg destroys info
// right after landing.
void JpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}  // Warnings of damaged but readable files are not logged.

// Fills out->rgba (already sized by the caller through the size callback); returns 0, or 1 on a failure
// with the message in manager.message. Kept free of C++ objects with destructors because of longjmp.
int RunJpeg(const JpegApi* jpeg, jpeg_decompress_struct* info, JpegErrorManager* manager,
            const unsigned char* data, unsigned long size, int* width, int* height,
            std::uint8_t* (*buffer)(void*, int, int), void* context) {
    // The error manager has to be in place before CreateDecompress, which can itself report a
    // fatal error, such as a library version that does not match the header.
    info->err = jpeg->std_error(&manager->base);
    manager->base.error_exit = &JpegErrorExit;
    manager->base.emit_message = &JpegQuiet;
    manager->message[0] = '\0';
    // Fatal errors from the calls below land here with a nonzero value. The jump leaves only
    // libjpeg's frames and JpegErrorExit, and this one place releases the decompressor for all of
    // them.
    if (setjmp(manager->jump) != 0) {
        jpeg->destroy_decompress(info);
        return 1;
    }
    jpeg->CreateDecompress(info, JPEG_LIB_VERSION, sizeof *info);
    jpeg->mem_src(info, data, size);
    jpeg->read_header(info, TRUE);
    // read_header picks a default output colour space, so this goes after it and before
    // start_decompress, which fixes the output format. JCS_EXT_RGBA is a libjpeg-turbo extension
    // that writes four bytes a pixel with opaque alpha.
    info->out_color_space = JCS_EXT_RGBA;
    jpeg->start_decompress(info);
    *width = static_cast<int>(info->output_width);
    *height = static_cast<int>(info->output_height);
    // The output size is known only after start_decompress, so the pixel memory is asked for here
    // through the callback, which also checks the size.
    std::uint8_t* pixels = buffer(context, *width, *height);
    // Result 2 means that the callback refused the size and has already stored the reason, so
    // manager.message stays empty.
    if (pixels == nullptr) {
        jpeg->destroy_decompress(info);
        return 2;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info->output_scanline) * (*width) * 4;
        jpeg->read_scanlines(info, &row, 1);
    }
    jpeg->finish_decompress(info);
    jpeg->destroy_decompress(info);
    return 0;
}

// Carries the output and the error through RunJpeg's plain void pointer to JpegBuffer.
struct JpegTarget {
    ImageDecoder::Pixels* out;
    std::string* error;
};

std::uint8_t* JpegBuffer(void* context, int width, int height) {
    auto* target = static_cast<JpegTarget*>(context);
    if (!CheckSize(width, height, target->error))
        return nullptr;
    target->out->width = width;
    target->out->height = height;
    // Sized once for the whole picture; RunJpeg keeps the returned pointer while it reads, so the
    // vector must not be resized before it is done.
    target->out->rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return target->out->rgba.data();
}

bool DecodeJpeg(std::string_view bytes, ImageDecoder::Pixels& out, std::string* error) {
    std::string why;
    const JpegApi* jpeg = Load<JpegApi>(&why);
    if (jpeg == nullptr)
        return Fail(error, "JPEG: " + why);
    jpeg_decompress_struct info;
    JpegErrorManager manager;
    JpegTarget target{&out, error};
    int width = 0, height = 0;
    const int result =
        RunJpeg(jpeg, &info, &manager, reinterpret_cast<const unsigned char*>(bytes.data()),
                static_cast<unsigned long>(bytes.size()), &width, &height, &JpegBuffer, &target);
    // Only result 1 has a libjpeg message to pass on; for 2, CheckSize has filled *error and it
    // must not be overwritten.
    if (result == 1)
        return Fail(error, std::string("JPEG: ") + manager.message);
    return result == 0;
}

// The reading position for GifRead; offset never passes bytes.size(), so the subtraction there
// cannot wrap.
struct GifSource {
    std::string_view bytes;
    std::size_t offset = 0;
};

// Stands in for a file read. Near the end it returns fewer bytes than asked (10 left of 255 wanted
// gives 10), which giflib takes as a read error.
int GifRead(GifFileType* gif, GifByteType* into, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t left = source->bytes.size() - source->offset;
    const std::size_t n = std::min<std::size_t>(left, length < 0 ? 0 : static_cast<std::size_t>(length));
    std::memcpy(into, source->bytes.data() + source->offset, n);
    source->offset += n;
    return static_cast<int>(n);
}

bool DecodeGif(std::string_view bytes, ImageDecoder::Pixels& out, std::string* error) {
    std::string why;
    const GifApi* lib = Load<GifApi>(&why);
    if (lib == nullptr)
        return Fail(error, "GIF: " + why);
    GifSource source{bytes};
    int code = 0;
    GifFileType* gif = lib->Open(&source, &GifRead, &code);
    if (gif == nullptr)
        return Fail(error, std::string("GIF: ") + lib->ErrorString(code));
    // Closes the file on every return below. It is made only after Open has succeeded, and the
    // error texts are built before it runs.
    struct Closer {
        const GifApi* lib;
        GifFileType* gif;
        ~Closer() { lib->CloseFile(gif, nullptr); }
    } closer{lib, gif};
    // Open has already read the canvas size, so an oversized canvas is refused before Slurp
    // decodes the frames.
    if (!CheckSize(gif->SWidth, gif->SHeight, error))
        return false;
    if (lib->Slurp(gif) != GIF_OK || gif->ImageCount < 1)
        return Fail(error, std::string("GIF: ") + lib->ErrorString(gif->Error));
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* palette = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (palette == nullptr)
        return Fail(error, "GIF: no colour table");
    GraphicsControlBlock control;
    // Preset for a frame without a graphics control block. The value lies outside 0..255, so no
    // pixel index equals it and none is treated as transparent.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    lib->SavedExtensionToGCB(gif, 0, &control);

    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);  // Clear where no frame lies.
    const GifImageDesc& d = frame.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        // A frame may cover just part of the canvas: with Top 2, its row 0 lands on canvas row 2.
        // Rows and columns outside the canvas are skipped, which keeps the writes within out.rgba.
        const int cy = d.Top + y;
        if (cy < 0 || cy >= out.height)
            continue;
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x;
            if (cx < 0 || cx >= out.width)
                continue;
            // Raster rows are d.Width long, not the canvas width. Transparent indices and those
            // beyond the colour table leave the pixel clear.
            const int index = frame.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
            if (index == control.TransparentColor || index >= palette->ColorCount)
                continue;
            const GifColorType& c = palette->Colors[index];
            // On a canvas 10 wide, cx 3 and cy 2 give byte (2 * 10 + 3) * 4 = 92.
            std::uint8_t* px = out.rgba.data() + (static_cast<std::size_t>(cy) * out.width + cx) * 4;
            px[0] = c.Red;
            px[1] = c.Green;
            px[2] = c.Blue;
            px[3] = 255;
        }
    }
    return true;
}

bool DecodeWebp(std::string_view bytes, ImageDecoder::Pixels& out, std::string* error) {
    std::string why;
    const WebpApi* webp = Load<WebpApi>(&why);
    if (webp == nullptr)
        return Fail(error, "WEBP: " + why);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int width = 0, height = 0;
    if (webp->GetInfo(data, bytes.size(), &width, &height) == 0)
        return Fail(error, "WEBP: not a readable header");
    if (!CheckSize(width, height, error))
        return false;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // The buffer size and the stride of width * 4 tell libwebp how far it may write; null means
    // that decoding failed.
    if (webp->DecodeRGBAInto(data, bytes.size(), out.rgba.data(), out.rgba.size(), width * 4) == nullptr)
        return Fail(error, "WEBP: damaged picture data");
    return true;
}

}  // namespace

ImageDecoder::Format ImageDecoder::DetectFormat(std::string_view bytes) {
    if (StartsWith(bytes, std::string_view("\x89PNG\r\n\x1a\n", 8)))
        return Format::Png;
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (StartsWith(bytes, "GIF"))
        return Format::Gif;
    // RIFF is a container shared with other formats, so the type name after the 4-byte length, at
    // offset 8, has to match as well.
    if (bytes.size() >= 12 && StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8))
        return Format::Webp;
    return Format::Unknown;
}

std::optional<ImageDecoder::Pixels> ImageDecoder::Decode(std::string_view bytes, std::string* error) {
    Pixels out;
    bool ok = false;
    switch (DetectFormat(bytes)) {
        case Format::Png:
            ok = DecodePng(bytes, out, error);
            break;
        case Format::Jpeg:
            ok = DecodeJpeg(bytes, out, error);
            break;
        case Format::Gif:
            ok = DecodeGif(bytes, out, error);
            break;
        case Format::Webp:
            ok = DecodeWebp(bytes, out, error);
            break;
        case Format::Unknown:
            ok = Fail(error, "not a PNG, JPEG, GIF or WEBP picture");
            break;
    }
    // A decoder that fails midway may have set the size or some pixels in out; these are dropped
    // here, so callers see a whole result or none.
    if (!ok)
        return std::nullopt;
    return out;
}

}  // namespace engine

// Reading the back buffer and writing it as PNG (the Renderer's screenshot calls).
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"

// Static: the writer's symbols stay private to this file, whoever else uses stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace mk {

std::vector<uint8_t> Renderer::readPixels(int& width, int& height) {
    width = height = 0;
    if (headless()) return {};
    width = platform_.input().screenWidth();
    height = platform_.input().screenHeight();
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom to top; images run top to bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window has no alpha to keep
    return px;
}

bool Renderer::writeScreenshot(const std::filesystem::path& file) {
    if (headless()) {
        Log::warn("no screenshot of " + file.string() + ": the headless renderer draws nothing");
        ++screenshotFailures_;
        return false;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> px = readPixels(w, h);
    if (!stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4)) {
        Log::error("cannot write the screenshot " + file.string());
        ++screenshotFailures_;
        return false;
    }
    Log::info("screenshot written to " + file.string());
    return true;
}

}  // namespace mk

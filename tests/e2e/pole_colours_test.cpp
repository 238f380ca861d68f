// The balance pole in a headless screenshot of the shipped game's first frames: each half shows
// the colour of the bucket on its side (blue on the left, yellow on the right at the start).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

bool Blue(const Rgb& p) {
    return p.b > 200 && p.r < 100;
}
bool Yellow(const Rgb& p) {
    return p.r > 200 && p.g > 190 && p.b < 100;
}

TEST(PoleColours, EachHalfOfThePoleShowsItsBucketsColour) {
    fs::path dir = fs::path(::testing::TempDir()) / ("br_pole-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path png = dir / "start.png";
    const std::string command = "'" BR_EXECUTABLE "' --headless --scene '" BR_SOURCE_DIR
                                "/assets/scenes/game.scene.json' --frames 3 --screenshot '" +
                                png.string() + "' --at-frame 3 --log-file '" + (dir / "log.txt").string() +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    SDL_Surface* shot = IMG_Load(png.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    ASSERT_EQ(shot->w, 540);
    // Two columns between the runner's body and the buckets, one on each side, down through the
    // height of the pole.
    auto column = [&](int x, bool (*wanted)(const Rgb&)) {
        int count = 0;
        for (int y = 400; y < 760; ++y) count += wanted(PixelAt(shot, x, y)) ? 1 : 0;
        return count;
    };
    const int leftX = 205, rightX = 335;
    EXPECT_GT(column(leftX, Blue), 0) << "the left half is blue, as the left bucket";
    EXPECT_EQ(column(leftX, Yellow), 0);
    EXPECT_GT(column(rightX, Yellow), 0) << "the right half is yellow, as the right bucket";
    EXPECT_EQ(column(rightX, Blue), 0);
    SDL_FreeSurface(shot);
    fs::remove_all(dir);
}

}  // namespace

// Where a launched document comes up: behind only when the user pressed a key or a
// button in the program after launching it, on the display server's clock, which wraps
// round every 2^32 ms and whose halves a plain signed comparison confuses.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/qt/LaunchedWindow.h"

namespace {

using fw::qt::LaunchPlace;

struct PlaceCase {
  const char* story;
  uint32_t launch, lastInput, now;
  LaunchPlace place;
};

constexpr uint32_t kHalf = uint32_t{1} << 31;

class LaunchPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(LaunchPlaceTest, OneRuleOfTheLaunchAndTheLastInput) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(fw::qt::PlaceLaunch(c.launch, c.lastInput, c.now), c.place) << c.story;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchPlaceTest,
    testing::Values(
        PlaceCase{"typed after the launch", 1000, 2000, 3000, LaunchPlace::Behind},
        PlaceCase{"typed before the launch", 2000, 1000, 3000, LaunchPlace::Front},
        // The launcher's own time is that of the key or click that launched.
        PlaceCase{"the launching key itself", 2000, 2000, 3000, LaunchPlace::Front},
        PlaceCase{"no input yet, early in the clock", 1000, 0, 3000, LaunchPlace::Front},
        PlaceCase{"no input yet, the clock past half its span", kHalf + 1000, 0, kHalf + 3000, LaunchPlace::Front},
        PlaceCase{"no time known for the launch", 0, 2000, 3000, LaunchPlace::Front},
        PlaceCase{"typed after, the two across half the span", kHalf - 100, kHalf + 100, kHalf + 200,
                  LaunchPlace::Behind},
        PlaceCase{"typed before, the two across half the span", kHalf + 100, kHalf - 100, kHalf + 200,
                  LaunchPlace::Front},
        PlaceCase{"typed after, the clock wrapped between", 0xffffff00u, 0x100, 0x200, LaunchPlace::Behind},
        PlaceCase{"typed before, the clock wrapped since", 0x100, 0xffffff00u, 0x200, LaunchPlace::Front},
        PlaceCase{"the last input older than half the span", kHalf + 0x10000000u, 0x0ffff000u,
                  kHalf + 0x10001000u, LaunchPlace::Front},
        // Another clock's time, or one the server's clock can no longer tell: taken for now.
        PlaceCase{"a launch time after now, typed before", 5000, 2000, 3000, LaunchPlace::Front},
        PlaceCase{"a launch time after now across half the span, typed before", 0x100, kHalf + 0x1000,
                  kHalf + 0x2000, LaunchPlace::Front},
        PlaceCase{"no input yet, the clock wrapped since the launch", 0xffffff00u, 0, 0x100, LaunchPlace::Front},
        PlaceCase{"the clock unknown: the nearer half decides", 1000, 2000, 0, LaunchPlace::Behind}));

// A request for the keyboard is as young as the latest of the launch and the user's last
// key or click here: a window manager refuses one older than what the user did since.
struct RequestCase {
  const char* story;
  uint32_t launch, lastInput, request;
};

class KeyboardRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(KeyboardRequestTest, TheLatestOfTheLaunchAndTheLastInput) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(fw::qt::KeyboardRequestTime(c.launch, c.lastInput), c.request) << c.story;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardRequestTest,
    testing::Values(RequestCase{"a message answered after the launch", 1000, 2000, 2000},
                    RequestCase{"nothing typed since the launch", 2000, 1000, 2000},
                    RequestCase{"no input yet", 2000, 0, 2000},
                    RequestCase{"no time known for the launch", 0, 1000, 1000},
                    RequestCase{"neither", 0, 0, 0},
                    RequestCase{"typed after, the clock wrapped between", 0xffffff00u, 0x100, 0x100},
                    RequestCase{"typed before, across half the span", kHalf + 100, kHalf - 100, kHalf + 100}));

}  // namespace

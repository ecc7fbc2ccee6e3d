#pragma once
// Every test starts from the globals a fresh process has, so that the suite passes the
// same run as one process, in any order, as it does one process per test.
#include <gtest/gtest.h>

namespace zelvotest {

// Takes the globals' values when it is made (before the first test) and puts them back
// before every test.
testing::TestEventListener* FreshGlobalsListener();

}  // namespace zelvotest

#include <gtest/gtest.h>
#include "engine/stage_file.h"
TEST(Placeholder, Builds) { SUCCEED(); }

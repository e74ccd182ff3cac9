/*
 * Runs the registered GoogleTest tests after setting the arithmetic mode.
 */
#include "extended.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    penman::setArithmeticMode();
    return RUN_ALL_TESTS();
}

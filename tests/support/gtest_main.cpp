/*
 * Runs the registered GoogleTest tests in a private environment.
 */
#include "test_environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Must come before any test reads HOME or the XDG variables.
    tarn::test::prepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

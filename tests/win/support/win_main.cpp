// The entry of every Windows test program: the application the program's code expects (its kit,
// settings and modified flag) exists around all the tests and is released before the program ends.
#include <gtest/gtest.h>

#include "app/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    lc::CXApplication application;
    return RUN_ALL_TESTS();
}

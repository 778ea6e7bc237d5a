#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest main for widget tests: one QApplication for the whole program.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "app/qt/Unit1.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace tessivo {
namespace {

TEST(MainWindow, ShowsTheNineModes) {
    TForm1 form;
    ASSERT_EQ(form.ComboBox1->count(), 9);
    EXPECT_EQ(form.ComboBox1->itemText(3), QString::fromUtf8("Boot Logo \"logo-lcd\""));
}

} // namespace
} // namespace tessivo

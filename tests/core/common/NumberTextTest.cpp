#include <gtest/gtest.h>

#include <QString>

#include "core/common/NumberText.h"

TEST(NumberText, LeadingNumber)
{
    const std::pair<const char*, double> cases[] = {
        {"2014001", 2014001.0}, {" 2014abc", 2014.0}, {"3.5", 3.5}, {"-5", -5.0}, {"abc", 0.0}, {"", 0.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(common::leadingNumber(QString::fromUtf8(text)), value) << text;
}
